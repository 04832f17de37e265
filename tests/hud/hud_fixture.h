// A game set up for play on the shipped map with every picture and sound of
// the game loaded, no enemies and no paintings anywhere until a case places
// them. Cases run the HUD's routines directly and look at what was drawn and
// heard.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crew/crew.h"
#include "shell/assets.h"
#include "shell/game.h"
#include "support/headless_game.h"
#include "world/new_game.h"
#include "world/world_map.h"

namespace vmtest {

using vaultmire::platform::Blend;
using vaultmire::platform::DrawCall;
using vaultmire::platform::Rgb;
using vaultmire::platform::SoundEvent;

class HudTest : public ::testing::Test {
 protected:
  explicit HudTest(int players = 1) {
    hg.platform.open_window(1024, 768, 32, 60);
    vaultmire::shell::load_game_assets(game);
    vaultmire::world::load_world_map(game);
    game.players = players;
    hg.platform.seed_random(5);
    for (int c = 1; c <= vaultmire::crew::kCrewSize; ++c) member(c).face = c;  // as start-up sets them
    vaultmire::world::setup_new_game(game);
    game.game_in_progress = 1;
    game.game_state = 1;
    game.enemies = {};
    for (auto& painting : game.world.painting_table) painting = {};
    hg.backend.sounds.clear();
    hg.backend.drawing.clear();
  }

  vaultmire::crew::CrewMember& member(int c) { return game.crew.crew_table[c]; }
  vaultmire::hostiles::Enemy& enemy(int e) { return game.enemies[e]; }
  void put(int c, int x, int y) {
    member(c).room_x = x;
    member(c).room_y = y;
  }
  void put_enemy(int e, int x, int y) {
    enemy(e).room_x = x;
    enemy(e).room_y = y;
  }
  // The cell (x, y) of the shipped map whose room id is `id`.
  std::pair<int, int> cell_of(int id) const {
    for (int x = 1; x <= vaultmire::world::kMapWidth; ++x)
      for (int y = 1; y <= vaultmire::world::kMapHeight; ++y)
        if (game.world.map.at(x, y).room_id == id) return {x, y};
    ADD_FAILURE() << "no room " << id;
    return {0, 0};
  }
  void put_in_room(int c, int id) {
    const auto [x, y] = cell_of(id);
    put(c, x, y);
  }

  // Draw calls made since the last clear.
  std::vector<DrawCall> draws_of(int image) const {
    std::vector<DrawCall> out;
    for (const DrawCall& call : hg.backend.drawing)
      if (call.kind == DrawCall::Kind::Image && call.image == image) out.push_back(call);
    return out;
  }
  std::vector<DrawCall> texts() const {
    std::vector<DrawCall> out;
    for (const DrawCall& call : hg.backend.drawing)
      if (call.kind == DrawCall::Kind::Text) out.push_back(call);
    return out;
  }
  const DrawCall* text(const std::string& t) const {
    for (const DrawCall& call : hg.backend.drawing)
      if (call.kind == DrawCall::Kind::Text && call.text == t) return &call;
    return nullptr;
  }
  // Sounds played since the last clear.
  std::vector<int> played() const {
    std::vector<int> out;
    for (const SoundEvent& s : hg.backend.sounds)
      if (s.op == SoundEvent::Op::Play) out.push_back(s.sound);
    return out;
  }
  int stops_of(int channel) const {
    int n = 0;
    for (const SoundEvent& s : hg.backend.sounds) n += s.op == SoundEvent::Op::Stop && s.channel == channel;
    return n;
  }
  void clear_record() {
    hg.backend.drawing.clear();
    hg.backend.sounds.clear();
  }

  HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
  vaultmire::shell::AssetSlots& a = game.assets;
};

class TwoPlayerHudTest : public HudTest {
 protected:
  TwoPlayerHudTest() : HudTest(2) {}
};

}  // namespace vmtest
