/*
 * Gives a playback a settings folder of its own in the temporary directory and clears away folders
 * left by processes that are gone. The folder name carries the maker's process id, and an flock on
 * the open folder marks it as in use; the destructor empties and removes it. The sweep collects
 * matching names first, then deletes a folder only if its process is gone, it belongs to this user
 * and its lock is free.
 */
#include "app/demo/private_settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace vaultmire::demo {

namespace fs = std::filesystem;

namespace {

// "vaultmire-demo-PID-XXXXXX": the process that made it, then mkdtemp's six.
constexpr std::string_view kPrefix = "vaultmire-demo-";
constexpr std::size_t kUniqueTail = 6;
// Folders nested deeper than this are left in place, and so are the folders around them, since a
// folder must be empty to be removed.
constexpr int kMaxDepth = 8;

// The process id a folder name carries, or 0 when the name is not ours.
pid_t owner_pid_of(std::string_view name) {
  // In "vaultmire-demo-4321-Ab12Cd" the dash after the prefix is at 4 and six characters follow
  // it, which gives 4321.
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || name.size() - dash - 1 != kUniqueTail) return 0;
  long pid = 0;
  for (char c : name.substr(0, dash)) {
    // Testing before the multiplication keeps the result at 999999999 or less, which fits a 32-bit
    // pid_t.
    if (c < '0' || c > '9' || pid > 99999999) return 0;
    pid = pid * 10 + (c - '0');
  }
  return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests for the process; EPERM means that it exists under
// another user. `pid` must be positive, since 0 and negative values address process groups.
bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Everything inside the folder open at `dir`, by name and relative to it, so
// a link anywhere is removed as a link and never followed.
void remove_contents(int dir, int depth) {
  // closedir closes the descriptor it was given, so the listing gets a duplicate and `dir` stays
  // usable for unlinkat.
  const int listing = ::dup(dir);
  if (listing < 0) return;
  DIR* d = ::fdopendir(listing);
  if (d == nullptr) {
    ::close(listing);
    return;
  }
  // Names are gathered before anything is deleted, because removing entries during readdir can
  // upset the listing.
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& name : names) {
    // Succeeds for files and links. A folder makes it fail and is then opened, emptied and removed
    // below.
    if (::unlinkat(dir, name.c_str(), 0) == 0 || depth >= kMaxDepth) continue;
    const int sub = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    remove_contents(sub, depth + 1);
    ::close(sub);
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
  }
}

// Removes one abandoned folder of ours found in the folder open at `temp`.
void clear_if_abandoned(int temp, const std::string& name) {
  const pid_t pid = owner_pid_of(name);
  if (pid <= 0 || process_alive(pid)) return;
  const int dir = ::openat(temp, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return;
  struct stat st {};
  // A playback still running holds the lock, whatever its process id says.
  if (::fstat(dir, &st) == 0 && st.st_uid == ::getuid() && ::flock(dir, LOCK_EX | LOCK_NB) == 0) {
    remove_contents(dir, 0);
    ::unlinkat(temp, name.c_str(), AT_REMOVEDIR);
  }
  ::close(dir);
}

}  // namespace

std::unique_ptr<PrivateSettings> PrivateSettings::make(std::string& error) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    const char* tmpdir = std::getenv("TMPDIR");
    error = "no private settings folder for the playback: the temporary folder " +
            std::string(tmpdir != nullptr ? tmpdir : "") + " is unusable (" + ec.message() + ")";
    return nullptr;
  }
  return make_in(temp, error);
}

std::unique_ptr<PrivateSettings> PrivateSettings::make_in(const fs::path& temp_dir, std::string& error) {
  std::string pattern = (temp_dir / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so `pattern` holds the real path from here on.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "no private settings folder for the playback in " + temp_dir.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // The lock lasts as long as this descriptor stays open. Failing to get it is tolerated: with -1
  // the destructor opens the folder by its path instead.
  const int lock = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (lock >= 0) ::flock(lock, LOCK_EX | LOCK_NB);
  return std::unique_ptr<PrivateSettings>(new PrivateSettings(pattern, lock));
}

PrivateSettings::~PrivateSettings() {
  const int dir = lock_fd_ >= 0 ? lock_fd_ : ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir >= 0) {
    remove_contents(dir, 0);
    ::close(dir);
  }
  ::rmdir(path_.c_str());
}

void clear_abandoned_private_settings(const fs::path& temp_dir) {
  const int temp = ::open(temp_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (temp < 0) return;
  std::vector<std::string> ours;
  if (const int listing = ::dup(temp); listing >= 0) {
    if (DIR* d = ::fdopendir(listing)) {
      while (const dirent* e = ::readdir(d)) {
        if (owner_pid_of(e->d_name) > 0) ours.emplace_back(e->d_name);
      }
      ::closedir(d);
    } else {
      ::close(listing);
    }
  }
  for (const std::string& name : ours) clear_if_abandoned(temp, name);
  ::close(temp);
}

void clear_abandoned_private_settings() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (!ec) clear_abandoned_private_settings(temp);
}

}  // namespace vaultmire::demo
