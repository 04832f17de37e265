/*
 * Writes a file under a temporary name and renames it to its target when told to. The order is
 * create(), any number of writes, publish(), then close(), which the destructor also calls. The
 * descriptor stays open across publish(), so later writes land in the file under its final name.
 * The first failure is kept in error_ and makes later writes and publish() return false, while
 * close() still releases the descriptor and removes an unpublished file.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>
#include <utility>

namespace vaultmire::platform {

namespace fs = std::filesystem;

namespace {

constexpr int kNameTries = 100;
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

// A name of our own beside the target: its name, ".tmp." and six letters.
fs::path temp_name_beside(const fs::path& target, std::mt19937& random) {
  std::string tail(6, 'a');
  for (char& c : tail) c = kLetters[random() % kLetters.size()];
  // Staying in the target's own folder keeps both names on one file system, which rename() needs.
  return target.parent_path() / (target.filename().string() + ".tmp." + tail);
}

// Moves `from` to `to` unless something is at `to` by then. Where the file
// system has no such rename, a hard link does the same.
bool rename_no_replace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL means the file system lacks the flag, ENOSYS that the kernel lacks the call. Other
  // errors, EEXIST among them, are final and stay in errno for publish().
  if (errno != EINVAL && errno != ENOSYS) return false;
  // link() fails with EEXIST if the name is taken, so this path does not overwrite either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

}  // namespace

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 sets no errno, so one is supplied for the caller's message.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    // After a short write only the rest is sent: 4096 of 10000 bytes taken leaves 5904 for the
    // next round.
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

void sync_folder(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string why_not_writable(const fs::path& target, bool replace) {
  if (target.filename().empty()) return "it names a folder, not a file";
  struct stat st {};
  // lstat() looks at a link itself, so a dangling one counts as existing. ENOENT is the good case:
  // nothing is in the way.
  if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? "" : std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a file";
  if (S_ISSOCK(st.st_mode)) return "it is a socket, not a file";
  // The kinds refused above stay refused even when replacing.
  if (replace) return "";
  if (S_ISLNK(st.st_mode)) return "it exists (a symbolic link); --force replaces it";
  return "it exists; --force replaces it";
}

NewFile::~NewFile() { close(); }

bool NewFile::fail(const std::string& why) {
  if (!failed_) error_ = why;
  failed_ = true;
  return false;
}

bool NewFile::create(const fs::path& target, bool replace) {
  if (std::string why = why_not_writable(target, replace); !why.empty()) return fail(why);
  target_ = target;
  replace_ = replace;
  std::mt19937 random(std::random_device{}());
  for (int i = 0; i < kNameTries && fd_ < 0; ++i) {
    const fs::path temp = temp_name_beside(target, random);
    // O_EXCL makes the call fail if the name exists, so a file already there is never opened. That
    // EEXIST leads to another random name, up to kNameTries times; other errors end the search.
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ >= 0) temp_ = temp;
    else if (errno != EEXIST) return fail(std::strerror(errno));
  }
  return fd_ >= 0 || fail("no free name for a temporary file beside it");
}

bool NewFile::write(std::span<const std::uint8_t> bytes) {
  if (failed_) return false;
  return write_all(fd_, bytes) || fail(std::strerror(errno));
}

bool NewFile::write_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
  if (failed_) return false;
  const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
  if (n != static_cast<ssize_t>(bytes.size())) return fail(std::strerror(n < 0 ? errno : ENOSPC));
  return true;
}

bool NewFile::publish() {
  // A repeated call after success returns true without renaming again; a call before create()
  // returns false.
  if (failed_ || fd_ < 0 || published_) return !failed_ && published_;
  // The earlier check in create() may be out of date by now, so without replace the rename itself
  // has to refuse an existing target.
  const bool moved = replace_ ? ::rename(temp_.c_str(), target_.c_str()) == 0 : rename_no_replace(temp_, target_);
  if (!moved) return fail(errno == EEXIST ? "it appeared meanwhile; --force replaces it" : std::strerror(errno));
  published_ = true;
  return true;
}

bool NewFile::close() {
  if (fd_ < 0) return !failed_;
  // EINVAL is let through because it means the descriptor does not support syncing, not that data
  // was lost.
  if (!failed_ && ::fsync(fd_) != 0 && errno != EINVAL) fail(std::strerror(errno));
  // fd_ becomes -1 whether or not the close succeeds, so a second call, such as the destructor's,
  // does not close a reused descriptor number.
  if (::close(std::exchange(fd_, -1)) != 0) fail(std::strerror(errno));
  // Goes by published_, not failed_: once renamed, the file stays in place even if a later write
  // failed.
  if (published_) sync_folder(target_.parent_path());
  else ::unlink(temp_.c_str());
  return !failed_;
}

}  // namespace vaultmire::platform
