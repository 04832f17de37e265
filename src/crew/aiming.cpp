#include "crew/aiming.h"

#include "shell/game.h"
#include "shell/input.h"

namespace vaultmire::crew {

bool touches(AimedPoint point, int x, int y, int w, int h, bool copies) {
  for (int copy : world::ring_copies(x)) {
    if (!copies && copy != x) continue;
    if (shell::rects_overlap(point.x, point.y, 1, 1, copy, y, w, h) == 1) return true;
  }
  return false;
}

bool panel_slimed(const Game& game, int x, int y, int panel) {
  if (panel < 0 || panel >= world::kRingPanels) return false;
  return game.world.slime_table.at(x, y).slimed[static_cast<std::size_t>(panel)] == 1;
}

}  // namespace vaultmire::crew
