/*
 * Builds PNG files through libpng's simplified API and WAV files byte by byte, entirely in memory.
 */
#include "support/media.h"

#include <png.h>

#include <cstring>

namespace vmtest {

// pixels must hold at least w * h entries, since libpng reads that many from raw.
std::vector<unsigned char> make_png(int w, int h, const std::vector<Rgba>& pixels, bool alpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<unsigned char> raw;
  for (const Rgba& p : pixels) {
    raw.insert(raw.end(), {p.r, p.g, p.b});
    if (alpha) raw.push_back(p.a);
  }
  png_alloc_size_t size = 0;
  // With a null buffer this call just works out the size needed; the second call writes the file
  // and sets size to the bytes used.
  png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr);
  std::vector<unsigned char> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::vector<unsigned char> solid_png(int w, int h, Rgba colour, bool alpha) {
  return make_png(w, h, std::vector<Rgba>(static_cast<std::size_t>(w) * h, colour), alpha);
}

std::vector<unsigned char> make_wav(double seconds, int rate) {
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::vector<unsigned char> out;
  // WAV numbers are little-endian: 16 goes out as 16, 0, 0, 0.
  auto put32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto put16 = [&out](std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i]));
  };
  tag("RIFF");
  // 36 is the rest of the header after this field: one second at 11025 gives 11061, for a file of
  // 11069 bytes.
  put32(36 + samples);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate));
  put16(1);
  put16(8);
  tag("data");
  put32(samples);
  // A square wave: 20 samples at 88, then 20 at 168, about 276 Hz at the default rate.
  for (std::uint32_t i = 0; i < samples; ++i) out.push_back(static_cast<unsigned char>(128 + ((i / 20) % 2 ? 40 : -40)));
  return out;
}

}  // namespace vmtest
