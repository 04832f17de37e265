// Small pictures and sounds made in memory for tests.
#pragma once

#include <cstdint>
#include <vector>

namespace vmtest {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A PNG of w x h pixels; with `alpha` false the alpha values are dropped
// (an RGB file, as keyed pictures are stored).
std::vector<unsigned char> make_png(int w, int h, const std::vector<Rgba>& pixels, bool alpha);
std::vector<unsigned char> solid_png(int w, int h, Rgba colour, bool alpha);

// A mono 8-bit WAV of `seconds` at `rate`.
std::vector<unsigned char> make_wav(double seconds, int rate = 11025);

}  // namespace vmtest
