// The platform's files: the settings folder and its two small files, and
// embedded files read as streams.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/embedded.h"
#include "platform/new_file.h"
#include "platform/platform.h"
#include "platform/stream.h"

namespace vaultmire::platform {

namespace fs = std::filesystem;

namespace {

fs::path executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec) : exe.parent_path();
}

bool folder_writable(const fs::path& dir) { return ::access(dir.c_str(), W_OK) == 0; }

void say_not_saved(std::string_view name, std::string_view why) {
  std::fprintf(stderr, "vaultmire: %.*s not saved: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(why.size()), why.data());
}

// Temporary files of a save are named after the target with this tail and a
// unique suffix; an old build used the bare tail.
std::string temp_prefix(const fs::path& target) { return target.filename().string() + ".tmp"; }

// Temporary files left by a save that was killed before its rename. Only the
// names are removed: unlink never follows a link, and directories stay.
void remove_stale_temps(const fs::path& target) {
  const std::string prefix = temp_prefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.filename().string().rfind(prefix, 0) != 0) continue;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
  }
}

// What stands at a name the game is about to replace: nothing, or what the
// rule lets it replace. Empty when the write may go ahead, else why not;
// `st` holds the old file's status when there is one.
std::string why_not_replaceable(const fs::path& target, Platform::Replace what, bool& exists, struct stat& st) {
  exists = ::lstat(target.c_str(), &st) == 0;
  if (!exists) return errno == ENOENT ? "" : std::strerror(errno);
  const bool any_file = what == Platform::Replace::FileOrLink;
  if (S_ISLNK(st.st_mode)) return any_file ? "" : "it is a symbolic link";
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (!S_ISREG(st.st_mode)) return "it is not a plain file";
  if ((st.st_mode & S_IWUSR) == 0 && !any_file) return "it is read-only";
  return "";
}

}  // namespace

fs::path settings_dir_for(const fs::path& beside, bool beside_writable, const char* xdg_config_home,
                          const char* home) {
  if (beside_writable) return beside;
  // XDG asks that a relative XDG_CONFIG_HOME be ignored; a relative HOME is
  // no home either (it would be read from wherever the game was started).
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') return fs::path(xdg_config_home) / "vaultmire";
  if (home != nullptr && home[0] == '/') return fs::path(home) / ".config" / "vaultmire";
  return beside;
}

SettingsFolders settings_folders_for(const fs::path& beside, bool beside_writable, const char* xdg_config_home,
                                     const char* home) {
  SettingsFolders folders{settings_dir_for(beside, beside_writable, xdg_config_home, home), {}};
  if (folders.write != beside) folders.read_also = beside;
  return folders;
}

bool is_installed_copy(const fs::path& beside) {
  std::error_code ec;
  return fs::is_regular_file(beside.parent_path() / "share" / "metainfo" / "org.vaultmire.vaultmire.metainfo.xml", ec);
}

SettingsFolders default_settings_folders() {
  const fs::path beside = executable_dir();
  const bool installed = is_installed_copy(beside);
  SettingsFolders folders = settings_folders_for(beside, folder_writable(beside) && !installed,
                                                 std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  // What lies beside an installed copy is the system's, not the player's.
  if (installed) folders.read_also.clear();
  std::error_code ec;
  fs::create_directories(folders.write, ec);
  return folders;
}

void Platform::file_step(std::string_view step) {
  if (on_file_step) on_file_step(step);
}

std::optional<fs::path> Platform::settings_path(std::string_view name) const {
  // No settings folder means no settings files, never the current folder's.
  if (name.empty() || settings_dir_.empty() || shell::embedded_name_of(name)) return std::nullopt;
  if (!settings_apart_.empty() && name == settings_apart_) {
    if (settings_apart_folder_.empty()) return std::nullopt;
    return settings_apart_folder_ / fs::path(name);
  }
  return settings_dir_ / fs::path(name);
}

std::optional<fs::path> Platform::settings_read_path(std::string_view name) const {
  auto path = settings_path(name);
  const bool apart = !settings_apart_.empty() && name == settings_apart_;
  if (!path || apart || settings_read_also_.empty()) return path;
  struct stat st {};
  if (::lstat(path->c_str(), &st) == 0) return path;
  return settings_read_also_ / path->filename();
}

int Platform::open_read(std::string_view name) {
  auto stream = std::make_unique<Stream>();
  stream->name = name;
  if (const auto embedded = shell::embedded_name_of(name)) {
    const auto bytes = shell::embedded_file(*embedded);
    if (!bytes) return 0;
    stream->is_embedded = true;
    stream->embedded = *bytes;
    return add_stream(std::move(stream));
  }
  const auto path = settings_read_path(name);
  if (!path) return 0;
  // Non-blocking, so a FIFO at the name cannot hold the game; then only a
  // plain file is read.
  const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  stream->in = ::fdopen(fd, "rb");
  if (stream->in == nullptr) {
    ::close(fd);
    return 0;
  }
  return add_stream(std::move(stream));
}

int Platform::open_write(std::string_view name, Replace what) {
  const auto path = settings_path(name);
  if (!path) return 0;
  struct stat old {};
  bool replacing = false;
  if (const std::string why = why_not_replaceable(*path, what, replacing, old); !why.empty()) {
    say_not_saved(name, why);
    return 0;
  }
  remove_stale_temps(*path);
  auto stream = std::make_unique<Stream>();
  stream->name = name;
  stream->writing = true;
  stream->target = *path;
  std::string temp = (path->parent_path() / (temp_prefix(*path) + ".XXXXXX")).string();
  file_step("create");
  // mkostemp creates a new file exclusively: a link or anything else already
  // at the name makes it pick another.
  stream->fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (stream->fd < 0) {
    say_not_saved(name, std::strerror(errno));
    return 0;
  }
  stream->temp = temp;
  // A file keeps its permissions (read-only too); a link's are not the file's.
  if (replacing && S_ISREG(old.st_mode)) ::fchmod(stream->fd, old.st_mode & 0777);
  return add_stream(std::move(stream));
}

int Platform::add_stream(std::unique_ptr<Stream> stream) {
  for (std::size_t i = 0; i < streams_.size(); ++i) {
    if (!streams_[i]) {
      streams_[i] = std::move(stream);
      return static_cast<int>(i + 1);
    }
  }
  streams_.push_back(std::move(stream));
  return static_cast<int>(streams_.size());
}

std::int32_t Platform::read_int(int stream) {
  if (stream < 1 || stream > static_cast<int>(streams_.size())) return 0;
  Stream* s = streams_[static_cast<std::size_t>(stream - 1)].get();
  if (s == nullptr || s->writing || s->eof) return 0;
  unsigned char b[4] = {0, 0, 0, 0};
  if (s->is_embedded) {
    if (s->pos + 4 > s->embedded.size()) {
      s->eof = true;
      s->pos = s->embedded.size();
      return 0;
    }
    for (unsigned char& byte : b) byte = s->embedded[s->pos++];
  } else if (std::fread(b, 1, 4, s->in) != 4) {
    s->eof = true;
    return 0;
  }
  const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8U) |
                          (static_cast<std::uint32_t>(b[2]) << 16U) | (static_cast<std::uint32_t>(b[3]) << 24U);
  return static_cast<std::int32_t>(u);
}

void Platform::write_int(int stream, std::int32_t value) {
  if (stream < 1 || stream > static_cast<int>(streams_.size())) return;
  Stream* s = streams_[static_cast<std::size_t>(stream - 1)].get();
  if (s == nullptr || !s->writing || s->failed) return;
  const auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u & 0xFFU), static_cast<std::uint8_t>((u >> 8U) & 0xFFU),
                             static_cast<std::uint8_t>((u >> 16U) & 0xFFU), static_cast<std::uint8_t>((u >> 24U) & 0xFFU)};
  file_step("write");
  if (!write_all(s->fd, b)) {
    s->failed = true;
    s->failure = std::strerror(errno != 0 ? errno : ENOSPC);
  }
}

std::string Platform::read_bytes(int stream, std::size_t max) {
  if (stream < 1 || stream > static_cast<int>(streams_.size())) return {};
  Stream* s = streams_[static_cast<std::size_t>(stream - 1)].get();
  if (s == nullptr || s->writing || s->eof) return {};
  std::string bytes;
  if (s->is_embedded) {
    const std::size_t n = std::min(max, s->embedded.size() - s->pos);
    bytes.assign(reinterpret_cast<const char*>(s->embedded.data() + s->pos), n);
    s->pos += n;
  } else {
    bytes.resize(max);
    bytes.resize(std::fread(bytes.data(), 1, max, s->in));
  }
  if (bytes.size() < max) s->eof = true;
  return bytes;
}

void Platform::write_bytes(int stream, std::string_view bytes) {
  if (stream < 1 || stream > static_cast<int>(streams_.size())) return;
  Stream* s = streams_[static_cast<std::size_t>(stream - 1)].get();
  if (s == nullptr || !s->writing || s->failed) return;
  file_step("write");
  if (!write_all(s->fd, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))) {
    s->failed = true;
    s->failure = std::strerror(errno != 0 ? errno : ENOSPC);
  }
}

bool Platform::end_of_stream(int stream) const {
  if (stream < 1 || stream > static_cast<int>(streams_.size())) return true;
  const Stream* s = streams_[static_cast<std::size_t>(stream - 1)].get();
  return s == nullptr || s->eof;
}

bool Platform::close_file(int stream) {
  if (stream < 1 || stream > static_cast<int>(streams_.size())) return false;
  auto& slot = streams_[static_cast<std::size_t>(stream - 1)];
  if (!slot) return false;
  Stream& s = *slot;
  bool ok = true;
  if (s.writing) {
    // On disk first, then the old file is replaced in one step: a crash
    // leaves the old file or the new one, never half of one.
    file_step("sync");
    if (!s.failed && ::fsync(s.fd) != 0) {
      s.failed = true;
      s.failure = std::strerror(errno);
    }
    const int fd = std::exchange(s.fd, -1);
    if (::close(fd) != 0 && !s.failed) {
      s.failed = true;
      s.failure = std::strerror(errno);
    }
    file_step("rename");
    if (!s.failed && ::rename(s.temp.c_str(), s.target.c_str()) != 0) {
      s.failed = true;
      s.failure = std::strerror(errno);
    }
    if (s.failed) {
      ::unlink(s.temp.c_str());
      say_not_saved(s.name, s.failure);
      ok = false;
    } else {
      sync_folder(s.target.parent_path());
    }
    file_step("done");
  }
  slot.reset();
  return ok;
}

int Platform::file_kind(std::string_view name) const {
  if (const auto embedded = shell::embedded_name_of(name)) return shell::embedded_file(*embedded) ? 1 : 0;
  const auto path = settings_read_path(name);
  if (!path) return 0;
  std::error_code ec;
  const fs::file_status status = fs::status(*path, ec);
  if (ec || !fs::exists(status)) return 0;
  if (fs::is_directory(status)) return 2;
  return fs::is_regular_file(status) ? 1 : 0;
}

bool Platform::delete_file(std::string_view name) {
  const auto path = settings_path(name);
  struct stat st {};
  if (!path || ::lstat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  file_step("delete");
  return ::unlink(path->c_str()) == 0;
}

}  // namespace vaultmire::platform
