// PNG decoding from memory with libpng.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "platform/backend.h"

namespace vaultmire::platform {

struct DecodedPng {
  Pixels pixels;        // RGBA
  bool has_alpha = false;  // the file carries an alpha channel (or tRNS) of its own
};

std::optional<DecodedPng> decode_png(std::span<const unsigned char> bytes);

// The same in two steps: the constructor reads the header and allocates the
// pixels on the calling thread, finish() decodes into them (on any thread),
// so the pixels outlive no other thread's allocator.
class PngDecoding {
 public:
  explicit PngDecoding(std::span<const unsigned char> bytes);
  ~PngDecoding();
  PngDecoding(PngDecoding&&) noexcept;
  PngDecoding& operator=(PngDecoding&&) noexcept;

  bool started() const;
  bool finish();  // false for a damaged file
  DecodedPng& result();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Keys a picture without alpha of its own: pixels of exactly `key` become
// transparent, every other pixel opaque.
void apply_mask(Pixels& pixels, Rgb key);

// Gives every fully transparent texel the colour of its nearest opaque one,
// so a smoothed (scaled or turned) draw never mixes the colour hidden under
// transparent texels, such as the key colour, into a picture's edges.
void bleed_into_transparent(Pixels& pixels);

// A decoded picture as the game loads it: keyed by `key` unless it has alpha
// of its own, then its transparent texels bled.
void finish_pixels(Pixels& pixels, bool has_alpha, Rgb key);

}  // namespace vaultmire::platform
