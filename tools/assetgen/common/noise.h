// Value noise on a wrapping lattice: a picture `period` pixels wide can tile
// without a seam when every octave has a whole number of cells per period.
#pragma once

#include <cstdint>
#include <vector>

#include "common/rng.h"

namespace assetgen {

class Noise {
 public:
  // A lattice of 256 x 256 random values from `seed`.
  explicit Noise(std::uint64_t seed);

  // Smooth noise in [0, 1] at lattice coordinates (x, y); the lattice wraps
  // after `wrap_x` x `wrap_y` cells (at most 256).
  float value(float x, float y, int wrap_x = 256, int wrap_y = 256) const;

  // Fractal sum of `octaves` octaves, the first with `cells_x` x `cells_y`
  // cells across a `w` x `h` pixel area, each next one with twice as many;
  // result in [0, 1]. Pixel coordinates (px, py).
  float fbm(float px, float py, float w, float h, int cells_x, int cells_y, int octaves,
            float gain = 0.5F) const;

 private:
  std::vector<float> lattice_;
};

// A field of w x h fbm values, handy for masks and grime.
std::vector<float> noise_field(std::uint64_t seed, int w, int h, int cells_x, int cells_y,
                               int octaves, float gain = 0.5F);

}  // namespace assetgen
