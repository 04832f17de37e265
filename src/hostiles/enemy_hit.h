// What a shot must touch to hit an enemy, and the enemy's answer to a hit.
#pragma once

#include "hostiles/enemies.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// A rectangle in ring coordinates; the shot tests it at x - 3960, x and x + 3960.
struct HitRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const HitRect&) const = default;
};

// The full hit points of enemy row i (alien 3, boss 9, bull 6).
int full_hit_points(int i);

// The rectangle of enemy `e`, which is row i of the table (the row fixes the
// kind). A lunging enemy's rectangle grows with its attack.
HitRect enemy_hit_rect(const Enemy& e, int i);

// One hit on enemy i: it loses a hit point, and at none left it dies: a death
// record, the kill statistic, a kill lock on its room, and it leaves the
// building to be placed again in its next update. Rows outside 1..35 are
// ignored.
void hit_enemy(Game& game, int i);

}  // namespace vaultmire::hostiles
