// A game with a small hand-made stretch of map, every picture the view draws
// loaded as its own small stand-in, and player 1's member standing in a lit
// room. Cases change the few fields they need, draw one view and look at the
// draw calls it made.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_backend.h"
#include "shell/game.h"
#include "support/headless_game.h"
#include "support/media.h"
#include "view/room_view.h"
#include "world/world_map.h"

namespace vmtest {

class ViewTest : public ::testing::Test {
 protected:
  using DrawCall = vaultmire::platform::DrawCall;
  using Rgb = vaultmire::platform::Rgb;
  using Rect = vaultmire::platform::Rect;

  static constexpr int kX = 5, kY = 3;           // the viewed room, id 201
  static constexpr int kOtherX = 6, kOtherY = 3;  // a room next to it, id 202

  ViewTest() {
    auto& a = game.assets;
    std::vector<int*> slots = {&a.floor_png, &a.tile_ammo_png, &a.tile_door_png, &a.blight_png, &a.tile_slime_png,
                               &a.eyes_png, &a.ladderup_png, &a.ladderdown_png, &a.x_flash_png, &a.kerrostuma_png,
                               &a.spot_png, &a.crosshair_img[1], &a.crosshair_img[2]};
    for (int i = 1; i <= 11; ++i) slots.push_back(&a.tile_img[i]);
    for (int i = 1; i <= 5; ++i) slots.push_back(&a.scary_img[i]);
    for (int* slot : slots) *slot = hg.platform.load_image_png(solid_png(4, 4, {90, 90, 90, 255}, false), 0, 0, 0, 1, 1);
    a.bigalarm_wav = hg.platform.load_sound_wav(make_wav(0.1), false);
    a.big_alarm_channel = hg.platform.new_channel();

    room(kX, kY) = room_cell(201);
    room(kOtherX, kOtherY) = room_cell(202);
    game.players = 1;
    game.crew.player_crew = {1, 2};
    for (int c = 1; c <= 4; ++c) {
      auto& m = member(c);
      m.room_x = kOtherX;
      m.room_y = kOtherY;
      m.aim_x = 400;
      m.aim_y = 150;
    }
    member(1).room_x = kX;
    member(1).view_position = 1000;
  }

  static vaultmire::world::Cell room_cell(int id) {
    vaultmire::world::Cell cell;
    cell.room_id = id;
    cell.colour_scheme = 1;
    cell.panel_picture.fill(1);
    return cell;
  }

  vaultmire::world::Cell& room(int x = kX, int y = kY) { return game.world.map.at(x, y); }
  vaultmire::crew::CrewMember& member(int c) { return game.crew.crew_table[c]; }

  // Draws player p's view alone and keeps its draw calls.
  const std::vector<DrawCall>& view(int player = 1) {
    hg.backend.drawing.clear();
    vaultmire::view::draw_player_view(game, player);
    return hg.backend.drawing;
  }
  std::vector<DrawCall> of(int image) const {
    std::vector<DrawCall> out;
    for (const auto& call : hg.backend.drawing)
      if (call.kind == DrawCall::Kind::Image && call.image == image) out.push_back(call);
    return out;
  }
  static std::vector<int> xs(const std::vector<DrawCall>& calls) {
    std::vector<int> out;
    for (const auto& call : calls) out.push_back(static_cast<int>(call.x));
    return out;
  }
  int plays_of(int sound) const {
    int n = 0;
    for (const auto& s : hg.backend.sounds) n += s.op == vaultmire::platform::SoundEvent::Op::Play && s.sound == sound;
    return n;
  }

  HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
};

}  // namespace vmtest
