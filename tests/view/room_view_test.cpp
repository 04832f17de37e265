// The room view: the band and camera, the drawing order's pictures and where
// they land, the seam of the ring, crosshairs, crew markers and the alarm.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "view/room_view.h"
#include "view_fixture.h"

using namespace vaultmire;
using platform::Blend;

namespace vmtest {
namespace {

using RoomView = ViewTest;

// Two coordinate frames meet here. Room pictures keep their place on the ring in x and y and carry
// the camera in the origin, so the fixture's view position of 1000 shows up as an origin_x of
// -1000. The player's own crosshair is placed straight on the screen at its aim point, with origin
// 0.
TEST_F(RoomView, OnePlayerCameraLayoutAndOwnCrosshair) {
  room().colour_scheme = 3;  // bright green
  const auto& calls = view();
  ASSERT_FALSE(calls.empty());

  const auto floor = of(game.assets.floor_png);
  // The ring is 24 × 165 = 3960 wide and the view may stand up to 512 past either end, so four
  // copies (660) are enough to fill what shows beyond the seam.
  ASSERT_EQ(floor.size(), 24u + 8u);  // 24 panels, four copies at each end of the ring
  for (const auto& call : floor) {
    EXPECT_EQ(call.y, 258);
    EXPECT_EQ(call.origin_x, -1000);
    EXPECT_EQ(call.origin_y, 0);
    EXPECT_EQ(call.clip, (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(call.color, (Rgb{0, 255, 0}));
  }
  const auto panels = of(game.assets.tile_img[1]);
  ASSERT_EQ(panels.size(), 32u);
  EXPECT_EQ(panels[0].x, 0);
  EXPECT_EQ(panels[0].y, 38);

  // The slabs above and below the strip land at screen x 0 through the camera.
  const auto slabs = of(game.assets.kerrostuma_png);
  ASSERT_EQ(slabs.size(), 2u);
  EXPECT_EQ(xs(slabs), (std::vector<int>{1000, 1000}));
  EXPECT_EQ(slabs[0].y, -246);
  EXPECT_EQ(slabs[1].y, 322);
  EXPECT_EQ(slabs[0].scale_x, 4);
  EXPECT_EQ(slabs[0].color, (Rgb{}));

  const auto own = of(game.assets.crosshair_img[1]);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].x, 400);
  EXPECT_EQ(own[0].y, 150);
  EXPECT_EQ(own[0].origin_x, 0);
  EXPECT_EQ(own[0].color, (Rgb{255, 200, 0}));
  // The own crosshair has to be the last call, or something in the room could cover it.
  EXPECT_EQ(calls.back().image, game.assets.crosshair_img[1]);
  EXPECT_EQ(game.crew.current_crew, 1);
}

// Every screen column of the room strip is covered by a panel and a floor
// piece, wherever the view stands in its range, including across the seam.
TEST_F(RoomView, PanelsAndFloorCoverTheViewAcrossTheSeam) {
  // The positions sit on the edges of the range and of the seam. At 2936 the 1024 columns end
  // exactly at 3960, so no copy is needed. At 2937 the last column is ring x 3960, which only the
  // copy of panel 0 can fill (3960 - 2937 = 1023).
  for (int position : {-512, -300, -1, 0, 1500, 2936, 2937, 3300, 3448}) {
    SCOPED_TRACE(position);
    member(1).view_position = position;
    view();
    for (int image : {game.assets.tile_img[1], game.assets.floor_png}) {
      std::vector<bool> covered(1024, false);
      for (const auto& call : of(image)) {
        const int left = static_cast<int>(call.x) + call.origin_x;
        // Clamping to 0 and 1024 keeps pieces that are partly or wholly off the screen from
        // indexing outside the vector. Each image gets its own vector, so the floor can't hide a
        // gap in the panels.
        for (int sx = std::max(left, 0); sx < std::min(left + 165, 1024); ++sx) covered[static_cast<std::size_t>(sx)] = true;
      }
      EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0);
    }
  }
}

TEST_F(RoomView, ExitsPaintingsAndLadderAtTheirThreeRingCopies) {
  room().door_east = 1;        // east exit
  room(kX - 1, kY).door_east = 1;  // west exit, the neighbour's east door
  // Entries count panels of 165 within one half of the ring: the 2 gives 2 × 165 = 330, and the 4
  // gives 1980 + 4 × 165 = 2640, as 1980 is half of 3960.
  room().exit_panel = {2, 0, 4, 0};
  room().ladder_kind = 2;
  room().ladder_position = 3900;
  game.world.painting_table[3] = {kX, kY, 100, 0, 0};
  game.world.painting_table[4] = {0, 0, 0, 0, 0};  // carried: lies nowhere
  // From here the screen spans ring x -400 to 623. The ladder at 3900 is out of sight itself and
  // appears through its copy at 3900 - 3960 = -60.
  member(1).view_position = -400;
  view();

  EXPECT_EQ(xs(of(game.assets.tile_door_png)),
            (std::vector<int>{330 - 3960, 330, 330 + 3960, 1980 + 660 - 3960, 1980 + 660, 1980 + 660 + 3960}));
  const auto painting = of(game.assets.scary_img[3]);
  EXPECT_EQ(xs(painting), (std::vector<int>{-3860, 100, 4060}));
  EXPECT_EQ(painting[0].y, 148);
  EXPECT_TRUE(of(game.assets.scary_img[4]).empty());
  EXPECT_TRUE(of(game.assets.blight_png).empty());  // not the purple room
  const auto ladder = of(game.assets.ladderup_png);
  EXPECT_EQ(xs(ladder), (std::vector<int>{-60, 3900, 7860}));
  EXPECT_EQ(ladder[0].y, 88);
  EXPECT_TRUE(of(game.assets.ladderdown_png).empty());

  // The kind selects both the picture and its height, while the three x positions stay the same.
  room().ladder_kind = 1;
  view();
  EXPECT_EQ(xs(of(game.assets.ladderdown_png)), (std::vector<int>{-60, 3900, 7860}));
  EXPECT_EQ(of(game.assets.ladderdown_png)[0].y, 272);
}

TEST_F(RoomView, PanelPictureCodes) {
  struct Case {
    int code;
    int tile;  // 0: nothing drawn
  };
  // Codes 1 to 11 name their tile directly, and 12 to 20 wrap round to code - 10, so 12 gives tile
  // 2 and 20 gives tile 10. Codes outside 1 to 20, negative ones included, leave the panel empty.
  for (const Case c : {Case{1, 1}, Case{11, 11}, Case{12, 2}, Case{20, 10}, Case{0, 0}, Case{21, 0}, Case{-3, 0}}) {
    SCOPED_TRACE(c.code);
    room().panel_picture.fill(7);
    // Panel 5 starts at 5 × 165 = 825. It is not among the four panels at either end that get a
    // second copy, so one call at most is expected for it.
    room().panel_picture[5] = c.code;
    view();
    int at_panel_5 = 0;
    for (const auto& call : hg.backend.drawing)
      if (call.y == 38 && call.x == 825 && call.image != game.assets.tile_img[7]) {
        ++at_panel_5;
        EXPECT_EQ(call.image, game.assets.tile_img[c.tile]);
      }
    EXPECT_EQ(at_panel_5, c.tile == 0 ? 0 : 1);
  }
}

TEST_F(RoomView, AmmoRoomIgnoresItsPanelPictures) {
  room().room_id = world::kAmmoRoom;
  // In an ordinary room code 12 would draw tile 2, so the absence of tile 2 below proves that the
  // codes were ignored.
  room().panel_picture.fill(12);
  view();
  EXPECT_EQ(of(game.assets.tile_ammo_png).size(), 32u);
  EXPECT_TRUE(of(game.assets.tile_img[2]).empty());
}

TEST_F(RoomView, PurpleRoomPaintingsGlow) {
  room().room_id = world::kPurpleRoom;
  game.world.painting_table[1] = {kX, kY, 2000, 0, 0};
  // Level 10 comes out as alpha 0.1 below.
  game.view.glow_level = 10;
  const auto& calls = view();
  const auto glow = of(game.assets.blight_png);
  ASSERT_EQ(glow.size(), 3u);
  EXPECT_EQ(xs(glow), (std::vector<int>{2000 - 3960, 2000, 2000 + 3960}));
  EXPECT_EQ(glow[0].blend, Blend::Light);
  EXPECT_FLOAT_EQ(glow[0].alpha, 0.1f);
  EXPECT_EQ(glow[0].scale_x, 10);
  // The painting's next copy is drawn plainly again.
  const auto it = std::find_if(calls.begin(), calls.end(), [&](const auto& c) { return c.image == game.assets.blight_png; });
  // The count of three glows above already guarantees that the search found one, so stepping past
  // it is valid. This assertion then makes sure there is a call to look at before it is
  // dereferenced.
  ASSERT_NE(it + 1, calls.end());
  EXPECT_EQ((it + 1)->image, game.assets.scary_img[1]);
  EXPECT_EQ((it + 1)->blend, Blend::Mask);
  EXPECT_EQ((it + 1)->alpha, 1);
  EXPECT_EQ((it + 1)->scale_x, 1);
}

TEST_F(RoomView, SlimeIsTranslucentAndFollowsThePanelCopyRule) {
  auto& slime = game.world.slime_table.at(kX, kY);
  // Panel 22 starts at 22 × 165 = 3630 and is one of the last four, so it gets one copy to the
  // left at -330 and none to the right. Paintings and ladders differ: they are drawn at all three
  // ring positions.
  slime.slimed[22] = 1;
  slime.amount[22] = 60;
  slime.amount[4] = 90;  // an amount without its flag shows nothing
  const auto& calls = view();
  const auto drawn = of(game.assets.tile_slime_png);
  EXPECT_EQ(xs(drawn), (std::vector<int>{3630, 3630 - 3960}));
  for (const auto& call : drawn) {
    EXPECT_EQ(call.blend, Blend::Alpha);
    EXPECT_FLOAT_EQ(call.alpha, 0.6f);
    EXPECT_EQ(call.scale_x, 2);
  }
  for (const auto& call : calls) {
    if (call.image == game.assets.tile_slime_png || call.image == game.assets.x_flash_png) continue;
    EXPECT_EQ(call.blend, Blend::Mask);
    EXPECT_EQ(call.alpha, 1);
  }
}

// The eyes stand where the scare put them: one pair, even next to the seam.
TEST_F(RoomView, ScareEyesDrawnOnceEvenAtTheSeam) {
  auto& m = member(1);
  // This is the far end of the range, where ring pictures rely on their copies. The eyes at 3900
  // still land on the screen, at 3900 - 3448 = 452, without one.
  m.view_position = 3448;
  m.scare_timer = 20;
  m.scare_position = 3900;
  m.scare_rise = 6;
  view();
  const auto eyes = of(game.assets.eyes_png);
  ASSERT_EQ(eyes.size(), 1u);
  EXPECT_EQ(eyes[0].x, 3900);
  EXPECT_EQ(eyes[0].y, 130);
  EXPECT_EQ(eyes[0].blend, Blend::Alpha);
  EXPECT_FLOAT_EQ(eyes[0].alpha, 0.4f);

  m.scare_timer = 0;
  view();
  EXPECT_TRUE(of(game.assets.eyes_png).empty());
}

TEST_F(RoomView, TwoPlayerBandsClipsAndCrosshairs) {
  game.players = 2;
  auto& other = member(2);
  // Setting room_x alone moves the member into the viewed room, because both fixture rooms lie in
  // the same map row.
  other.room_x = kX;
  other.view_position = 1200;
  other.aim_x = 300;
  other.aim_y = 100;
  member(3).room_x = kX;  // a member nobody steers, in the room too

  view(1);
  EXPECT_EQ(of(game.assets.floor_png)[0].clip, (Rect{0, 0, 1024, 284}));
  // The panels start at y 38, so an offset of -38 puts their top at the top of the first band. The
  // second band uses 284 - 38 = 246 and puts it at 284.
  EXPECT_EQ(of(game.assets.floor_png)[0].origin_y, -38);
  auto own = of(game.assets.crosshair_img[1]);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].y, 150 - 38);
  EXPECT_EQ(own[0].color, (Rgb{255, 200, 0}));
  auto others = of(game.assets.crosshair_img[2]);
  // Another player's crosshair is fixed to the ring at view position plus aim, 1200 + 300 = 1500.
  // Its y stays at the raw 100 because the camera origin already holds the band's offset, whereas
  // the own crosshair has it added to y.
  EXPECT_EQ(xs(others), (std::vector<int>{1500 - 3960, 1500, 1500 + 3960}));
  EXPECT_EQ(others[0].y, 100);
  EXPECT_EQ(others[0].color, (Rgb{0, 200, 255}));
  EXPECT_EQ(others[0].origin_x, -1000);
  EXPECT_EQ(of(game.assets.spot_png).size(), 3u);  // Joe's, never Edward's
  for (const auto& call : hg.backend.drawing)
    if (call.kind == DrawCall::Kind::Text) {
      EXPECT_EQ(call.text, "Joe");
    }

  view(2);
  EXPECT_EQ(of(game.assets.floor_png)[0].clip, (Rect{0, 284, 1024, 284}));
  EXPECT_EQ(of(game.assets.floor_png)[0].origin_x, -1200);
  EXPECT_EQ(of(game.assets.floor_png)[0].origin_y, 246);
  own = of(game.assets.crosshair_img[2]);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].y, 100 + 246);
  EXPECT_EQ(own[0].color, (Rgb{0, 200, 255}));
  others = of(game.assets.crosshair_img[1]);
  EXPECT_EQ(xs(others), (std::vector<int>{1400 - 3960, 1400, 1400 + 3960}));
  EXPECT_EQ(others[0].color, (Rgb{255, 200, 0}));
  EXPECT_EQ(game.crew.current_crew, 2);
  // The view's clip stays for its HUD.
  EXPECT_EQ(hg.backend.drawing.back().clip, (Rect{0, 284, 1024, 284}));

  // The other crosshair shows only in the other member's room.
  other.room_x = kOtherX;
  view(1);
  EXPECT_TRUE(of(game.assets.crosshair_img[2]).empty());
}

TEST_F(RoomView, OnePlayerMarksEveryOtherMemberInTheRoom) {
  member(2).room_x = kX;
  member(2).view_position = 1200;
  member(2).aim_x = 300;
  member(4).room_x = kX;
  member(4).view_position = 0;
  member(4).aim_x = 10;
  // member 3 stays next door
  view();
  // A marker stands at view position + aim_x + 16: 1200 + 300 + 16 = 1516 for member 2 and 0 + 10
  // + 16 = 26 for member 4.
  EXPECT_EQ(xs(of(game.assets.spot_png)), (std::vector<int>{1516 - 3960, 1516, 1516 + 3960, 26 - 3960, 26, 26 + 3960}));
  EXPECT_EQ(of(game.assets.spot_png)[0].y, 66);
  std::vector<std::pair<std::string, int>> names;
  for (const auto& call : hg.backend.drawing)
    if (call.kind == DrawCall::Kind::Text) {
      names.emplace_back(call.text, static_cast<int>(call.x));
      EXPECT_EQ(call.y, 40);
    }
  ASSERT_EQ(names.size(), 6u);
  // Names come in threes per member, one for each ring copy, so indexes 1 and 4 are the middle,
  // unshifted ones. Each is centred on its marker by moving it left by half the text's width.
  EXPECT_EQ(names[1], (std::pair<std::string, int>{"Edward", 1516 - 24}));
  EXPECT_EQ(names[4], (std::pair<std::string, int>{"Harry", 26 - 20}));  // 40 / 2
  // With one player, member 2 gets a marker and a name like the rest of the crew, even though the
  // fixture lists it as the second player's member.
  EXPECT_TRUE(of(game.assets.crosshair_img[2]).empty());
}

TEST_F(RoomView, ClimbShiftsTheRoomButNotTheOwnCrosshair) {
  struct Case {
    int count;
    int offset;
  };
  // A negative count gives (count + 47) × 6, so -10 yields 222. From zero up it is (count - 47) ×
  // 6, so 0 yields -282 and 5 yields -252. The room therefore jumps from one side to the other as
  // the count reaches zero.
  for (const Case c : {Case{-10, 222}, Case{0, -282}, Case{5, -252}}) {
    member(1).climb = 1;
    member(1).climb_count = c.count;
    view();
    EXPECT_EQ(of(game.assets.floor_png)[0].origin_y, c.offset);
    EXPECT_EQ(of(game.assets.crosshair_img[1])[0].y, 150);
  }
  member(1).climb = 0;
  // A leftover count must have no effect once climb is 0.
  member(1).climb_count = -10;
  view();
  EXPECT_EQ(of(game.assets.floor_png)[0].origin_y, 0);
}

// Walking or attacking, an enemy in the viewed room keeps the big alarm going:
// it is started again whenever it has finished.
TEST_F(RoomView, EnemyInTheRoomKeepsTheBigAlarmSounding) {
  game.enemies[7].room_x = kX;
  game.enemies[7].room_y = kY;
  // A second enemy in the same room checks that the alarm is started once per view and not once
  // per enemy.
  game.enemies[9].room_x = kX;
  game.enemies[9].room_y = kY;
  view();
  EXPECT_EQ(plays_of(game.assets.bigalarm_wav), 1);
  EXPECT_TRUE(hg.platform.channel_playing(game.assets.big_alarm_channel));
  EXPECT_EQ(game.ambient.enemy_in_view[1], 1);

  view();  // still sounding: not started again
  EXPECT_EQ(plays_of(game.assets.bigalarm_wav), 1);
  // The fixture's alarm lasts 0.1 seconds, so a second on the backend clock is ample. Plays are
  // counted over the whole test, since view() clears the draw calls but not the sounds.
  hg.backend.clock_ms += 1000;  // it has played out
  view();
  EXPECT_EQ(plays_of(game.assets.bigalarm_wav), 2);

  game.enemies[7] = {};
  game.enemies[9] = {};
  view();
  EXPECT_EQ(game.ambient.enemy_in_view[1], 0);
}

TEST_F(RoomView, DeadMemberGetsNoRoomView) {
  member(1).dead = 1;
  view();
  EXPECT_TRUE(of(game.assets.floor_png).empty());
  EXPECT_TRUE(of(game.assets.crosshair_img[1]).empty());
  // The dead member's view draws no marker, so this direct call is the first one found, and its
  // origin reveals any camera still set.
  hg.platform.draw_image(game.assets.spot_png, 0, 0, 0);
  EXPECT_EQ(of(game.assets.spot_png)[0].origin_x, 0);  // the view leaves no camera behind
}

TEST(GlowStep, RisesToNineteenFallsToZeroInThirtyNineFrames) {
  HeadlessGame hg;
  std::vector<int> levels;
  // Forty steps cover one full cycle of 39 and the first step of the next. The peak of 19 is held
  // for two steps, while 0 comes up once before the level rises again.
  for (int i = 0; i < 40; ++i) {
    view::glow_step(*hg.game);
    levels.push_back(hg.game->view.glow_level);
  }
  std::vector<int> expected;
  for (int l = 1; l <= 19; ++l) expected.push_back(l);
  for (int l = 19; l >= 0; --l) expected.push_back(l);
  expected.push_back(1);
  EXPECT_EQ(levels, expected);
}

}  // namespace
}  // namespace vmtest
