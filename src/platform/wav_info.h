// The format and length of a RIFF/WAVE file, read from its header.
#pragma once

#include <optional>
#include <span>

namespace vaultmire::platform {

struct WavInfo {
  int format = 0;  // 1: integer PCM
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::size_t data_offset = 0;  // where the samples begin in the file
  std::size_t data_bytes = 0;
  double seconds() const {
    const int frame = channels * bits / 8;
    return frame > 0 && rate > 0 ? static_cast<double>(data_bytes) / frame / rate : 0.0;
  }
};

std::optional<WavInfo> read_wav_info(std::span<const unsigned char> bytes);

}  // namespace vaultmire::platform
