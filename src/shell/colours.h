// The nine room and HUD colours, each with a bright (1) and a dark (2) shade.
// What a room's light makes of them is in lighting.h.
#pragma once

#include <array>

#include "platform/draw_types.h"
#include "shell/table.h"

namespace vaultmire::shell {

inline constexpr int kBright = 1;
inline constexpr int kDark = 2;

// [colour 1..9][shade 1..2][red, green, blue].
using ColourTable = Table<Table<std::array<int, 3>, kDark>, 9>;

constexpr ColourTable make_colour_table() {
  ColourTable t{};
  const int rows[9][6] = {
      {255, 0, 0, 130, 0, 0},     {0, 0, 255, 0, 0, 130},     {0, 255, 0, 0, 130, 0},
      {255, 255, 0, 130, 130, 0}, {0, 255, 255, 0, 130, 130}, {255, 0, 255, 130, 0, 130},
      {255, 125, 0, 130, 60, 0},  {200, 100, 0, 100, 50, 0},  {100, 100, 100, 15, 15, 15},
  };
  for (int c = 1; c <= 9; ++c) {
    for (int k = 0; k < 3; ++k) {
      t[c][kBright][k] = rows[c - 1][k];
      t[c][kDark][k] = rows[c - 1][3 + k];
    }
  }
  return t;
}

// Colour 1..9 in shade kBright or kDark; white for anything outside the table.
constexpr platform::Rgb table_colour(const ColourTable& t, int colour, int shade) {
  if (!t.has_row(colour) || !t[colour].has_row(shade)) return {};
  const auto& c = t[colour][shade];
  return {c[0], c[1], c[2]};
}

}  // namespace vaultmire::shell
