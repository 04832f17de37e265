// The enemy table: rows 1..33 aliens, 34 the boss, 35 the bull.
#pragma once

#include "shell/table.h"

namespace vaultmire::hostiles {

inline constexpr int kEnemyCount = 35;
inline constexpr int kBoss = 34;
inline constexpr int kBull = 35;

// The attack pictures, as the asset catalogue makes them: enemya1.png for
// aliens, bossa1.png for the boss, bulla1.png for the bull. A lunging enemy
// is drawn and hit by their size, growing from kLungeStart.
inline constexpr int kAlienAttackW = 142, kAlienAttackH = 277;
inline constexpr int kBossAttackW = 250, kBossAttackH = 300;
inline constexpr int kBullAttackW = 250;
inline constexpr float kLungeStart = 0.375F;

struct Enemy {
  int room_x = 0, room_y = 0;  // (0, 0): not in the building
  int ring_x = 0;              // left edge of the walking picture
  int anim_frame = 0, anim_tick = 0;
  int attack_timer = 0;
  int target = 0;  // crew member stalked, 0 none
  int committed = 0;
  int attack_delay = 0;
  int direction = 0;  // 1 towards higher ring positions, 2 lower (mirrored)
  int hit_points = 0;
  int respawn_now = 0;
};

using EnemyTable = Table<Enemy, kEnemyCount>;

}  // namespace vaultmire::hostiles
