// Stamina spent and regained within a member's update, and the supply rules
// of the crew pass: rest for members nobody controls, nothing for the dead,
// a full magazine in the ammo room.
#include "crew/crew_fixture.h"

using namespace vaultmire::shell;
namespace world = vaultmire::world;

namespace {

using Stamina = vmtest::CrewTest;

TEST_F(Stamina, CostsComeFirstThenTheRestForAMemberThatDidNothing) {
  struct Case {
    const char* what;
    int stamina;
    std::vector<int> actions;
    int want;
  };
  const Case cases[] = {
      {"moving", 7000, {kRight}, 6997},
      {"firing", 7000, {kShoot}, 6965},
      {"moving and firing", 7000, {kLeft, kShoot}, 6962},
      {"moving and firing on 30 goes to 0 with no rest", 30, {kLeft, kShoot}, 0},
      {"resting", 7000, {}, 7004},
      {"resting up to the maximum", 7498, {}, 7500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(1, 3, 19);
    aim(1, 1000);
    member(1).stamina = c.stamina;
    for (int a : c.actions) press(1, a);
    step();
    EXPECT_EQ(member(1).stamina, c.want);
  }
}

TEST_F(Stamina, TheCrewPassRestsTheOthersAndEmptiesTheDead) {
  member(2).stamina = 7000;
  member(3).stamina = 7499;
  member(4).stamina = 500;
  member(4).ammo = 20;
  member(4).dead = 1;
  member(1).stamina = 7000;
  vaultmire::crew::crew_pass(game);
  EXPECT_EQ(member(1).stamina, 7000);  // controlled: rests only in its own update
  EXPECT_EQ(member(2).stamina, 7004);
  EXPECT_EQ(member(3).stamina, 7500);
  EXPECT_EQ(member(4).stamina, 0);
  EXPECT_EQ(member(4).ammo, 0);
}

TEST_F(Stamina, EnteringTheAmmoRoomRefillsInTheSameFrameAndTheRefillIsKept) {
  put(1, 23, 17);  // room 515, whose south exit leads to 555
  auto& m = member(1);
  m.ammo = 0;
  aim(1, world::exit_ring_position(game.world.map, 23, 17, world::kSouth).value() + 82);
  press(1, kAction);
  step();
  ASSERT_EQ(room_id(1), 555);
  EXPECT_EQ(m.ammo, 50);

  aim(1, world::exit_ring_position(game.world.map, 23, 18, world::kNorth).value() + 82);
  press(1, kAction);
  step();
  ASSERT_EQ(room_id(1), 515);
  EXPECT_EQ(m.ammo, 50);
  press(1, kShoot);
  step();
  EXPECT_EQ(m.ammo, 49);
}

}  // namespace
