#include "hostiles/enemy_hit.h"

#include "hostiles/records.h"
#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::hostiles {

namespace {

constexpr int kKillLock = 150;  // frames no enemy may be moved into the room

bool is_alien(int i) { return i < kBoss; }

// The size of a lunging enemy: 0.375 when the attack starts. The hit
// rectangle grows more slowly (by 100 frames) than the picture (by 80).
float lunge_scale(const Enemy& e) { return static_cast<float>(e.attack_timer - e.attack_delay) / 100.0F + kLungeStart; }

int to_int(float v) { return static_cast<int>(v); }

}  // namespace

int full_hit_points(int i) { return is_alien(i) ? 3 : i == kBoss ? 9 : 6; }

HitRect enemy_hit_rect(const Enemy& e, int i) {
  if (e.attack_timer < e.attack_delay) {
    if (is_alien(i)) return {e.ring_x + 10, 110, 110, 205};
    return {e.ring_x, 50, 267, 273};
  }
  const float s = lunge_scale(e);
  const int w = is_alien(i) ? kAlienAttackW : kBossAttackW;
  const int h = is_alien(i) ? kAlienAttackH : kBossAttackH;
  const int hx = to_int(static_cast<float>(w) * (s - kLungeStart) / 2.0F);
  const int hy = to_int(static_cast<float>(h) * (s - kLungeStart) / 4.0F);
  const int x = to_int(static_cast<float>(e.ring_x - hx) + static_cast<float>(w / 4) * s);
  if (is_alien(i)) return {x, 110 - hy, to_int(142.0F * s), to_int(554.0F * s)};
  return {x, 80 - hy, to_int(400.0F * s), to_int(600.0F * s)};
}

void hit_enemy(Game& game, int i) {
  Enemy& e = game.enemies[i];
  e.hit_points -= 1;
  // At or below none left: an enemy can never be left in a room unkillable.
  if (e.hit_points > 0) return;

  game.game_stats[is_alien(i) ? ending::kAliensKilled : ending::kBossesKilled] += 1;  // the bull counts as a boss
  // The dying animation keeps the size the enemy had; it is placed by the
  // alien attack picture's size for every kind.
  const float s = lunge_scale(e);
  Death death;
  death.x = e.ring_x;
  death.frame = 4;
  death.room_x = e.room_x;
  death.room_y = e.room_y;
  death.scale = s;
  death.offset_x = to_int(static_cast<float>(kAlienAttackW) * (s - kLungeStart));
  death.offset_y = to_int(static_cast<float>(kAlienAttackH) * (s - kLungeStart) / 2.0F);
  death.kind = is_alien(i) ? 1 : i == kBoss ? 2 : 3;
  shell::play_sound(game, game.assets.death_wav, {e.room_x, e.room_y, 0});
  add_death(game, death);
  game.world.map.at(e.room_x, e.room_y).kill_lock = kKillLock;

  e.respawn_now = 1;
  e.attack_timer = 0;
  e.target = 0;
  e.committed = 0;
  e.hit_points = full_hit_points(i);
  e.room_x = 0;
  e.room_y = 0;
}

}  // namespace vaultmire::hostiles
