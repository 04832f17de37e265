// Files written at a name the player gives on the command line (a recording,
// digests): never through a link, never into a FIFO or a device, never over a
// file that is there unless the player said so. The bytes go to a fresh file
// of our own beside the target, moved into place in one step.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vaultmire::platform {

// Every byte to `fd`, through short writes and interruptions; false with
// errno set (ENOSPC when the disk took nothing) when it cannot.
bool write_all(int fd, std::span<const std::uint8_t> bytes);
// Flushes the folder itself, so that a rename into it is on disk.
void sync_folder(const std::filesystem::path& dir);

// Why `target` cannot be written, as the end of a line ("it is a FIFO, not a
// file"); empty when nothing is there, or a plain file or a link is there and
// `replace` is set (the link itself is replaced, never what it points to).
std::string why_not_writable(const std::filesystem::path& target, bool replace);

class NewFile {
 public:
  NewFile() = default;
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Checks the target and creates the fresh file beside it (exclusively,
  // never through a link). False, with error() set, when either fails.
  bool create(const std::filesystem::path& target, bool replace);
  bool write(std::span<const std::uint8_t> bytes);
  // Writes over bytes already written, at `offset`.
  bool write_at(std::span<const std::uint8_t> bytes, std::size_t offset);
  // Moves the file to the target's name: over what is there when replacing,
  // else only while nothing is there. Writing may go on afterwards.
  bool publish();
  // Flushes to disk and closes; a file never published is removed.
  bool close();

  bool is_open() const { return fd_ >= 0; }
  bool published() const { return published_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& why);

  int fd_ = -1;
  std::filesystem::path target_, temp_;
  bool replace_ = false;
  bool published_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace vaultmire::platform
