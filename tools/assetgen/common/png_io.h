// Minimal PNG reading and writing with libpng. Written files carry no gAMA and
// no tIME chunk, so decoders see the stored values as they are and two runs
// give the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// 8-bit pixels, 3 (RGB) or 4 (RGBA, straight alpha) channels, rows top-down.
struct Pixels {
  int w = 0;
  int h = 0;
  int channels = 0;
  std::vector<std::uint8_t> data;

  Pixels() = default;
  Pixels(int width, int height, int ch)
      : w(width), h(height), channels(ch), data(static_cast<std::size_t>(width) * height * ch, 0) {}
  std::uint8_t* at(int x, int y) { return &data[(static_cast<std::size_t>(y) * w + x) * channels]; }
  const std::uint8_t* at(int x, int y) const {
    return &data[(static_cast<std::size_t>(y) * w + x) * channels];
  }
};

// Returns false and sets `error` when the file cannot be written.
bool write_png(const std::filesystem::path& file, const Pixels& px, std::string& error);
// Reads any 8-bit or 16-bit PNG into RGB (no alpha in the file) or RGBA.
bool read_png(const std::filesystem::path& file, Pixels& px, std::string& error);
// The chunk names of a PNG file in order ("IHDR", "IDAT", ...); empty on error.
std::vector<std::string> png_chunk_names(const std::filesystem::path& file);

}  // namespace assetgen
