// PCM WAV files: the writer that turns a synthesised sound into bytes
// (normalised, dithered, quantised) and a strict reader for checking them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sounds/dsp.h"

namespace assetgen::snd {

// Scales the loudest sample to `peak` of full scale, adds triangular dither
// of one step (none where the sound is digital silence, nor anywhere
// without `dither`), quantises to 8-bit unsigned or 16-bit signed and
// returns the whole RIFF/WAVE file.
std::vector<std::uint8_t> encode_wav(const Audio& audio, int bits, double peak, std::uint64_t dither_seed,
                                     bool dither = true);

bool write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

struct WavData {
  int channels = 0, rate = 0, bits = 0;
  std::size_t frames = 0;
  std::vector<int> samples;  // interleaved, centred on 0 (8-bit: -128..127)
};
// Reads a plain PCM WAV: RIFF header, a 16-byte fmt chunk, the data chunk
// and nothing else. Returns nothing and sets `error` otherwise.
std::optional<WavData> read_wav(const std::filesystem::path& file, std::string& error);

}  // namespace assetgen::snd
