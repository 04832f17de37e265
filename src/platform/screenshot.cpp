/*
 * Encodes frames as PNG and writes them to new files, on a worker thread when they come through
 * ScreenshotSaver. Its save() queues a job and starts the thread on first use; run() takes jobs in
 * order and passes each to save_screenshots, which encodes once and then claims a free name per
 * copy. One mutex guards the queue and both flags, and one condition variable serves save(),
 * wait() and the worker alike. The folder functions choose a destination from environment values
 * and the text of user-dirs.dirs.
 */
#include "platform/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/new_file.h"

namespace vaultmire::platform {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNamesPerSecond = 1000;

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string stamp(const std::tm& when) {
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &when);
  return text;
}

// The PNG in a new file of the first free name; `error` says why when no
// file could be written.
std::optional<fs::path> write_new_file(const fs::path& dir, const std::string& base,
                                       const std::vector<unsigned char>& png, int& error) {
  error = EEXIST;  // every name of the second taken
  for (int n = 1; n <= kMaxNamesPerSecond; ++n) {
    const fs::path file = dir / (n == 1 ? base + ".png" : base + " " + std::to_string(n) + ".png");
    // O_EXCL makes the test for a free name and the creation one step, so two writers cannot claim
    // the same file. A name already taken, even by a dangling link, gives EEXIST and the loop
    // tries the next number.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = errno;
      return std::nullopt;
    }
    const bool written = write_all(fd, std::span(png.data(), png.size()));
    // Kept now because close() may overwrite errno.
    const int write_error = errno;
    // close() stands first so that the descriptor is released after a failed write too; an error
    // it reports itself also counts as a failed save.
    if (::close(fd) != 0 || !written) {
      error = written ? errno : write_error;
      ::unlink(file.c_str());
      return std::nullopt;
    }
    return file;
  }
  return std::nullopt;
}

// A line of user-dirs.dirs: KEY="VALUE", the value with \" \\ \$ escaped.
std::optional<std::string> value_of(std::string_view line, std::string_view key) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (!line.starts_with(key)) return std::nullopt;
  line.remove_prefix(key.size());
  // Requiring =" right after the key rejects longer names that merely begin with it.
  if (!line.starts_with("=\"")) return std::nullopt;
  line.remove_prefix(2);
  std::string value;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') return value;
    // Skips the backslash and takes the next character as it is, so an escaped quote does not end
    // the value: a\"b becomes a"b.
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  return std::nullopt;  // no closing quote
}

// A file that cannot be opened gives empty text, which names no folder.
std::string file_text(const fs::path& file) {
  std::ifstream in(file);
  std::string text;
  // A few kilobytes at most; more is not a user-dirs.dirs.
  for (std::istreambuf_iterator<char> it(in), end; it != end && text.size() < 65536; ++it) text += *it;
  return text;
}

}  // namespace

// One encoding into a buffer sized for the largest PNG of the frame.
std::optional<std::vector<unsigned char>> encode_png(const Pixels& frame) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;  // the frame is opaque
  std::vector<unsigned char> rgb(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3);
  // Drops each fourth byte, the alpha. The frame must hold at least width * height * 4 bytes.
  for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) std::memcpy(&rgb[o], &frame.rgba[i], 3);
  std::vector<unsigned char> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  // Goes in as the buffer's capacity and comes back as the bytes written, to which the buffer is
  // then cut.
  png_alloc_size_t size = out.size();
  if (png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr) == 0) return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<fs::path> pictures_dir_of_user_dirs(std::string_view user_dirs, const char* home) {
  std::optional<fs::path> found;
  while (!user_dirs.empty()) {
    // Without a final newline find() gives npos, and the minimum makes the line run to the end of
    // the text.
    const std::size_t end = std::min(user_dirs.find('\n'), user_dirs.size());
    const auto value = value_of(user_dirs.substr(0, end), "XDG_PICTURES_DIR");
    user_dirs.remove_prefix(std::min(end + 1, user_dirs.size()));
    if (!value) continue;
    // "$HOME" or "$HOME/..." is the home folder's; otherwise only an absolute path.
    if (value->starts_with("$HOME") && (value->size() == 5 || (*value)[5] == '/')) {
      if (!absolute(home)) continue;
      // "$HOME/" is six characters: "$HOME/Bilder" gives Bilder inside home, while "$HOME" and
      // "$HOME/" give home itself.
      found = value->size() > 6 ? fs::path(home) / value->substr(6) : fs::path(home);
    } else if (value->starts_with("/")) {
      found = fs::path(*value);
    }
  }
  return found;  // the last line counts, as the shell that reads the file sees it
}

fs::path screenshot_dir(const char* xdg_pictures_dir, std::string_view user_dirs, const char* home,
                        const fs::path& settings_dir) {
  if (absolute(xdg_pictures_dir)) return fs::path(xdg_pictures_dir) / "Vaultmire";
  if (const auto pictures = pictures_dir_of_user_dirs(user_dirs, home)) return *pictures / "Vaultmire";
  if (absolute(home)) return fs::path(home) / "Pictures" / "Vaultmire";
  return settings_dir;
}

fs::path default_screenshot_dir(const fs::path& settings_dir) {
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string user_dirs;
  // An absolute XDG_CONFIG_HOME settles the choice: if its file is missing, the one under
  // ~/.config is not tried.
  if (absolute(config)) user_dirs = file_text(fs::path(config) / "user-dirs.dirs");
  else if (absolute(home)) user_dirs = file_text(fs::path(home) / ".config" / "user-dirs.dirs");
  return screenshot_dir(std::getenv("XDG_PICTURES_DIR"), user_dirs, home, settings_dir);
}

std::vector<fs::path> save_screenshots(const Pixels& frame, const fs::path& dir, const std::tm& when, int copies) {
  std::vector<fs::path> written;
  // Negative sides become 0 first; cast directly to size_t they would turn into huge counts.
  const std::size_t pixels =
      static_cast<std::size_t>(std::max(frame.width, 0)) * static_cast<std::size_t>(std::max(frame.height, 0));
  if (pixels == 0 || frame.rgba.size() < pixels * 4) {
    std::fprintf(stderr, "vaultmire: no frame to save as a screenshot\n");
    return written;
  }
  // Encoded before the folder is made, so a failure here leaves no empty folder behind.
  const auto png = encode_png(frame);
  if (!png) {
    std::fprintf(stderr, "vaultmire: cannot encode the screenshot\n");
    return written;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "vaultmire: cannot make the picture folder %s: %s\n", dir.c_str(), ec.message().c_str());
    return written;
  }
  const std::string base = "Vaultmire " + stamp(when);
  for (int i = 0; i < copies; ++i) {
    int error = 0;
    // Each copy searches from the plain name again and passes over those just written: three
    // copies in a fresh folder end in no number, " 2" and " 3".
    const auto file = write_new_file(dir, base, *png, error);
    if (!file) {
      std::fprintf(stderr, "vaultmire: cannot save a screenshot in %s: %s\n", dir.c_str(),
                   std::strerror(error));
      break;
    }
    written.push_back(*file);
  }
  return written;
}

// --- The saver's thread ------------------------------------------------------------

ScreenshotSaver::~ScreenshotSaver() {
  {
    // The flag changes under the mutex so that the worker cannot test it, miss the change and then
    // sleep through the notification.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ScreenshotSaver::save(Pixels frame, int copies, fs::path dir, const std::tm& when) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return jobs_.size() < kMaxQueued; });
  jobs_.push_back({std::move(frame), copies, std::move(dir), when});
  // The new thread blocks on the mutex until save() unlocks it, by which time the job is queued.
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  lock.unlock();
  // Wakes all waiters because they share one variable for different conditions; a single wake-up
  // could go to the wrong one.
  changed_.notify_all();
}

void ScreenshotSaver::wait() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: the last job has left it while its files are still being
  // written.
  changed_.wait(lock, [&] { return jobs_.empty() && !saving_; });
}

void ScreenshotSaver::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !jobs_.empty() || stopping_; });
    // With jobs left the loop carries on even when stopping, so the destructor's join lasts until
    // the queue is drained.
    if (jobs_.empty()) return;  // stopping, and everything is saved
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Raised under the same lock as the pop, so wait() never sees an empty queue and an idle
    // worker while a job is in hand.
    saving_ = true;
    // Encoding and writing run unlocked, so save() can queue more meanwhile; the notification
    // wakes a caller waiting for the freed place.
    lock.unlock();
    changed_.notify_all();
    for (const fs::path& file : save_screenshots(job.frame, job.dir, job.when, job.copies)) {
      std::printf("vaultmire: screenshot saved as %s\n", file.c_str());
    }
    std::fflush(stdout);
    lock.lock();
    saving_ = false;
    changed_.notify_all();
  }
}

}  // namespace vaultmire::platform
