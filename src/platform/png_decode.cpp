/*
 * Turns PNG bytes in memory into RGBA pixels through libpng's simplified API and prepares them for
 * drawing. Decoding begins in the constructor, which sizes the buffer from the header, and ends in
 * finish(), which fills it; decode_png runs both in turn. The started flag tells whether libpng
 * still holds state to free. finish_pixels then keys pictures without alpha and spreads nearby
 * colours under transparent texels.
 */
#include "platform/png_decode.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace vaultmire::platform {

struct PngDecoding::State {
  png_image image{};
  bool started = false;
  DecodedPng out;
};

PngDecoding::PngDecoding(std::span<const unsigned char> bytes) : state_(std::make_unique<State>()) {
  png_image& image = state_->image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return;
  state_->started = true;
  DecodedPng& out = state_->out;
  // Read before the next line replaces the format: once RGBA is requested, the alpha flag is set
  // whatever the file holds.
  out.has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  out.pixels.width = static_cast<int>(image.width);
  out.pixels.height = static_cast<int>(image.height);
  // The size follows from the RGBA format just set: a 10 x 5 picture gets 200 bytes.
  out.pixels.rgba.resize(PNG_IMAGE_SIZE(image));
}

PngDecoding::~PngDecoding() {
  // A moved-from object has no state_, and finish() lowers the flag, so libpng's state is not
  // freed twice.
  if (state_ && state_->started) png_image_free(&state_->image);
}

PngDecoding::PngDecoding(PngDecoding&&) noexcept = default;
PngDecoding& PngDecoding::operator=(PngDecoding&&) noexcept = default;

bool PngDecoding::started() const { return state_ && state_->started; }

bool PngDecoding::finish() {
  if (!started()) return false;
  const bool ok = png_image_finish_read(&state_->image, nullptr, state_->out.pixels.rgba.data(), 0, nullptr) != 0;
  state_->started = false;  // finish_read frees libpng's state either way
  return ok;
}

DecodedPng& PngDecoding::result() { return state_->out; }

std::optional<DecodedPng> decode_png(std::span<const unsigned char> bytes) {
  PngDecoding decoding(bytes);
  if (!decoding.finish()) return std::nullopt;
  return std::move(decoding.result());
}

void apply_mask(Pixels& pixels, Rgb key) {
  for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    const bool keyed = pixels.rgba[i] == key.r && pixels.rgba[i + 1] == key.g && pixels.rgba[i + 2] == key.b;
    pixels.rgba[i + 3] = keyed ? 0 : 255;
  }
}

// Breadth first from every opaque texel, so each transparent texel takes the
// colour of a nearest opaque one (by steps across and down).
void bleed_into_transparent(Pixels& pixels) {
  const int w = pixels.width, h = pixels.height;
  const auto count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (count == 0 || pixels.rgba.size() < count * 4) return;
  std::vector<int> queue;
  std::vector<std::uint8_t> coloured(count, 0);
  queue.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Partly transparent texels count as sources too and keep their own colour.
    if (pixels.rgba[i * 4 + 3] == 0) continue;
    coloured[i] = 1;
    queue.push_back(static_cast<int>(i));
  }
  if (queue.empty() || queue.size() == count) return;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int i = queue[head];
    const int x = i % w, y = i / w;
    // -1 marks a side off the picture. Without the x tests a step would wrap: with w = 4, i = 4
    // starts row 1, and i - 1 = 3 ends row 0.
    const int neighbours[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                               y + 1 < h ? i + w : -1};
    for (const int n : neighbours) {
      if (n < 0 || coloured[static_cast<std::size_t>(n)] != 0) continue;
      coloured[static_cast<std::size_t>(n)] = 1;
      // Three bytes only: the alpha stays 0.
      std::memcpy(&pixels.rgba[static_cast<std::size_t>(n) * 4], &pixels.rgba[static_cast<std::size_t>(i) * 4], 3);
      queue.push_back(n);
    }
  }
}

void finish_pixels(Pixels& pixels, bool has_alpha, Rgb key) {
  if (!has_alpha) apply_mask(pixels, key);
  bleed_into_transparent(pixels);
}

}  // namespace vaultmire::platform
