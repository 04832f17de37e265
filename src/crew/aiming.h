// Where a crew member's crosshair points on the ring of its room, and the
// tests that ask what lies there.
#pragma once

#include "crew/crew.h"
#include "world/world_map.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

inline constexpr int kCrosshairCentre = 16;  // the 31 x 31 crosshair's centre

// The aimed point: ring x and view y of the crosshair's centre.
struct AimedPoint {
  int x = 0, y = 0;
};

inline AimedPoint aimed_point(const CrewMember& m) {
  return {m.aim_x + m.view_position + kCrosshairCentre, m.aim_y + kCrosshairCentre};
}

// Whether the point, as a 1 x 1 rectangle, touches (x, y, w, h) with
// inclusive edges; with `copies` also the rectangle's copies one ring length
// to either side.
bool touches(AimedPoint point, int x, int y, int w, int h, bool copies);
// The same for a wall panel's rectangle starting at ring position `start`.
inline bool touches_panel(AimedPoint point, int start, bool copies) {
  return touches(point, start, world::kPanelTop, world::kPanelWidth, world::kPanelHeight, copies);
}

// Whether ring panel `panel` of the room at (x, y) is slimed; false for a
// panel off the ring.
bool panel_slimed(const Game& game, int x, int y, int panel);

}  // namespace vaultmire::crew
