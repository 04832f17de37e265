// The heaviest play frame we know of, on the shipped map and pictures: two
// players, each in a dark room with the torch window, an alien lunging in
// each view, slime on every wall, the minimap and the lower bar. Header only:
// the benchmarks draw it too.
#pragma once

#include <cstddef>

#include "crew/control.h"
#include "shell/assets.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "world/new_game.h"
#include "world/world_map.h"

namespace vmtest {

// Darkens the players' rooms, covers their walls in slime and sets an alien
// lunging in front of each; call before the frame to draw.
inline void make_scene_heavy(vaultmire::Game& g) {
  g.enemies = {};
  for (int player = 1; player <= 2; ++player) {
    const int c = g.crew.player_crew[player];
    auto& m = g.crew.crew_table[c];
    auto& cell = g.world.map.at(m.room_x, m.room_y);
    cell.lights_out = 1;
    cell.flickering = 0;
    auto& slime = g.world.slime_table.at(m.room_x, m.room_y);
    slime.slimed.fill(1);
    slime.amount.fill(60);
    auto& e = g.enemies[player];
    e.room_x = m.room_x;
    e.room_y = m.room_y;
    e.ring_x = m.view_position + 300 + 200 * player;
    e.hit_points = 3;
    e.target = c;
    e.committed = 1;
    e.attack_delay = 10;
    e.attack_timer = 40 + 10 * player;
    e.anim_frame = player;
    e.direction = 1;
  }
}

// A new two-player game past its warm-up frame, made heavy; the game's
// pictures and map already loaded.
inline void start_heavy_scene(vaultmire::Game& g) {
  g.players = 2;
  g.platform.seed_random(5);
  vaultmire::world::setup_new_game(g);
  g.game_in_progress = 1;
  g.game_state = 1;
  make_scene_heavy(g);
  vaultmire::shell::run_frame(g);  // the first play frame warms up every picture
  make_scene_heavy(g);
}

inline void set_up_heavy_scene(vaultmire::Game& g) {
  vaultmire::crew::create_crew_table(g);
  vaultmire::shell::load_game_assets(g);
  vaultmire::world::load_world_map(g);
  start_heavy_scene(g);
}

}  // namespace vmtest
