// The Action key on exits: the inclusive panel test, the copies of the west
// and south exits a ring length away, the room entry, slime that hides an
// exit, and what a door costs.
#include "crew/crew_fixture.h"

using namespace vaultmire::shell;

namespace {

class Doors : public vmtest::CrewTest {
 protected:
  // Member 1 in room 103 (3, 19): exits west at 495, north at 1485, east at
  // 2475 and south at 3300, to rooms 104, 106, 105 and 102.
  Doors() { put(1, 3, 19); }

  void aim_at(int x) { aim(1, x); }
};

TEST_F(Doors, ExitPanelsOpenOnTheirInclusiveEdgesAndWestSouthCopies) {
  struct Case {
    int aimed_x, room_after;  // 103 = the door was not passed
  };
  const Case cases[] = {
      {494, 104},  {660, 104},  {493, 103},  {661, 103},   // west 495..659
      {1484, 106}, {1650, 106}, {1483, 103}, {1651, 103},  // north
      {2474, 105}, {2640, 105}, {2473, 103}, {2641, 103},  // east
      {3299, 102}, {3465, 102}, {3298, 103}, {3466, 103},  // south
      {4456, 104},                                         // the west exit one ring on
      {-496, 102},                                         // the south exit one ring back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aimed_x);
    put(1, 3, 19);
    aim_at(c.aimed_x);
    press(1, kAction);
    step();
    EXPECT_EQ(room_id(1), c.room_after);
  }
}

TEST_F(Doors, ThroughADoorTheMemberFacesTheSameWayInTheNewRoom) {
  auto& m = member(1);
  m.stamina = 7000;
  m.scare_roll = 77;
  m.scare_timer = 40;
  m.scare_position = 900;
  m.scare_rise = 9;
  aim_at(3300);  // on the south exit
  press(1, kAction);
  step();
  EXPECT_EQ(room_id(1), 102);
  EXPECT_EQ(m.view_position, 3300 + 82 - 512);
  EXPECT_EQ(m.aim_x, 496);
  EXPECT_EQ(m.aim_y, 161);
  EXPECT_EQ(m.scare_roll, 0);
  EXPECT_EQ(m.scare_timer, 205 - 1);  // the crew pass of the frame counted it down
  EXPECT_EQ(m.scare_position, 0);
  EXPECT_EQ(m.scare_rise, 0);
  EXPECT_EQ(m.stamina, 7000 - 125);  // a door costs even without moving, and stops the rest
  EXPECT_EQ(m.view_wall, 4);
}

TEST_F(Doors, SlimeHidesAnExitUntilShotAwayInTheSameFrame) {
  auto& m = member(1);
  m.carried_painting = 2;  // would be put down if the painting rule ran
  auto& slime = game.world.slime_table.at(3, 19);
  slime.slimed[9] = 1;  // the north exit's panel, 1485..1649
  slime.amount[9] = 80;
  aim_at(1560);
  press(1, kAction);
  step();
  EXPECT_EQ(room_id(1), 103);
  EXPECT_EQ(m.carried_painting, 2);
  EXPECT_EQ(game.world.painting_table[2].room_x, 0);

  press(1, kShoot);  // the shot comes before the Action key
  press(1, kAction);
  step();
  EXPECT_EQ(room_id(1), 106);
  EXPECT_EQ(slime.slimed[9], 0);
  EXPECT_EQ(slime.amount[9], 80);
  EXPECT_EQ(m.carried_painting, 2);  // an exit panel takes no painting
}

}  // namespace
