// The minimap, the F1 hint and the static view of a dead crew member.
#include <gtest/gtest.h>

#include <set>

#include "hud/ambient.h"
#include "hud/minimap.h"
#include "hud/panels.h"
#include "hud_fixture.h"
#include "shell/input.h"

using namespace vaultmire;

namespace vmtest {
namespace {

// Steps the HUD routines of a headless game and compares the draw calls and sounds they leave in
// the recording backend with expected positions, colours and alphas. Held keys go in through the
// backend, the routines keep their state in game.ambient, and what gets drawn depends on that
// state. The record grows until it is cleared, so a case clears it before counting afresh. Some
// cases replace the shipped map with a tiny floor in its top left corner, while others look up
// real rooms by id.
class MinimapTest : public HudTest {
 protected:
  explicit MinimapTest(int players = 1) : HudTest(players) {}

  // One minimap-key step with M held or not.
  void key_frame(bool m_held) {
    // 77 is the key code of M. The whole set is replaced, so any other held key is released as
    // well.
    hg.backend.keys_held = m_held ? std::set<int>{77} : std::set<int>{};
    // The held keys are taken in before minimap_key runs, so that the step acts on this frame's
    // keys and not on the last one's.
    shell::input_update(game);
    hud::minimap_key(game);
  }

  // A floor of our own around (x, y) = (1, 1): rooms 201..203 in the top row,
  // 204 below 201, room 305 of another floor below 202.
  void corner_floor() {
    // The shipped map has to go first, or leftover cells of floor 2 next to the corner could show
    // up as extra rooms.
    game.world.map = {};
    auto room = [&](int x, int y, int id, int scheme) {
      auto& cell = game.world.map.at(x, y);
      cell.room_id = id;
      cell.colour_scheme = scheme;
    };
    room(1, 1, 201, 1);
    room(2, 1, 202, 2);
    room(3, 1, 203, 3);
    room(1, 2, 204, 4);
    room(2, 2, 305, 5);
    // These two doors lead to neighbours that are drawn, 202 and 204, so they are the ones
    // expected on the minimap.
    game.world.map.at(1, 1).door_east = 1;
    game.world.map.at(1, 1).door_south = 1;
    game.world.map.at(2, 1).door_east = 1;  // towards the column beyond the window
    game.world.map.at(1, 2).door_south = 1;  // towards the row beyond the window
    // Ladder kind 2 should bring the up mark into this cell, and kind 1 the down mark into the
    // cell of 202.
    game.world.map.at(1, 2).ladder_kind = 2;
    game.world.map.at(1, 2).dim = 1;
    game.world.map.at(2, 1).ladder_kind = 1;
    // Map cells count from 1, so from here the window reaches over the left and top edges of the
    // map.
    put(game.crew.player_crew[1], 1, 1);
  }
};

// A fade takes 25 steps at one level each, and the press is already the first of them: 25 becomes
// 24 at once, frame 24 leaves 1, and one more step reaches 0. Only there do minimap_fade and
// minimap_visible drop to 0.
TEST_F(MinimapTest, FirstGameShowsTheMinimapAndMFadesItOutAndIn) {
  EXPECT_EQ(game.ambient.minimap_visible, 1);
  EXPECT_EQ(game.ambient.minimap_level, 25);
  key_frame(false);
  EXPECT_TRUE(played().empty());
  key_frame(true);
  EXPECT_EQ(played(), std::vector<int>{a.snap_wav});
  EXPECT_EQ(game.ambient.minimap_fade, 2);
  EXPECT_EQ(game.ambient.minimap_level, 24);
  for (int frame = 2; frame <= 24; ++frame) {
    key_frame(frame == 6);  // a press during the fade does nothing
    EXPECT_EQ(game.ambient.minimap_visible, 1);
    EXPECT_EQ(game.ambient.minimap_fade, 2);
    EXPECT_EQ(game.ambient.minimap_level, 25 - frame);
  }
  // Sounds have not been cleared since the first press, so a count of one shows that the press at
  // frame 6 was silent.
  EXPECT_EQ(played().size(), 1U);
  key_frame(false);
  EXPECT_EQ(game.ambient.minimap_level, 0);
  EXPECT_EQ(game.ambient.minimap_fade, 0);
  EXPECT_EQ(game.ambient.minimap_visible, 0);
  clear_record();
  // With the fade over, a further step must not take the level below 0.
  key_frame(false);
  EXPECT_EQ(game.ambient.minimap_level, 0);
  clear_record();
  hud::draw_view_hud(game, 1);
  EXPECT_TRUE(draws_of(a.mm_back_png).empty());

  key_frame(true);
  EXPECT_EQ(played(), std::vector<int>{a.snap_wav});
  EXPECT_EQ(game.ambient.minimap_visible, 1);
  EXPECT_EQ(game.ambient.minimap_level, 1);
  clear_record();
  hud::draw_view_hud(game, 1);
  ASSERT_EQ(draws_of(a.mm_back_png).size(), 1U);
  // Alpha is the level divided by 33, so even the full level of 25 leaves the minimap translucent,
  // at about 0.76.
  EXPECT_FLOAT_EQ(draws_of(a.mm_back_png)[0].alpha, 1.0F / 33.0F);
  for (int frame = 2; frame <= 25; ++frame) key_frame(false);
  EXPECT_EQ(game.ambient.minimap_level, 25);
  EXPECT_EQ(game.ambient.minimap_fade, 0);
}

// Cells lie 22 pixels apart and the window reaches one cell to each side. Room 203 is two columns
// away and falls outside; room 305 is inside, but the hundreds of its id put it on floor 3 instead
// of 2.
TEST_F(MinimapTest, CornerRoomShowsOnlyCellsOfItsFloorInsideTheMap) {
  corner_floor();
  member(game.crew.player_crew[1]).view_wall = 3;
  hud::draw_view_hud(game, 1);
  // Centre (959, 83): the crew's cell at (959, 83), east at 981, south at 105.
  std::set<std::pair<int, int>> rooms;
  for (const DrawCall& r : draws_of(a.mm_room_png)) rooms.insert({r.dest.x, r.dest.y});
  EXPECT_EQ(rooms, (std::set<std::pair<int, int>>{{959, 83}, {981, 83}, {959, 105}}));
  for (const DrawCall& r : draws_of(a.mm_room_png)) {
    EXPECT_EQ(r.blend, Blend::Alpha);
    EXPECT_FLOAT_EQ(r.alpha, 25.0F / 33.0F);
  }
  // The indices follow the drawing order, which goes down each column before moving right: (1, 1),
  // (1, 2), then (2, 1).
  EXPECT_EQ(draws_of(a.mm_room_png)[0].color, (Rgb{255, 0, 0}));   // 201, scheme 1
  EXPECT_EQ(draws_of(a.mm_room_png)[1].color, (Rgb{130, 130, 0}));  // 204, scheme 4, dim
  EXPECT_EQ(draws_of(a.mm_room_png)[2].color, (Rgb{0, 0, 255}));   // 202, scheme 2
  // Doors only towards cells of the window: 201's east and south, not 202's
  // east from the right column nor 204's south from the bottom row.
  ASSERT_EQ(draws_of(a.mm_hori_png).size(), 1U);
  // A door to the east sits 20 pixels right and 3 down from its cell's corner, 959 + 20 and 83 +
  // 3. A door to the south swaps the two offsets, giving (962, 103).
  EXPECT_EQ(draws_of(a.mm_hori_png)[0].dest.x, 979);
  EXPECT_EQ(draws_of(a.mm_hori_png)[0].dest.y, 86);
  ASSERT_EQ(draws_of(a.mm_vert_png).size(), 1U);
  EXPECT_EQ(draws_of(a.mm_vert_png)[0].dest.x, 962);
  EXPECT_EQ(draws_of(a.mm_vert_png)[0].dest.y, 103);
  ASSERT_EQ(draws_of(a.mm_up_png).size(), 1U);
  EXPECT_EQ(draws_of(a.mm_up_png)[0].dest.y, 105);
  ASSERT_EQ(draws_of(a.mm_down_png).size(), 1U);
  EXPECT_EQ(draws_of(a.mm_down_png)[0].dest.x, 981);
  ASSERT_EQ(draws_of(a.mm_you_png).size(), 1U);
  // draws_of returns a temporary vector, so the call is copied out of it; a reference to the
  // element would dangle.
  const DrawCall you = draws_of(a.mm_you_png)[0];
  EXPECT_FLOAT_EQ(you.rotation, 180.0F);
  EXPECT_FLOAT_EQ(you.x, 979);
  EXPECT_FLOAT_EQ(you.y, 103);
  ASSERT_NE(text("Floor 2"), nullptr);
  EXPECT_EQ(text("Floor 2")->dest.x, 940);
  EXPECT_EQ(text("Floor 2")->dest.y, 40);
  // The backdrop sits 29 px up and left of the centre.
  EXPECT_EQ(draws_of(a.mm_back_png).at(0).dest, (platform::Rect{930, 54, 78, 78}));
}

// The mark turns about its top left corner, so a quarter turn clockwise alone would swing it out
// to the left of its cell; moving it 20 pixels right brings it back. A half turn needs 20 both
// ways, and 270 degrees only 20 down. Wall 0 has to look like wall 1.
TEST_F(MinimapTest, CrewMarkTurnsAboutItsCornerAndStaysInItsCell) {
  corner_floor();
  struct Case {
    int wall, degrees, dx, dy;
  };
  for (const Case c : {Case{1, 0, 0, 0}, Case{2, 90, 20, 0}, Case{3, 180, 20, 20}, Case{4, 270, 0, 20}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(c.wall);
    clear_record();
    member(game.crew.player_crew[1]).view_wall = c.wall;
    hud::draw_minimap(game, 1);
    ASSERT_EQ(draws_of(a.mm_you_png).size(), 1U);
    const DrawCall you = draws_of(a.mm_you_png)[0];
    EXPECT_FLOAT_EQ(you.rotation, static_cast<float>(c.degrees));
    EXPECT_FLOAT_EQ(you.x, static_cast<float>(959 + c.dx));
    EXPECT_FLOAT_EQ(you.y, static_cast<float>(83 + c.dy));
  }
}

class TwoPlayerMinimapTest : public MinimapTest {
 protected:
  TwoPlayerMinimapTest() : MinimapTest(2) {}
};

// Player 2's centre is 288 pixels below player 1's, not the 284 of a view's height, so it cannot
// be had by adding the band's top. The backdrops start at 16 and 304.
TEST_F(TwoPlayerMinimapTest, EachViewHasItsOwnMinimapCentre) {
  for (const auto& [player, cy] : {std::pair{1, 45}, {2, 333}}) {
    SCOPED_TRACE(player);
    clear_record();
    hud::draw_view_hud(game, player);
    ASSERT_EQ(draws_of(a.mm_back_png).size(), 1U);
    EXPECT_EQ(draws_of(a.mm_back_png)[0].dest.y, cy - 29);
    EXPECT_EQ(draws_of(a.mm_back_png)[0].dest.x, 930);
  }
}

// Paintings on floor 1 count as delivered and those at cell (0, 0) as carried, so the order is
// walked past both. In the third case painting 5 is carried, 4 and 3 are on floor 1, and painting
// 2 in room 503 gives floor 5.
TEST_F(MinimapTest, F1NamesTheFloorOfTheFirstWaitingPaintingInTheOrder) {
  const auto [x3, y3] = cell_of(305);
  const auto [x5, y5] = cell_of(503);
  const auto [x1, y1] = cell_of(104);
  const std::string top = "All paintings are on the top floor! Now just get them to the purple room!";
  struct Case {
    // Table counts from 1, so the first entry in the braces is number 1.
    Table<int, 5> order;
    Table<std::pair<int, int>, 5> rooms;  // painting n lies at rooms[n]
    std::string message;
  };
  const Case cases[] = {
      {{2, 1, 3, 4, 5}, {{x3, y3}, {x5, y5}, {x1, y1}, {x1, y1}, {}}, "There is a painting on floor 5"},
      {{1, 2, 3, 4, 5}, {{x3, y3}, {x5, y5}, {x1, y1}, {x1, y1}, {}}, "There is a painting on floor 3"},
      {{5, 4, 3, 2, 1}, {{x3, y3}, {x5, y5}, {x1, y1}, {x1, y1}, {}}, "There is a painting on floor 5"},
      // All on floor 1 but one carried (room cell 0, 0).
      {{1, 2, 3, 4, 5}, {{x1, y1}, {x1, y1}, {}, {x1, y1}, {x1, y1}}, top},
      // An order entry outside 1..5 is passed over.
      {{0, 9, 3, 4, 5}, {{x5, y5}, {x5, y5}, {x1, y1}, {x3, y3}, {x1, y1}}, "There is a painting on floor 3"},
  };
  // 112 is the key code of F1. No input_update runs in this case, so the hint has to see the held
  // key without one.
  hg.backend.keys_held = {112};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    clear_record();
    game.world.painting_order = c.order;
    for (int n = 1; n <= 5; ++n) {
      game.world.painting_table[n].room_x = c.rooms[n].first;
      game.world.painting_table[n].room_y = c.rooms[n].second;
    }
    hud::draw_f1_hint(game);
    ASSERT_EQ(texts().size(), 1U);
    EXPECT_EQ(texts()[0].text, c.message);
    EXPECT_EQ(texts()[0].dest.x, 60);
    EXPECT_EQ(texts()[0].dest.y, 200);
    EXPECT_EQ(texts()[0].color, Rgb{});
  }
  hg.backend.keys_held.clear();
  clear_record();
  hud::draw_f1_hint(game);
  EXPECT_TRUE(texts().empty());
}

// The flag is raised beforehand so that its clearing by draw_dead_view can be seen.
TEST_F(HudTest, DeadViewOfOnePlayerIsStaticUnderTheTopBar) {
  game.ambient.enemy_in_view[1] = 1;
  hud::draw_dead_view(game, 1);
  EXPECT_EQ(game.ambient.enemy_in_view[1], 0);
  const auto specks = draws_of(a.piste_png);
  ASSERT_EQ(specks.size(), 1000U);
  for (const DrawCall& s : specks) {
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.y, 336);
    EXPECT_EQ(s.clip, (platform::Rect{0, 0, 1024, 768}));
  }
  ASSERT_EQ(draws_of(a.topbar_png).size(), 1U);
  // Blend, alpha and rotation are checked because settings left over from an earlier draw would
  // show in the bar.
  const DrawCall bar = draws_of(a.topbar_png)[0];
  EXPECT_EQ(bar.dest, (platform::Rect{0, 0, 1024, 38}));
  EXPECT_EQ(bar.blend, Blend::Mask);
  EXPECT_FLOAT_EQ(bar.alpha, 1.0F);
  EXPECT_FLOAT_EQ(bar.rotation, 0.0F);
  EXPECT_TRUE(draws_of(a.splitter_png).empty());
  EXPECT_TRUE(draws_of(a.indicator_png).empty());
  EXPECT_TRUE(draws_of(a.mm_back_png).empty());
}

// Player 2's origin lies 38 pixels above its band, so a speck at y 38 lands on row 284, the band's
// first, and the clip cuts off whatever falls higher.
TEST_F(TwoPlayerHudTest, DeadViewStaysInItsBandWhileTheOtherViewGoesOn) {
  struct Case {
    int player, origin_y, band_top;
  };
  for (const Case c : {Case{1, 0, 0}, Case{2, 246, 284}}) {
    SCOPED_TRACE(c.player);
    clear_record();
    game.ambient.enemy_in_view = {1, 1};
    hud::draw_dead_view(game, c.player);
    EXPECT_EQ(game.ambient.enemy_in_view[c.player], 0);
    // 3 - player swaps 1 and 2. The other view's flag must survive, since that view is still being
    // played.
    EXPECT_EQ(game.ambient.enemy_in_view[3 - c.player], 1);
    const auto specks = draws_of(a.piste_png);
    ASSERT_EQ(specks.size(), 1000U);
    EXPECT_EQ(specks[0].origin_y, c.origin_y);
    EXPECT_EQ(specks[0].clip, (platform::Rect{0, c.band_top, 1024, 284}));
    ASSERT_EQ(draws_of(a.splitter_png).size(), 1U);
    EXPECT_EQ(draws_of(a.splitter_png)[0].dest.y, 279);  // on the line 284 either way
    // The clip leaves each view five of the splitter's ten rows, 279 to 283 for player 1 and 284
    // to 288 for player 2.
    EXPECT_EQ(draws_of(a.splitter_png)[0].clip, (platform::Rect{0, c.band_top, 1024, 284}));
    EXPECT_TRUE(draws_of(a.topbar_png).empty());
  }
  // Player 1 dead, player 2 alive: only player 2's view gets its HUD.
  game.crew.player_crew = {1, 2};
  member(1).dead = 1;
  clear_record();
  hud::draw_view_hud(game, 1);
  EXPECT_TRUE(hg.backend.drawing.empty());
  hud::draw_view_hud(game, 2);
  EXPECT_EQ(draws_of(a.indicator_png).size(), 1U);
  EXPECT_EQ(draws_of(a.mm_back_png).size(), 1U);
}

}  // namespace
}  // namespace vmtest
