// A file stream of the platform layer: an embedded file being read, a
// settings file being read, or a settings file being written through a
// temporary file. Shared by the parts of the platform that create and free
// streams.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "platform/platform.h"

namespace vaultmire::platform {

struct Platform::Stream {
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  // A write never closed leaves nothing behind.
  ~Stream() {
    if (in != nullptr) std::fclose(in);
    if (fd < 0) return;
    ::close(fd);
    if (writing) ::unlink(temp.c_str());
  }

  std::span<const unsigned char> embedded;  // reading an embedded file
  bool is_embedded = false;
  std::size_t pos = 0;
  std::FILE* in = nullptr;  // a settings file being read, buffered
  int fd = -1;              // the temporary file being written
  std::string name;       // as the game named it, for messages
  std::filesystem::path temp, target;  // writing: bytes go to `temp`, renamed over `target` on close
  bool writing = false;
  bool failed = false;
  std::string failure;  // why a write failed, once it has
  bool eof = false;
};

}  // namespace vaultmire::platform
