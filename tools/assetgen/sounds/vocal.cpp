/*
 * Evaluates vowel curves over time and mixes sample buffers.
 */
#include "sounds/vocal.h"

#include <algorithm>

namespace assetgen::snd {

Vowel VowelPath::operator()(double t) const {
  // The path needs at least one point, since an empty one has no front.
  if (t <= points_.front().first) return points_.front().second;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    // Points must ascend in time; the strict comparison skips zero-width spans between equal
    // times.
    if (t < points_[i].first) {
      const auto& [t0, v0] = points_[i - 1];
      const auto& [t1, v1] = points_[i];
      return mix(v0, v1, smoothstep(t0, t1, t));
    }
  }
  return points_.back().second;
}

void add_into(Samples& dst, const Samples& src, double gain) {
  // Surplus source samples are dropped; the destination never grows.
  const std::size_t n = std::min(dst.size(), src.size());
  for (std::size_t i = 0; i < n; ++i) dst[i] += gain * src[i];
}

}  // namespace assetgen::snd
