/*
 * Finds a WAVE file's format and sample data by walking its chunks from byte 12. read_wav_info
 * keeps the fields of the format chunk and returns at the first data chunk, which must come after
 * it; reaching the end first gives nullopt.
 */
#include "platform/wav_info.h"

#include <cstdint>
#include <cstring>

namespace vaultmire::platform {

namespace {
// Checks no bounds: the caller makes sure four bytes are there.
std::uint32_t le32(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8U) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16U) | (static_cast<std::uint32_t>(b[at + 3]) << 24U);
}
std::uint16_t le16(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8U));
}
bool tag(std::span<const unsigned char> b, std::size_t at, const char* name) {
  return std::memcmp(b.data() + at, name, 4) == 0;
}
}  // namespace

std::optional<WavInfo> read_wav_info(std::span<const unsigned char> bytes) {
  if (bytes.size() < 12 || !tag(bytes, 0, "RIFF") || !tag(bytes, 8, "WAVE")) return std::nullopt;
  WavInfo info;
  bool have_format = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = le32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (tag(bytes, at, "fmt ") && size >= 16 && body + 16 <= bytes.size()) {
      info.format = le16(bytes, body);
      info.channels = le16(bytes, body + 2);
      info.rate = static_cast<int>(le32(bytes, body + 4));
      info.bits = le16(bytes, body + 14);
      have_format = true;
    } else if (tag(bytes, at, "data")) {
      info.data_offset = body;
      // A size running past the end of the file is cut to the bytes present.
      info.data_bytes = std::min<std::size_t>(size, bytes.size() - body);
      return have_format ? std::optional<WavInfo>(info) : std::nullopt;
    }
    // Odd chunks are padded to even: with body 20 and size 5 the next starts at 26.
    at = body + size + (size & 1U);
  }
  return std::nullopt;
}

}  // namespace vaultmire::platform
