/*
 * Fires at most one shot per call, while Shoot is active and ammo remains. The shot costs one
 * round and leaves an effect at the aimed point, then hit_enemies tests the room's enemies there;
 * clean_slime gets its turn only when none was hit.
 */
#include "crew/weapons.h"

#include "crew/aiming.h"
#include "hostiles/enemy_hit.h"
#include "hostiles/records.h"
#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::crew {

namespace {

constexpr int kBlastLife = 8;

// Every enemy of the room under the shot point is hit, not only the first.
bool hit_enemies(Game& game, const CrewMember& m, AimedPoint point) {
  bool hit = false;
  for (int i = 1; i <= hostiles::kEnemyCount; ++i) {
    const hostiles::Enemy& e = game.enemies[i];
    if (e.room_x != m.room_x || e.room_y != m.room_y) continue;
    const hostiles::HitRect r = hostiles::enemy_hit_rect(e, i);
    if (!touches(point, r.x, r.y, r.w, r.h, true)) continue;
    hostiles::hit_enemy(game, i);
    hit = true;
  }
  return hit;
}

void clean_slime(Game& game, const CrewMember& m, AimedPoint point) {
  const int panel = world::panel_of(point.x);
  if (!panel_slimed(game, m.room_x, m.room_y, panel)) return;
  // panel_of only names the panel; the point must also touch it, or the slime stays.
  if (!touches_panel(point, world::panel_start(panel), true)) return;
  // The amount stays; it is read only under a set flag.
  game.world.slime_table.at(m.room_x, m.room_y).slimed[panel] = 0;
}

}  // namespace

void fire_weapon(Game& game, int player, CrewMember& m, FrameFlags& flags) {
  // Cleared before the early return, so a frame without a shot never keeps the 1 of the frame
  // before.
  m.fired = 0;
  if (game.input.action_table[player][shell::kShoot] == 0 || m.ammo <= 0) return;
  platform::Platform& p = game.platform;
  game.assets.shot_channel = shell::play_sound(game, game.assets.shoot_snd[p.rand(1, 4)]);
  m.fired = 1;
  m.ammo -= 1;
  flags.fired = true;
  // Taken once, so the effect, the enemy test and the slime test share one point.
  const AimedPoint point = aimed_point(m);
  hostiles::add_effect(game, {point.x, point.y, kBlastLife, m.room_x, m.room_y});
  if (!hit_enemies(game, m, point)) clean_slime(game, m, point);
}

}  // namespace vaultmire::crew
