/*
 * Fills a lattice with seeded random values and blends between them to make smooth noise.
 * noise_field builds a Noise, samples its fbm on a coarse grid and interpolates that up to full
 * size; fbm in turn sums calls to value. Each octave passes its own cell count as the wrap, which
 * is what makes the result repeat after w by h pixels.
 */
#include "common/noise.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Noise::Noise(std::uint64_t seed) : lattice_(256 * 256) {
  Rng rng(seed);
  for (float& v : lattice_) v = static_cast<float>(rng.uniform());
}

float Noise::value(float x, float y, int wrap_x, int wrap_y) const {
  // Floor, unlike a plain cast, also rounds negative coordinates down, so tx and ty stay within
  // the cell.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  int ix = static_cast<int>(fx);
  int iy = static_cast<int>(fy);
  const float tx = x - fx;
  const float ty = y - fy;
  // This curve is flat at 0 and 1, so no creases show along cell borders.
  const float sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  const float sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  // With wrap_x = 4, x = 3.5 blends columns 3 and 0, and x = -0.5 does the same. The wrap must be
  // at least 1.
  int x0 = ix % wrap_x;
  if (x0 < 0) x0 += wrap_x;
  const int x1 = x0 + 1 == wrap_x ? 0 : x0 + 1;
  int y0 = iy % wrap_y;
  if (y0 < 0) y0 += wrap_y;
  const int y1 = y0 + 1 == wrap_y ? 0 : y0 + 1;
  auto at = [&](int a, int b) { return lattice_[static_cast<std::size_t>((b & 255) * 256 + (a & 255))]; };
  const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * sx;
  const float bot = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * sx;
  return top + (bot - top) * sy;
}

float Noise::fbm(float px, float py, float w, float h, int cells_x, int cells_y, int octaves,
                 float gain) const {
  float sum = 0;
  float amp = 1;
  float norm = 0;
  int cx = cells_x;
  int cy = cells_y;
  for (int o = 0; o < octaves; ++o) {
    // Each octave is shifted so the octaves do not line up on one lattice.
    const float off = 37.0F * static_cast<float>(o);
    sum += amp * value(px / w * static_cast<float>(cx) + off, py / h * static_cast<float>(cy) + off * 0.7F,
                       cx, cy);
    norm += amp;
    amp *= gain;
    // A count that would pass 256 stays as it is, so 200 remains 200.
    cx = cx * 2 > 256 ? cx : cx * 2;
    cy = cy * 2 > 256 ? cy : cy * 2;
  }
  // Dividing by the summed weights keeps the range; octaves must be at least 1, or this is 0 / 0.
  return sum / norm;
}

std::vector<float> noise_field(std::uint64_t seed, int w, int h, int cells_x, int cells_y, int octaves,
                               float gain) {
  Noise n(seed);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  // Smooth noise is sampled on a coarser grid (at least four samples per
  // cell of the finest octave) and interpolated: the same picture, faster.
  int top_x = cells_x;
  int top_y = cells_y;
  for (int o = 1; o < octaves; ++o) {
    top_x = std::min(top_x * 2, 256);
    top_y = std::min(top_y * 2, 256);
  }
  // For 512 pixels, 8 cells and 3 octaves, top is 32 and step is 512 / 128 = 4.
  const int step = std::max(1, std::min(w / (top_x * 4), h / (top_y * 4)));
  // The two extra points give the last pixel a right and lower neighbour even when step does not
  // divide the size.
  const int gw = w / step + 2;
  const int gh = h / step + 2;
  std::vector<float> grid(static_cast<std::size_t>(gw) * gh);
  for (int j = 0; j < gh; ++j) {
    for (int i = 0; i < gw; ++i) {
      grid[static_cast<std::size_t>(j) * gw + i] =
          n.fbm(static_cast<float>(i * step), static_cast<float>(j * step), fw, fh, cells_x, cells_y, octaves, gain);
    }
  }
  std::vector<float> f(static_cast<std::size_t>(w) * h);
  const float inv = 1.0F / static_cast<float>(step);
  for (int y = 0; y < h; ++y) {
    const int j = y / step;
    const float ty = static_cast<float>(y - j * step) * inv;
    for (int x = 0; x < w; ++x) {
      const int i = x / step;
      const float tx = static_cast<float>(x - i * step) * inv;
      const float* r0 = &grid[static_cast<std::size_t>(j) * gw + i];
      const float* r1 = r0 + gw;
      const float top = r0[0] + (r0[1] - r0[0]) * tx;
      const float bot = r1[0] + (r1[1] - r1[0]) * tx;
      f[static_cast<std::size_t>(y) * w + x] = top + (bot - top) * ty;
    }
  }
  return f;
}

}  // namespace assetgen
