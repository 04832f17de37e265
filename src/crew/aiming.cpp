/*
 * Tests an aimed point against rectangles on the ring, and a room's panels for slime, without
 * changing the game.
 */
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
  const world::RingTable<int>& slimed = game.world.slime_table.at(x, y).slimed;
  // has_row comes first so that an off-ring panel never indexes the table.
  return slimed.has_row(panel) && slimed[panel] == 1;
}

}  // namespace vaultmire::crew
