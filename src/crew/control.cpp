#include "crew/control.h"

#include "crew/doors.h"
#include "crew/frame_flags.h"
#include "crew/ladders.h"
#include "crew/movement.h"
#include "crew/paintings.h"
#include "crew/stamina.h"
#include "crew/weapons.h"
#include "hud/ambient.h"
#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::crew {

namespace {

constexpr int kScareAfterFrames = 4000;  // no scare early in a game
constexpr int kScareFrames = 300;
constexpr int kScareChance = 20000;

CrewMember& member(Game& game, int c) { return game.crew.crew_table[c]; }

int& controlled_by(Game& game, int player) { return game.crew.player_crew[player]; }

// Leaving the game with Escape. Both players' updates see the request; the
// game ends with the first.
void leave_game(Game& game) {
  if (game.input.action_table[0][shell::kEscapeHit] == 0) return;
  if (game.game_state == 3 && game.end.end_reason == ending::kQuitRequested) return;
  game.game_state = 3;
  game.end.end_reason = ending::kQuitRequested;
  // The Escape press must not reach the end screen as well.
  shell::input_flush(game);
  game.platform.stop_channel(game.assets.hum_channel);
  game.ambient.hum_playing = 0;
}

void living_steps(Game& game, int player, CrewMember& m) {
  FrameFlags flags;
  const int speed = crosshair_speed(m);
  move_crosshair(game, player, m, speed, flags);
  fire_weapon(game, player, m, flags);
  use_ladder(game, player, m);
  start_climb(game, m, flags);
  action_on_exit(game, player, m, flags);
  advance_ladder(game, m);
  update_stamina(m, flags);
}

// A dead member leaves any climb and shows no scare.
void dead_resets(CrewMember& m) {
  if (m.climb > 0) {
    m.climb = 0;
    m.climb_count = 0;
    m.climb_target_x = 0;
    m.climb_target_y = 0;
  }
  m.scare_roll = 0;
  m.scare_timer = 0;
  m.scare_position = 0;
  m.scare_rise = 0;
}

// Eyes in the dark: a rare scare somewhere in the middle half of the view.
void scare_event(Game& game, CrewMember& m) {
  if (m.dead != 0 || game.crew.play_frames <= kScareAfterFrames || m.scare_timer != 0) return;
  platform::Platform& p = game.platform;
  m.scare_roll = p.rand(1, kScareChance);
  if (m.scare_roll != game.crew.suspense_number) return;
  shell::play_sound(game, game.assets.suspense_wav, {0, 0, member_number(game.crew, m)});
  m.scare_timer = kScareFrames;
  m.scare_position = m.view_position + 256 + p.rand(0, 512);
}

// The eyes fade in over 14 frames, hold, fade out over 14 and stay hidden
// for the last 205 frames of the timer.
void fade_scare(CrewMember& m) {
  if (m.scare_timer <= 0) return;
  const int t = --m.scare_timer;
  if (t >= 286 && t <= 299) m.scare_rise = 300 - t;
  else if (t >= 271 && t <= 285) return;
  else if (t >= 220 && t <= 270) m.scare_rise = 15;
  else if (t >= 206 && t <= 219) m.scare_rise = t - 205;
  else if (t <= 205) m.scare_rise = 0;
}

void end_play(Game& game, int reason) {
  game.game_state = 3;
  game.end.end_reason = reason;
}

}  // namespace

void create_crew_table(Game& game) {
  for (int c = 1; c <= kCrewSize; ++c) game.crew.crew_table[c].face = c;
}

void update_players(Game& game) {
  game.crew.play_frames += 1;
  game.game_stats[ending::kFramesPlayed] += 1;
  const int players = game.players == 2 ? 2 : 1;
  for (int p = 1; p <= players; ++p) update_player(game, p);
}

void update_player(Game& game, int player) {
  game.crew.current_crew = controlled_by(game, player);
  hud::update_hum(game);
  leave_game(game);
  if (game.input.action_table[player][shell::kChangeChar] != 0) {
    change_character(game, player);
    game.crew.current_crew = controlled_by(game, player);
  }
  if (!valid_member(game.crew.current_crew)) return;
  CrewMember& m = member(game, game.crew.current_crew);
  if (m.dead == 0) living_steps(game, player, m);
  else dead_resets(m);
  update_view_wall(m);
  scare_event(game, m);
  world::lights_event(game, m.room_x, m.room_y);
}

void change_character(Game& game, int player) {
  int& mine = controlled_by(game, player);
  if (game.players != 2) {
    mine = valid_member(mine + 1) ? mine + 1 : 1;
    return;
  }
  const int other = controlled_by(game, player == 1 ? 2 : 1);
  int n = mine + 1;
  if (n == other) n += 1;
  if (n > kCrewSize) n = 1;
  if (n == other) n += 1;
  mine = n;
}

bool is_controlled(const Game& game, int c) {
  return game.crew.player_crew[1] == c || game.crew.player_crew[2] == c;
}

void crew_pass(Game& game) {
  int living = 0;
  for (int c = 1; c <= kCrewSize; ++c) {
    CrewMember& m = member(game, c);
    if (m.dead == 0) ++living;
    supply(game, c);
    fade_scare(m);
  }
  if (living == 0) end_play(game, ending::kCrewLost);
  // Delivering the last painting wins even when the crew is lost in the same frame.
  if (delivered_paintings(game) == world::kPaintings) end_play(game, ending::kPaintingsDelivered);
}

}  // namespace vaultmire::crew
