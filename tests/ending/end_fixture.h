// A game in play on the shipped map with every picture loaded and no
// enemies, driven through whole frames, for the end of play, the screens
// after it and the scare interlude.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frontend/screens.h"
#include "world/new_game.h"
#include "world/world_map.h"

namespace vmtest {

class EndTest : public Screens {
 protected:
  EndTest() {
    vaultmire::world::load_world_map(game);
    hg.platform.seed_random(9);
    vaultmire::world::setup_new_game(game);
    game.game_in_progress = 1;
    game.game_state = 1;
    game.enemies = {};
    game.warm_up_armed = 0;  // the first play frame draws just the play picture
    arm();
  }

  // Frames with `keys` held (the set stays held until changed).
  void hold(std::set<int> keys, int frames = 1) {
    hg.backend.keys_held = std::move(keys);
    for (int i = 0; i < frames; ++i) frame();
  }
  // One frame with `keys` pressed, then one with nothing held.
  void tap(std::set<int> keys) {
    hold(std::move(keys));
    hold({});
  }

  // Draws of `image` in the frame presented `back` frames before the last.
  std::vector<DrawCall> draws_in(int image, std::size_t back = 0) const {
    std::vector<DrawCall> out;
    const auto& frames = hg.backend.presented;
    if (back >= frames.size()) return out;
    for (const DrawCall& c : frames[frames.size() - 1 - back].draws)
      if (c.kind == DrawCall::Kind::Image && c.image == image) out.push_back(c);
    return out;
  }
  const DrawCall* text_at(const std::string& text) const {
    for (const DrawCall& c : hg.backend.last_frame())
      if (c.kind == DrawCall::Kind::Text && c.text == text) return &c;
    return nullptr;
  }

  vaultmire::crew::CrewMember& member(int c) { return game.crew.crew_table[c]; }
  // The room cell of a room number.
  std::pair<int, int> cell_of(int room_id) const {
    for (int x = 1; x <= vaultmire::world::kMapWidth; ++x)
      for (int y = 1; y <= vaultmire::world::kMapHeight; ++y)
        if (game.world.map.at(x, y).room_id == room_id) return {x, y};
    return {0, 0};
  }
  void put_painting(int n, int room_id, int panel = 0) {
    auto [x, y] = cell_of(room_id);
    game.world.painting_table[n] = {x, y, panel * 165 + 82, 0, 0};
  }
  int stops_of(int channel) const {
    return static_cast<int>(std::count_if(hg.backend.sounds.begin(), hg.backend.sounds.end(), [&](const auto& e) {
      return e.op == vaultmire::platform::SoundEvent::Op::Stop && e.channel == channel;
    }));
  }
};

}  // namespace vmtest
