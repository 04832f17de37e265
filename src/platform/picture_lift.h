// The player's brightness: a curve on the finished frame that lifts its
// dark parts, y = x + k x (1 - x) on each channel (0..1), with k = step / 3.
// Black stays black and white stays white; step 3 doubles the darkest
// levels. Step 0 leaves the frame untouched. Shared by both drivers: the
// software one applies it through a table, OpenGL as a blend of the frame
// over itself (source x k times one minus the destination, plus the
// destination).
#pragma once

#include <array>
#include <cstdint>

namespace vaultmire::platform {

inline constexpr int kBrightnessSteps = 3;

// k of a step, as the 0..255 colour the OpenGL blend takes.
constexpr int lift_colour(int step) { return step <= 0 ? 0 : (step >= kBrightnessSteps ? 255 : step * 255 / kBrightnessSteps); }

// Every 8-bit level lifted by `step`.
inline std::array<std::uint8_t, 256> lift_table(int step) {
  std::array<std::uint8_t, 256> t{};
  const int k = lift_colour(step);
  for (int v = 0; v < 256; ++v) t[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v + (k * v * (255 - v) + 255 * 127) / (255 * 255));
  return t;
}

}  // namespace vaultmire::platform
