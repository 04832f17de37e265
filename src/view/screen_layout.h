// Where the player views lie on the 1024 x 768 screen. With one player the
// view may draw over the whole screen and its room strip (y 38..321) shows
// where it is drawn. With two players each view has a band 284 rows high,
// player 1's above player 2's, and everything in it is drawn shifted so that
// the strip's top meets the band's top. The view, its torch window, the HUD
// over it and a dead member's static view all take their places from here.
#pragma once

#include "platform/draw_types.h"
#include "world/world_map.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::view {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
inline constexpr int kBandHeight = 284;
inline constexpr int kBandLine = kBandHeight;  // the first row of player 2's band

struct ViewBand {
  platform::Rect clip;  // where the view may draw
  int offset = 0;       // added to the screen y of everything the view draws
};

// The band of player 1 or 2 in a game of `players`.
constexpr ViewBand view_band(int players, int player) {
  if (players != 2) return {{0, 0, kScreenWidth, kScreenHeight}, 0};
  if (player == 2) return {{0, kBandLine, kScreenWidth, kBandHeight}, kBandLine - world::kPanelTop};
  return {{0, 0, kScreenWidth, kBandHeight}, -world::kPanelTop};
}

// Clips the drawing to the player's band.
void clip_to_band(Game& game, int player);

}  // namespace vaultmire::view
