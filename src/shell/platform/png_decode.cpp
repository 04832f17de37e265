/*
 * Decodes PNG bytes to RGBA with libpng's simplified API, header first and then pixels, and makes
 * alpha from a key colour.
 */
#include "shell/platform/png_decode.h"

#include <png.h>

#include <cstring>

namespace vaultmire::platform {

std::optional<DecodedPng> decode_png(std::span<const unsigned char> bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return std::nullopt;
  DecodedPng out;
  // Must be read before the next line asks for RGBA, which would make every picture seem to have
  // alpha.
  out.has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  out.pixels.width = static_cast<int>(image.width);
  out.pixels.height = static_cast<int>(image.height);
  out.pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.pixels.rgba.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

void apply_mask(Pixels& pixels, Rgb key) {
  // Goes by whole four-byte pixels; an empty buffer or a shorter tail is left untouched.
  for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    const bool keyed = pixels.rgba[i] == key.r && pixels.rgba[i + 1] == key.g && pixels.rgba[i + 2] == key.b;
    pixels.rgba[i + 3] = keyed ? 0 : 255;
  }
}

}  // namespace vaultmire::platform
