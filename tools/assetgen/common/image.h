// Floating-point RGBA images (premultiplied alpha, 0..1) and the steps that
// turn a supersampled drawing into the 8-bit pixels the game loads: box
// downsampling, and the keyed and own-alpha finishing rules.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <vector>

#include "common/png_io.h"

namespace assetgen {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

struct Image {
  int w = 0;
  int h = 0;
  std::vector<float> p;  // r, g, b, a per pixel, colour premultiplied by alpha

  Image() = default;
  Image(int width, int height) : w(width), h(height), p(static_cast<std::size_t>(width) * height * 4, 0.0F) {}
  float* at(int x, int y) { return &p[(static_cast<std::size_t>(y) * w + x) * 4]; }
  const float* at(int x, int y) const { return &p[(static_cast<std::size_t>(y) * w + x) * 4]; }
  // Bilinear sample with edge clamping (premultiplied values).
  std::array<float, 4> sample(float x, float y) const;
};

// The transparent colour a keyed picture is loaded with.
enum class Key { White, Magenta, Black };
Rgb key_colour(Key key);

// Cairo ARGB32 surfaces to images and back.
Image image_from_surface(cairo_surface_t* surface);
cairo_surface_t* surface_from_image(const Image& img);

// Averages s x s blocks (the image's size must be a multiple of s).
Image downsample(const Image& img, int s);
// Separable box blur applied three times (close to a Gaussian of the given radius).
Image blur(const Image& img, float radius);
// Channel-wise helpers on single-channel fields.
std::vector<float> blur_field(const std::vector<float>& f, int w, int h, float radius, bool wrap = false);

// Porter-Duff "over": src drawn on top of dst, both premultiplied.
void composite_over(Image& dst, const Image& src, int ox = 0, int oy = 0);

// Keyed finishing. Pixels covered less than half become exactly the key
// colour; partly covered edges are blended onto `backdrop` (dark, never the
// key); every opaque pixel is pushed at least 9 steps away from the key in
// one channel.
Pixels finish_keyed(const Image& img, Key key, Rgb backdrop = {0.06F, 0.055F, 0.05F});
// An opaque picture (coverage is ignored, the colour is taken over `backdrop`)
// that must still stay clear of its key colour.
Pixels finish_opaque(const Image& img, Key key, Rgb backdrop = {0.06F, 0.055F, 0.05F});
// For keyed pictures drawn enlarged: a pixel covered half or more keeps its
// own colour, darkened the less of it is covered (down to `floor` at half),
// and becomes opaque; so the edge fades to dark instead of being blended
// onto a black backdrop.
void darken_partial_edges(Image& img, float floor = 0.4F);
// Clears covered pixels that stand alone or end a one-pixel spur (at most
// one covered neighbour of four), twice over: an enlarged picture would
// show them as loose blocks.
void drop_loose_pixels(Image& img);

// Own-alpha pictures: straight 8-bit RGBA.
Pixels finish_alpha(const Image& img);

// Moves an 8-bit colour at least 9 steps away from the key in one channel.
void push_from_key(std::uint8_t* rgb, Key key);

// Float to 8 bits, rounded and clamped.
std::uint8_t to_byte(float v);

}  // namespace assetgen
