// PNG decoding from memory with libpng.
#pragma once

#include <optional>
#include <span>

#include "shell/platform/backend.h"

namespace vaultmire::platform {

struct DecodedPng {
  Pixels pixels;        // RGBA
  bool has_alpha = false;  // the file carries an alpha channel (or tRNS) of its own
};

std::optional<DecodedPng> decode_png(std::span<const unsigned char> bytes);

// Keys a picture without alpha of its own: pixels of exactly `key` become
// transparent, every other pixel opaque.
void apply_mask(Pixels& pixels, Rgb key);

}  // namespace vaultmire::platform
