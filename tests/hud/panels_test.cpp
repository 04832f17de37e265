// The HUD over the views and the lower bar's crew panels.
#include <gtest/gtest.h>

#include "hud/ambient.h"
#include "hud/panels.h"
#include "hud_fixture.h"

using namespace vaultmire;

namespace vmtest {
namespace {

// Sets crew, enemy and player values on a headless game, runs the view HUD or the lower bar once
// or frame by frame, and checks the recorded draw calls picture by picture. With one player there
// is a full-width top bar and four large panels; with two, each view is clipped to its own band
// and the panels shrink. For alarms, update_crew_alerts has to run before draw_lower_bar, because
// it sets the per-member state that the panels then show. Drawing settings such as rotation, scale
// and blending carry over between calls, so several cases check that they are put back.
TEST_F(HudTest, OnePlayerViewHasTheTopBarAndNoBackdropOrSplitter) {
  hud::draw_view_hud(game, 1);
  ASSERT_EQ(draws_of(a.topbar_png).size(), 1U);
  EXPECT_EQ(draws_of(a.topbar_png)[0].dest, (platform::Rect{0, 0, 1024, 38}));
  EXPECT_TRUE(draws_of(a.indback_png).empty());
  EXPECT_TRUE(draws_of(a.splitter_png).empty());
  ASSERT_EQ(draws_of(a.indicator_png).size(), 1U);
  EXPECT_EQ(draws_of(a.indicator_png)[0].dest, (platform::Rect{496, 4, 32, 32}));  // centred on (512, 20)
}

// Player 2's values are player 1's moved down by the band's height of 284, so the indicator's
// centre goes from 20 to 304. The indicator is 32 pixels high, which puts its top 16 above that
// centre. Both views draw the splitter at the same place, and only the clip decides which half
// appears.
TEST_F(TwoPlayerHudTest, EachViewHasItsBackdropIndicatorAndHalfOfTheSplitter) {
  struct Case {
    int player, band_top, indback_y, indicator_y;
  };
  for (const Case c : {Case{1, 0, 0, 20}, Case{2, 284, 284, 304}}) {
    SCOPED_TRACE(c.player);
    clear_record();
    hud::draw_view_hud(game, c.player);
    EXPECT_TRUE(draws_of(a.topbar_png).empty());
    ASSERT_EQ(draws_of(a.indback_png).size(), 1U);
    const DrawCall back = draws_of(a.indback_png)[0];
    // 480 plus half of 64 is 512, the same middle column the indicator is centred on.
    EXPECT_EQ(back.dest, (platform::Rect{480, c.indback_y, 64, 42}));
    EXPECT_EQ(back.blend, Blend::Alpha);
    EXPECT_FLOAT_EQ(back.alpha, 0.5F);
    ASSERT_EQ(draws_of(a.indicator_png).size(), 1U);
    EXPECT_EQ(draws_of(a.indicator_png)[0].dest.y, c.indicator_y - 16);
    EXPECT_EQ(draws_of(a.indicator_png)[0].blend, Blend::Mask);
    ASSERT_EQ(draws_of(a.splitter_png).size(), 1U);
    const DrawCall split = draws_of(a.splitter_png)[0];
    EXPECT_EQ(split.dest, (platform::Rect{0, 279, 1024, 10}));
    EXPECT_EQ(split.clip, (platform::Rect{0, c.band_top, 1024, 284}));
    EXPECT_EQ(split.blend, Blend::Mask);
    EXPECT_FLOAT_EQ(split.alpha, 1.0F);
  }
}

// Each wall adds a quarter turn, (wall - 1) * 90 degrees, so wall 3 gives 180.
TEST_F(HudTest, FacingIndicatorTurnsWithTheViewWall) {
  // A wall outside 1..4 faces like wall 1 rather than reading past a table.
  for (const auto& [wall, degrees] : {std::pair{1, 0}, {2, 90}, {3, 180}, {4, 270}, {0, 0}, {9, 0}}) {
    SCOPED_TRACE(wall);
    clear_record();
    member(game.crew.player_crew[1]).view_wall = wall;
    hud::draw_view_hud(game, 1);
    ASSERT_EQ(draws_of(a.indicator_png).size(), 1U);
    EXPECT_FLOAT_EQ(draws_of(a.indicator_png)[0].rotation, static_cast<float>(degrees));
    ASSERT_FALSE(draws_of(a.mm_back_png).empty());
    EXPECT_FLOAT_EQ(draws_of(a.mm_back_png)[0].rotation, 0.0F);  // put back after the indicator
  }
}

// Not even the top bar may come from here, because draw_dead_view draws its own for a dead member.
TEST_F(HudTest, DeadMemberGetsNoViewHud) {
  member(game.crew.player_crew[1]).dead = 1;
  hud::draw_view_hud(game, 1);
  EXPECT_TRUE(hg.backend.drawing.empty());
}

TEST_F(HudTest, DeadMemberPanelShowsTheDeadPictureAndWhereLastSeen) {
  auto& m = member(2);
  // The member's cell and death_room name different rooms, so the text tells which of them the
  // panel reads.
  put_in_room(2, 305);
  m.dead = 1;
  m.death_room = 412;
  m.ammo = 0;
  m.stamina = 0;
  hud::draw_lower_bar(game);
  const auto dead = draws_of(a.dead_png);
  ASSERT_EQ(dead.size(), 1U);
  EXPECT_EQ(dead[0].color, Rgb{});
  EXPECT_EQ(dead[0].dest, (platform::Rect{100, 600, 128, 128}));
  // This holds as long as no other member has the same face number; a shared one would be drawn in
  // the other panel.
  EXPECT_EQ(draws_of(a.face_img[m.face]).size(), 0U);
  ASSERT_NE(text("Last seen in: 412"), nullptr);
  EXPECT_EQ(text("Last seen in: 412")->dest.y, 630);
  EXPECT_EQ(text("Last seen in: 412")->color, (Rgb{100, 100, 100}));
  EXPECT_EQ(text("Room: 305"), nullptr);
  ASSERT_NE(text("Edward"), nullptr);
  EXPECT_EQ(text("Edward")->color, (Rgb{200, 200, 200}));
  int empty_gauges = 0;
  // Member 2's panel starts at (100, 600), and its two gauges sit 154 to the right and 78 and 114
  // down. An empty gauge is still drawn, with width 0, so both are counted instead of expected to
  // be absent.
  for (const DrawCall& g : draws_of(a.gauge_png)) {
    if (g.dest.x == 254 && (g.dest.y == 678 || g.dest.y == 714)) empty_gauges += g.dest.w == 0;
  }
  EXPECT_EQ(empty_gauges, 2);
}

TEST_F(HudTest, OnePlayerPanelsInTheirPlaces) {
  // Members fill the left column first and then the right one: 1 and 2 at x 100, 3 and 4 at x 600.
  const Table<std::pair<int, int>, 4> origin{{100, 400}, {100, 600}, {600, 400}, {600, 600}};
  hud::draw_lower_bar(game);
  // The bar reaches the bottom edge of the window, 322 + 446 = 768. at(0) makes the case fail with
  // an exception if nothing was drawn, where [0] would read past the end.
  EXPECT_EQ(draws_of(a.lowbar_png).at(0).dest, (platform::Rect{0, 322, 1024, 446}));
  EXPECT_TRUE(draws_of(a.lowbar2_png).empty());
  EXPECT_EQ(draws_of(a.faceborder_png).size(), 4U);
  EXPECT_EQ(texts().size(), 16U);  // name, room, two labels per member
  for (int c = 1; c <= 4; ++c) {
    SCOPED_TRACE(c);
    const auto [x, y] = origin[c];
    const auto& m = member(c);
    const auto face = draws_of(a.face_img[m.face]);
    ASSERT_EQ(face.size(), 1U);
    EXPECT_EQ(face[0].dest, (platform::Rect{x, y, 128, 128}));
    const auto& cell = game.world.map.at(m.room_x, m.room_y);
    // A face is tinted with the light of the member's room. The second index is dim + 1, so a room
    // with dim 0 uses entry 1 and one with dim 1 uses entry 2.
    const auto& light = game.colour_table[cell.colour_scheme][cell.dim + 1];
    EXPECT_EQ(face[0].color, (Rgb{light[0], light[1], light[2]}));
    ASSERT_NE(text(std::string(crew::kCrewNames[c])), nullptr);
    EXPECT_EQ(text(std::string(crew::kCrewNames[c]))->dest.x, x + 150);
  }
  ASSERT_NE(text("Room: 101"), nullptr);
  ASSERT_EQ(draws_of(a.selecta_png).size(), 1U);
  // The selection frame follows the member that player 1 controls and starts 20 pixels above and
  // left of that panel.
  const auto [sx, sy] = origin[game.crew.player_crew[1]];
  EXPECT_EQ(draws_of(a.selecta_png)[0].dest.x, sx - 20);
  EXPECT_EQ(draws_of(a.selecta_png)[0].dest.y, sy - 20);
  EXPECT_EQ(draws_of(a.selecta_png)[0].color, (Rgb{255, 200, 0}));
  EXPECT_TRUE(draws_of(a.chartab_png).empty());
}

TEST_F(TwoPlayerHudTest, TwoPlayerPanelsAreSmallWithATabPerPlayer) {
  // Members 1 and 4 differ in both column and row, so the two tabs check x and y alike.
  game.crew.player_crew[1] = 1;
  game.crew.player_crew[2] = 4;
  hud::draw_lower_bar(game);
  EXPECT_EQ(draws_of(a.lowbar2_png).at(0).dest, (platform::Rect{0, 568, 1024, 200}));
  EXPECT_TRUE(draws_of(a.lowbar_png).empty());
  EXPECT_TRUE(draws_of(a.faceborder_png).empty());
  EXPECT_EQ(text("Ammo: "), nullptr);
  EXPECT_EQ(text("Stamina: "), nullptr);
  const auto face = draws_of(a.face_img[member(3).face]);
  ASSERT_EQ(face.size(), 1U);
  // The small face is half the large one's size and sits 32 right and 4 down from the panel's
  // corner.
  EXPECT_EQ(face[0].dest, (platform::Rect{637, 590, 64, 64}));  // Joe at (605, 586)
  // text() returns the first match, which here has to be a panel of the upper row.
  EXPECT_EQ(text("Room: 101")->dest.y, 586 + 15);
  const auto tabs = draws_of(a.chartab_png);
  ASSERT_EQ(tabs.size(), 2U);
  // A tab starts 24 left of and 9 above its member's panel, and its colour tells the players
  // apart.
  EXPECT_EQ(tabs[0].dest.x, 105 - 24);
  EXPECT_EQ(tabs[0].dest.y, 586 - 9);
  EXPECT_EQ(tabs[0].color, (Rgb{255, 200, 0}));
  EXPECT_EQ(tabs[1].dest.x, 605 - 24);
  EXPECT_EQ(tabs[1].dest.y, 676 - 9);
  EXPECT_EQ(tabs[1].color, (Rgb{0, 200, 255}));
  EXPECT_TRUE(draws_of(a.selecta_png).empty());
  // Gauge slots and gauges sit higher in the small panel.
  bool slot_found = false;
  // One slot at the right place is enough. 255 is the panel's x of 105 plus 150.
  for (const DrawCall& s : draws_of(a.gaugeslot_png)) slot_found |= s.dest.x == 255 && s.dest.y == 586 + 54;
  EXPECT_TRUE(slot_found);
}

// The width is 124 times the fill, held between 0 and 124: 10 of 40 gives 31. The colour runs from
// red through yellow at half to green when full. Below half, red stays at 255 and green is 510
// times the fill, so 0.25 gives 127.5, cut to 127.
TEST_F(HudTest, GaugeWidthAndColourFollowTheFill) {
  struct Case {
    int ammo, max_ammo, width;
    Rgb colour;
  };
  const Case cases[] = {
      {50, 50, 124, {0, 255, 0}},
      {25, 50, 62, {255, 255, 0}},
      {0, 50, 0, {255, 0, 0}},
      {10, 40, 31, {255, 127, 0}},
      {70, 50, 124, {0, 255, 0}},  // more than the maximum shows a full gauge
      {-5, 50, 0, {255, 0, 0}},
      {10, 0, 0, {255, 0, 0}},     // no maximum: an empty gauge, no division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ammo << "/" << c.max_ammo);
    clear_record();
    member(1).ammo = c.ammo;
    member(1).max_ammo = c.max_ammo;
    hud::draw_lower_bar(game);
    const DrawCall* gauge = nullptr;
    // gauge will point into this vector, so it has to stay in a variable for as long as the
    // pointer is used.
    const auto gauges = draws_of(a.gauge_png);
    for (const DrawCall& g : gauges)
      if (g.x == 254 && g.y == 478) gauge = &g;
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->dest.w, c.width);
    EXPECT_EQ(gauge->dest.x, 254);
    EXPECT_EQ(gauge->color, c.colour);
    EXPECT_FLOAT_EQ(gauge->scale_y, 1.0F);
  }
  // Scale goes back to 1 after the gauges.
  EXPECT_FLOAT_EQ(draws_of(a.selecta_png).at(0).scale_x, 1.0F);
}

// Each member tries one odd value, and the bar must still be drawn for all four: a face of 0 falls
// back to the member's number, and a painting number past the last one is skipped.
TEST_F(HudTest, CarriedPaintingAndFacePicturesWithValuesOutOfRange) {
  member(3).carried_painting = 4;
  member(4).carried_painting = 9;  // no such painting: nothing drawn
  member(2).face = 0;              // no face in the record: its own number's
  member(1).face = 3;
  hud::draw_lower_bar(game);
  EXPECT_EQ(draws_of(a.face_img[2]).at(0).dest, (platform::Rect{100, 600, 128, 128}));
  // Members 1 and 3 both show face 3 now, hence two draws.
  EXPECT_EQ(draws_of(a.face_img[3]).size(), 2U);
  const auto small = draws_of(a.scary_img[4]);
  ASSERT_EQ(small.size(), 1U);
  EXPECT_FLOAT_EQ(small[0].scale_x, 0.25F);
  // Member 3's panel starts at (600, 400), so the picture, at a quarter of its size, sits 310
  // right and 27 down.
  EXPECT_FLOAT_EQ(small[0].x, 910);
  EXPECT_FLOAT_EQ(small[0].y, 427);
  for (int n : {1, 2, 3, 5}) EXPECT_TRUE(draws_of(a.scary_img[n]).empty());
  EXPECT_NE(text("Edward"), nullptr);
}

class AlertTest : public HudTest {
 protected:
  explicit AlertTest(int players = 1) : HudTest(players) {}
  // The alarm overlays of one lower bar, by the face they cover.
  std::vector<DrawCall> shaders() { return draws_of(a.shader_png); }
};

// enemy_near is set for whoever shares a cell with an enemy, controlled or not. other_alarm adds
// the condition that no active player controls that member, which is why the same enemy with
// member 1 gives 0 when player 1 controls member 1 and 1 when player 1 controls member 2.
TEST_F(HudTest, OtherAlarmOnlyForMembersNoPlayerControls) {
  struct Case {
    int players, p1, p2, enemy_with, other_alarm;
  };
  const Case cases[] = {
      {1, 1, 0, 1, 0},  // player 1's own member
      {1, 1, 0, 3, 1},  // any of the other three with one player
      {1, 2, 0, 1, 1},
      {2, 1, 3, 3, 0},  // player 2's member with two players
      {2, 1, 3, 4, 1},
      {2, 1, 3, 0, 0},  // nobody shares a room with the enemy
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.players << " players, enemy with " << c.enemy_with);
    game.players = c.players;
    game.crew.player_crew = {c.p1, c.p2};
    // Members stand side by side at x 3 to 6 in row 5, so no two share a cell and an enemy can
    // meet only one of them.
    for (int m = 1; m <= 4; ++m) put(m, 2 + m, 5);
    game.enemies = {};
    // With enemy_with 0 the enemy goes to (2, 9), where nobody stands.
    put_enemy(17, 2 + c.enemy_with, c.enemy_with == 0 ? 9 : 5);
    hud::update_crew_alerts(game);
    EXPECT_EQ(game.ambient.other_alarm, c.other_alarm);
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(member(m).enemy_near, m == c.enemy_with ? 1 : 0) << m;
  }
}

// (0, 0) means no room at all, so an enemy and a member who both have it must not count as sharing
// one.
TEST_F(HudTest, EnemiesOutsideTheBuildingAreInNobodysRoom) {
  put(3, 0, 0);  // a member with no room cell
  hud::update_crew_alerts(game);
  EXPECT_EQ(member(3).enemy_near, 0);
  EXPECT_EQ(game.ambient.other_alarm, 0);
}

TEST_F(AlertTest, PanelPulsesForEveryMemberWithAnEnemyAndStopsAtOnce) {
  // Member 1 is controlled, 2 dead, 3 uncontrolled; all share rooms with enemies.
  put(1, 5, 5);
  put(2, 6, 5);
  member(2).dead = 1;
  put(3, 7, 5);
  put(4, 8, 8);
  put_enemy(1, 5, 5);
  put_enemy(2, 6, 5);
  put_enemy(3, 7, 5);
  std::vector<float> alphas;
  // A full pulse takes 40 frames, up to level 20 and back to 0; the 41st shows it starting again.
  for (int frame = 0; frame < 41; ++frame) {
    clear_record();
    hud::update_crew_alerts(game);
    hud::draw_lower_bar(game);
    const auto s = shaders();
    // Overlays come in member order, 1, 2 and 3. Member 4 stands alone and gets none. The
    // assertion also guards the indexing below.
    ASSERT_EQ(s.size(), 3U);
    EXPECT_EQ(s[0].dest, (platform::Rect{100, 400, 128, 128}));
    EXPECT_EQ(s[1].color, Rgb{});  // in the dead picture's white
    EXPECT_EQ(s[2].color, draws_of(a.face_img[member(3).face]).at(0).color);
    EXPECT_EQ(s[0].blend, Blend::Alpha);
    alphas.push_back(s[0].alpha);
  }
  // Alpha is 0.10 plus 0.03 per level, so level 1 gives 0.13 and level 20 gives 0.70. The level
  // moves before it is drawn, which is why the first frame already shows 1.
  EXPECT_NEAR(alphas[0], 0.13F, 1e-5);   // level 1
  EXPECT_NEAR(alphas[19], 0.70F, 1e-5);  // level 20, turns
  EXPECT_NEAR(alphas[20], 0.67F, 1e-5);
  EXPECT_NEAR(alphas[39], 0.10F, 1e-5);  // level 0, turns
  EXPECT_NEAR(alphas[40], 0.13F, 1e-5);
  // The enemy leaves: no overlay at once, the pulse keeps where it was.
  put_enemy(1, 0, 0);
  clear_record();
  hud::update_crew_alerts(game);
  hud::draw_lower_bar(game);
  // Members 2 and 3 still have their enemies, so only member 1's overlay goes. Its level stays at
  // the 1 reached in the last frame.
  EXPECT_EQ(shaders().size(), 2U);
  EXPECT_EQ(member(1).alarm_level, 1);
  EXPECT_EQ(member(1).alarm_blink, 0);
  // The member after it is drawn in masked blending again.
  EXPECT_EQ(draws_of(a.faceborder_png).at(0).blend, Blend::Mask);
  EXPECT_FLOAT_EQ(draws_of(a.faceborder_png).at(0).alpha, 1.0F);
}

}  // namespace
}  // namespace vmtest
