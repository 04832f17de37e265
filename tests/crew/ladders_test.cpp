// Ladders: the strict screen window of "Use ladder", the approach, the climb
// of 94 frames with the room change in the 47th, its stamina cost, and no
// input while on a ladder.
#include "crew/crew_fixture.h"
#include "shell/frame_loop.h"

using namespace vaultmire::shell;

namespace {

using LadderUse = vmtest::CrewTest;

TEST_F(LadderUse, UseLadderNeedsTheLadderStrictlyBetweenScreenX224And800) {
  struct Case {
    int x, y, ladder_screen_x, approach;
  };
  // Room 104 (2, 19) has its ladder at 800, room 103 (3, 19) none.
  const Case cases[] = {{2, 19, 224, 0}, {2, 19, 225, 1}, {2, 19, 500, 1},
                        {2, 19, 799, 1}, {2, 19, 800, 0}, {3, 19, 512, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ladder_screen_x);
    put(1, c.x, c.y);
    member(1).ladder_approach = 0;
    member(1).view_position = 800 - c.ladder_screen_x;
    press(1, kUseLadder);
    vaultmire::crew::update_players(game);
    for (auto& row : game.input.action_table) row.fill(0);
    EXPECT_EQ(member(1).ladder_approach, c.approach);
  }
}

TEST_F(LadderUse, AClimbLasts94FramesAndChangesRoomInThe47th) {
  struct Case {
    int x, y, climb, target_id;
  };
  const Case cases[] = {{2, 19, 1, 205}, {6, 18, 2, 104}};  // down from 104, up from 205
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target_id);
    put(1, c.x, c.y);
    auto& m = member(1);
    m.stamina = 5000;
    m.view_position = 800 - 512;
    m.ladder_approach = 2;
    const std::size_t sounds_before = hg.backend.sounds.size();
    step();
    EXPECT_EQ(played(sounds_before), std::vector<int>{game.assets.ladder_wav});
    EXPECT_EQ(m.climb, c.climb);
    EXPECT_EQ(m.climb_count, c.climb == 1 ? 46 : -46);
    EXPECT_EQ(m.stamina, 5000 - 500 + 4);  // a climb start does not stop the rest
    int frame = 1;
    while (room_id(1) != c.target_id && frame < 200) {
      step();
      ++frame;
    }
    EXPECT_EQ(frame, 47);
    EXPECT_EQ(m.climb_count, 0);
    EXPECT_EQ(m.scare_timer, 204);
    while (m.climb != 0 && frame < 200) {
      step();
      ++frame;
    }
    EXPECT_EQ(frame, 94);
    EXPECT_EQ(m.climb_count, 0);
    EXPECT_EQ(m.climb_target_x, 0);
    EXPECT_EQ(m.climb_target_y, 0);
    EXPECT_EQ(m.view_position, 800 - 512);  // on the other end's ladder
  }
}

// Whole frames with the real keys: Enter starts the approach, and while the
// member turns to the ladder and climbs, no key of the player has any effect.
TEST_F(LadderUse, NoInputDuringApproachOrClimb) {
  put(1, 2, 19);  // room 104, ladder at 800
  auto& m = member(1);
  m.view_position = 800 - 512 + 40;
  const int aim_x = m.aim_x;
  auto& keys = hg.backend.keys_held;
  run_frame(game);  // every key seen up
  keys = {13};      // Enter
  run_frame(game);
  EXPECT_EQ(m.ladder_approach, 1);
  int frames = 0;
  for (; frames < 200 && (m.ladder_approach != 0 || m.climb != 0); ++frames) {
    // Left, Shoot, Action and Change char, pressed afresh every other frame.
    keys = frames % 2 == 0 ? std::set<int>{37, 163, 161, 189} : std::set<int>{};
    run_frame(game);
  }
  EXPECT_EQ(frames, 4 + 94);  // the rest of 40 pixels at 8 a frame, then the climb
  EXPECT_EQ(room_id(1), 205);
  EXPECT_EQ(m.aim_x, aim_x);
  EXPECT_EQ(m.ammo, 50);
  EXPECT_EQ(game.crew.player_crew[1], 1);
  EXPECT_EQ(m.view_position, 800 - 512);

  keys = {37};
  run_frame(game);
  EXPECT_EQ(m.aim_x, aim_x - 10);  // off the ladder the keys work again
}

}  // namespace
