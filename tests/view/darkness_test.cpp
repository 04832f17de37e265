// Darkness: the colour a room is drawn in, the torch window of a dark room,
// and the flicker of flickering lights.
#include "view/darkness.h"

#include <gtest/gtest.h>

#include <vector>

#include "hostiles/records.h"
#include "shell/lighting.h"
#include "view_fixture.h"

using namespace vaultmire;
using platform::Blend;

namespace vmtest {
namespace {

using Darkness = ViewTest;

TEST_F(Darkness, RoomColourAndTorchFlag) {
  struct Case {
    const char* what;
    int lights_out, flickering, phase, dim, scheme;
    bool blast_here, blast_elsewhere;
    platform::Rgb colour;
    int torch;
  };
  const std::vector<Case> cases = {
      {"lit", 0, 0, 0, 0, 4, false, false, {255, 255, 0}, 0},
      {"lit and dim", 0, 0, 0, 1, 4, false, false, {130, 130, 0}, 0},
      {"flicker lit phase", 1, 1, 1, 0, 5, false, false, {0, 255, 255}, 0},
      {"flicker lit phase, dim", 1, 1, 1, 1, 5, false, false, {0, 130, 130}, 0},
      {"flicker dark phase", 1, 1, 0, 0, 5, false, false, {15, 15, 15}, 1},
      {"lights out", 1, 0, 0, 0, 5, false, false, {15, 15, 15}, 1},
      {"lights out, shot here", 1, 0, 0, 0, 5, true, false, {100, 100, 100}, 0},
      {"lights out, shot next door", 1, 0, 0, 0, 5, false, true, {15, 15, 15}, 1},
      {"lit, shot here", 0, 0, 0, 0, 4, true, false, {255, 255, 0}, 0},
      {"no colour scheme", 0, 0, 0, 0, 0, false, false, {255, 255, 255}, 0},
      {"scheme past the table", 0, 0, 0, 1, 10, false, false, {255, 255, 255}, 0},
      {"shade past the table", 0, 0, 0, 2, 4, false, false, {255, 255, 255}, 0},
      {"flicker lit phase, shade past the table", 1, 1, 1, -1, 4, false, false, {255, 255, 255}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& cell = room();
    cell.lights_out = c.lights_out;
    cell.flickering = c.flickering;
    cell.flicker_phase = c.phase;
    cell.dim = c.dim;
    cell.colour_scheme = c.scheme;
    game.records.effects.clear();
    if (c.blast_here) game.records.effects.push_back({500, 150, 8, kX, kY});
    if (c.blast_elsewhere) game.records.effects.push_back({500, 150, 8, kOtherX, kOtherY});
    const auto light = shell::room_light(game, kX, kY);
    EXPECT_EQ(light.colour, c.colour);
    EXPECT_EQ(light.torch, c.torch);

    // The view draws the room in that colour and adds the window only then.
    view();
    EXPECT_EQ(of(game.assets.floor_png)[0].color, c.colour);
    EXPECT_EQ(of(game.assets.x_flash_png).size(), static_cast<std::size_t>(c.torch));
  }
  EXPECT_EQ(shell::scheme_colour(game, -1, kY), (platform::Rgb{255, 255, 255}));  // off the map
}

TEST_F(Darkness, TorchPassRedrawsTheRoomInsideTheWindow) {
  room().lights_out = 1;
  auto& m = member(1);
  m.aim_x = 400;
  m.aim_y = 150;
  game.enemies[3].room_x = kX;
  game.enemies[3].room_y = kY;
  view();

  const auto floor = of(game.assets.floor_png);
  ASSERT_EQ(floor.size(), 64u);  // both passes
  EXPECT_EQ(floor[0].color, (platform::Rgb{15, 15, 15}));
  EXPECT_EQ(floor[0].clip, (platform::Rect{0, 0, 1024, 768}));
  EXPECT_EQ(floor[32].color, (platform::Rgb{100, 100, 100}));
  EXPECT_EQ(floor[32].clip, (platform::Rect{291, 41, 248, 248}));
  EXPECT_EQ(floor[32].origin_x, -1000);

  const auto flash = of(game.assets.x_flash_png);
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_EQ(flash[0].x, 400 + 1000 + 15);
  EXPECT_EQ(flash[0].y, 150 + 15);
  EXPECT_EQ(flash[0].blend, Blend::Alpha);
  EXPECT_EQ(flash[0].scale_x, 2);
  EXPECT_EQ(flash[0].color, (platform::Rgb{}));
  EXPECT_EQ(flash[0].clip, (platform::Rect{291, 41, 248, 248}));

  // After the window the view's clip is back for the blasts and slabs.
  EXPECT_EQ(of(game.assets.kerrostuma_png)[0].clip, (platform::Rect{0, 0, 1024, 768}));
  EXPECT_EQ(of(game.assets.kerrostuma_png)[0].blend, Blend::Mask);
  // Only the main pass starts the alarm.
  EXPECT_EQ(plays_of(game.assets.bigalarm_wav), 1);
  EXPECT_EQ(game.ambient.enemy_in_view[1], 1);
}

TEST_F(Darkness, ClimbingKeepsTheFlashOnTheCrosshair) {
  room().lights_out = 1;
  member(1).climb = 2;
  member(1).climb_count = -20;  // offset (−20 + 47) × 6 = 162
  view();
  const auto flash = of(game.assets.x_flash_png);
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_EQ(flash[0].y + static_cast<float>(flash[0].origin_y), 150 + 15);
}

// Two players in one dark room: each band gets its own window, cut at the
// line between the bands so that neither draws into the other's band.
TEST_F(Darkness, TwoPlayerTorchWindows) {
  game.players = 2;
  room().lights_out = 1;
  member(2).room_x = kX;
  member(1).aim_x = 400;
  member(1).aim_y = 200;
  struct Case {
    int player, aim_y;
    platform::Rect window;
  };
  for (const Case c : {Case{1, 150, {291, 3, 248, 248}}, Case{1, 200, {291, 53, 248, 231}},
                       Case{1, 291, {291, 144, 248, 140}}, Case{2, 200, {291, 337, 248, 248}},
                       Case{2, 147, {291, 284, 248, 248}}, Case{2, 100, {291, 284, 248, 201}},
                       Case{2, 38, {291, 284, 248, 139}}}) {
    SCOPED_TRACE(c.aim_y);
    member(c.player).aim_y = c.aim_y;
    member(c.player).aim_x = 400;
    view(c.player);
    const auto flash = of(game.assets.x_flash_png);
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_EQ(flash[0].clip, c.window);
    EXPECT_EQ(flash[0].y + static_cast<float>(flash[0].origin_y), c.aim_y + 15 + (c.player == 1 ? -38 : 246));
  }
}

// A shot in a dark room lights it grey, with no window, for exactly the
// eight frames its blast lives.
TEST_F(Darkness, BlastLightsADarkRoomForEightFrames) {
  room().lights_out = 1;
  hostiles::add_effect(game, {1400, 160, 8, kX, kY});
  int grey = 0;
  for (int frame = 0; frame < 12; ++frame) {
    hostiles::update_records(game);
    view();
    const bool lit = of(game.assets.floor_png)[0].color == platform::Rgb{100, 100, 100};
    grey += lit;
    EXPECT_EQ(of(game.assets.x_flash_png).empty(), lit);
  }
  EXPECT_EQ(grey, 8);
}

// Counts the lengths of the phases a flickering room goes through.
struct Phases {
  std::vector<int> dark, lit;
};

Phases run_flicker(Game& game, world::Cell& cell, view::FlashLength flash, int frames) {
  Phases out;
  int phase = cell.flicker_phase;
  int length = 0;
  for (int i = 0; i < frames; ++i) {
    view::update_flicker(game, flash);
    ++length;
    if (cell.flicker_phase != phase) {
      (phase == 0 ? out.dark : out.lit).push_back(length);
      phase = cell.flicker_phase;
      length = 0;
    }
  }
  return out;
}

TEST_F(Darkness, FlickerPhases) {
  auto& cell = room();
  cell.lights_out = 1;
  cell.flickering = 1;
  cell.flicker_length = 3;
  auto& steady = room(kOtherX, kOtherY);
  steady.lights_out = 1;
  steady.flicker_length = 3;

  view::update_flicker(game, view::kPlayFlash);
  view::update_flicker(game, view::kPlayFlash);
  EXPECT_EQ(cell.flicker_count, 2);
  EXPECT_EQ(cell.flicker_phase, 0);
  view::update_flicker(game, view::kPlayFlash);
  EXPECT_EQ(cell.flicker_count, 0);
  EXPECT_EQ(cell.flicker_phase, 1);
  EXPECT_GE(cell.flicker_length, 2);
  EXPECT_LE(cell.flicker_length, 20);
  EXPECT_EQ(steady.flicker_count, 0);  // not flickering: left alone

  for (const view::FlashLength flash : {view::kPlayFlash, view::FlashLength{4, 30}}) {
    SCOPED_TRACE(flash.max);
    const Phases phases = run_flicker(game, cell, flash, 20000);
    ASSERT_GT(phases.lit.size(), 100u);
    // The first lit phase may have begun before the run.
    EXPECT_EQ(*std::min_element(phases.lit.begin() + 1, phases.lit.end()), flash.min);
    EXPECT_EQ(*std::max_element(phases.lit.begin() + 1, phases.lit.end()), flash.max);
    EXPECT_EQ(*std::min_element(phases.dark.begin() + 1, phases.dark.end()), 5);
    EXPECT_EQ(*std::max_element(phases.dark.begin() + 1, phases.dark.end()), 100);
  }
}

}  // namespace
}  // namespace vmtest
