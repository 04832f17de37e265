#include "hostiles/enemy_update.h"

#include "crew/aiming.h"
#include "crew/ladders.h"
#include "hostiles/enemy_hit.h"
#include "hostiles/relocation.h"
#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::hostiles {

namespace {

constexpr int kWalkStep = 3;
constexpr int kWalkFrameTicks = 8;
constexpr int kAttackFrameTicks = 5;
constexpr int kLungeFrames = 80;   // a lunge not stopped by then kills
constexpr int kProvokedLead = 10;  // a shot brings the attack this close

crew::CrewMember& member(Game& game, int c) { return game.crew.crew_table[c]; }

bool in_room(Game& game, int c, const Enemy& e) {
  if (!crew::valid_member(c)) return false;
  const crew::CrewMember& m = member(game, c);
  return m.room_x == e.room_x && m.room_y == e.room_y;
}

// Player p's crew member, 0 when the player has none (player 2 of a
// one-player game).
int player_member(const Game& game, int player) {
  const int c = game.crew.player_crew[player];
  return crew::valid_member(c) ? c : 0;
}

bool player_in_room(Game& game, const Enemy& e) {
  return in_room(game, player_member(game, 1), e) || in_room(game, player_member(game, 2), e);
}

void walk(Enemy& e, int i) {
  if (e.attack_timer < e.attack_delay) {
    if (i == kBull) return;  // the bull waits unmoving until it attacks
    e.ring_x += e.direction == 2 ? -kWalkStep : kWalkStep;
    if (e.ring_x > world::kRingLength) e.ring_x -= world::kRingLength;
    if (e.ring_x < 0) e.ring_x += world::kRingLength;
    if (++e.anim_tick >= kWalkFrameTicks) {
      e.anim_tick = 0;
      if (++e.anim_frame >= 5) e.anim_frame = 1;
    }
    return;
  }
  if (++e.anim_tick >= kAttackFrameTicks) {
    e.anim_tick = 0;
    if (++e.anim_frame >= 3) e.anim_frame = 1;
  }
}

// The lowest-numbered crew member in the room, unless a player's member is
// there: players' members are always preferred.
void choose_target(Game& game, Enemy& e) {
  if (e.target != 0) return;
  for (int c = 1; c <= crew::kCrewSize; ++c)
    if (in_room(game, c, e)) {
      e.target = c;
      break;
    }
  const int one = player_member(game, 1);
  const int two = player_member(game, 2);
  const bool one_here = in_room(game, one, e);
  const bool two_here = in_room(game, two, e);
  if (one_here && two_here)
    e.target = game.platform.rand(1, 2) == 1 ? one : two;
  else if (one_here)
    e.target = one;
  else if (two_here)
    e.target = two;
}

// A shot in the room makes an enemy not yet committed turn on the shooter
// (the highest-numbered one when two fired).
void provoke(Game& game, Enemy& e) {
  if (e.committed != 0) return;
  for (int c = 1; c <= crew::kCrewSize; ++c)
    if (in_room(game, c, e) && member(game, c).fired == 1) {
      e.committed = 1;
      e.target = c;
      e.attack_timer = e.attack_delay - kProvokedLead;
    }
}

void stalk(Game& game, Enemy& e) {
  if (e.target <= 0) return;
  e.attack_timer += 1;
  if (!in_room(game, e.target, e)) {
    e.target = 0;
    e.attack_timer = 0;
    e.committed = 0;
  }
}

void roar(Game& game, Enemy& e, int i) {
  if (e.attack_timer != e.attack_delay || !player_in_room(game, e)) return;
  const shell::AssetSlots& a = game.assets;
  shell::play_sound(game, i < kBoss ? a.groar_wav : i == kBoss ? a.roar_wav : a.bullroar_wav, {e.room_x, e.room_y, 0});
  e.committed = 1;
}

// The painting a killed member carried falls onto the free panel nearest to
// its crosshair, looking left first; exits and the room's other paintings
// take panels.
void drop_painting(Game& game, crew::CrewMember& m, const Enemy& e) {
  const int n = m.carried_painting;
  if (!world::valid_painting(n)) return;
  world::RingTable<bool> taken{};
  for (int wall = world::kWest; wall <= world::kSouth; ++wall)
    if (const std::optional<int> start = world::exit_ring_position(game.world.map, e.room_x, e.room_y, wall))
      taken[world::panel_of(*start)] = true;
  for (int k = 1; k <= world::kPaintings; ++k) {
    const world::Painting& other = game.world.painting_table[k];
    if (other.room_x == e.room_x && other.room_y == e.room_y)
      taken[world::panel_of(other.ring_position - world::kPanelCentre)] = true;
  }
  const int aimed = world::panel_of(crew::aimed_point(m).x);
  int panel = aimed;
  for (int k = 1; k <= 10 && taken[panel]; ++k) {
    panel = world::wrap_panel(aimed - k);
    if (!taken[panel]) break;
    panel = world::wrap_panel(aimed + k);
  }
  world::Painting& painting = game.world.painting_table[n];
  painting.room_x = e.room_x;
  painting.room_y = e.room_y;
  painting.ring_position = world::panel_centre(panel);
  m.carried_painting = 0;
}

// The lunge has run its course: the target dies. The enemy keeps it as its
// target until its next update finds it gone.
void kill_target(Game& game, const Enemy& e) {
  if (e.attack_timer < e.attack_delay + kLungeFrames || !crew::valid_member(e.target)) return;
  const int t = e.target;
  crew::CrewMember& m = member(game, t);
  shell::play_sound(game, game.assets.die_snd[t], {0, 0, t});
  m.dead = 1;
  // Death ends a ladder approach or climb, so the player's keys work again
  // at once and Change char can leave the dead member.
  crew::leave_ladder(m);
  m.death_room = game.world.map.at(m.room_x, m.room_y).room_id;
  m.room_x = 1;  // (1, 1) is no room
  m.room_y = 1;
  drop_painting(game, m, e);
}

}  // namespace

void update_enemies(Game& game) {
  for (int i = 1; i <= kEnemyCount; ++i) {
    Enemy& e = game.enemies[i];
    walk(e, i);
    choose_target(game, e);
    provoke(game, e);
    stalk(game, e);
    roar(game, e, i);
    kill_target(game, e);
    if (e.target != 0) continue;
    e.hit_points = full_hit_points(i);  // an enemy with no target heals at once
    relocation_roll(game, i);
  }
}

}  // namespace vaultmire::hostiles
