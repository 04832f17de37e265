// A game set up for play on the shipped map with the crew's sounds loaded as
// small stand-ins, no enemies, no slime and no paintings anywhere until a case
// places them. Cases press actions directly in the action table and run the
// crew's part of a play frame.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "crew/control.h"
#include "crew/crew.h"
#include "hostiles/records.h"
#include "shell/game.h"
#include "support/headless_game.h"
#include "support/media.h"
#include "world/new_game.h"
#include "world/world_map.h"

namespace vmtest {

class CrewTest : public ::testing::Test {
 protected:
  explicit CrewTest(int players = 1) {
    vaultmire::world::load_world_map(game);
    auto& a = game.assets;
    for (int* slot : {&a.shoot_snd[1], &a.shoot_snd[2], &a.shoot_snd[3], &a.shoot_snd[4], &a.pickup_wav,
                      &a.success_wav, &a.ladder_wav, &a.death_wav, &a.suspense_wav, &a.shock_wav})
      *slot = hg.platform.load_sound_wav(make_wav(0.1), false);
    a.shot_channel = hg.platform.new_channel();
    a.hum_channel = hg.platform.new_channel();
    game.players = players;
    hg.platform.seed_random(5);
    vaultmire::world::setup_new_game(game);
    game.game_in_progress = 1;
    game.enemies = {};
    game.world.slime_table = {};
    for (auto& painting : game.world.painting_table) painting = {};
    hg.backend.sounds.clear();
  }

  vaultmire::crew::CrewMember& member(int c) { return game.crew.crew_table[c]; }
  // Player p's member.
  vaultmire::crew::CrewMember& of(int player) { return member(game.crew.player_crew[player]); }
  void put(int c, int x, int y) {
    member(c).room_x = x;
    member(c).room_y = y;
  }
  // Places member c's crosshair so that the aimed point is at ring x `x` and
  // height `y`, turning the view as far as needed within its limits.
  void aim(int c, int x, int y = 156) {
    auto& m = member(c);
    m.aim_y = y - 16;
    m.aim_x = 496;
    m.view_position = x - 512;
    if (m.view_position < -512) {
      m.aim_x = 0;
      m.view_position = x - 16;
    } else if (m.view_position > 3448) {
      m.aim_x = 993;
      m.view_position = x - 1009;
    }
  }
  void press(int player, int action) {
    game.input.action_table[player][action] = 1;
  }
  // The crew's part of one play frame with the actions pressed so far, which
  // are let go afterwards.
  void step() {
    vaultmire::crew::update_players(game);
    vaultmire::hostiles::update_records(game);
    vaultmire::crew::crew_pass(game);
    for (auto& row : game.input.action_table) row.fill(0);
  }
  // Sound handles played since the fixture was built (or `since`).
  std::vector<int> played(std::size_t since = 0) const {
    std::vector<int> out;
    for (std::size_t i = since; i < hg.backend.sounds.size(); ++i)
      if (hg.backend.sounds[i].op == vaultmire::platform::SoundEvent::Op::Play) out.push_back(hg.backend.sounds[i].sound);
    return out;
  }
  int plays_of(int sound) const {
    int n = 0;
    for (int s : played()) n += s == sound;
    return n;
  }
  int room_id(int c) { return game.world.map.at(member(c).room_x, member(c).room_y).room_id; }

  HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
};

}  // namespace vmtest
