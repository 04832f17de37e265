// Crosshair speed by stamina, crosshair bounds, view turning with the ring
// wrap, and the wall the view faces.
#include "crew/crew_fixture.h"
#include "crew/movement.h"

using namespace vaultmire::shell;
using vaultmire::crew::update_view_wall;

namespace {

using Movement = vmtest::CrewTest;

TEST_F(Movement, SpeedStepsDownWithStaminaAtExactPercentages) {
  // The steps differ in which side owns the exact percentage. At exactly 30 % (2250) the speed is
  // still 10, but at exactly 8 % (600) and 2 % (150) it has already dropped to 4 and 2.
  struct Case {
    int stamina, speed;
  };
  // Of 7500: 30 % is 2250, 8 % is 600, 2 % is 150.
  const Case cases[] = {{7500, 10}, {2250, 10}, {2249, 6}, {601, 6}, {600, 4}, {151, 4}, {150, 2}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamina);
    member(1).stamina = c.stamina;
    member(1).aim_x = 500;
    press(1, kRight);
    step();
    EXPECT_EQ(member(1).aim_x, 500 + c.speed);
  }
}

TEST_F(Movement, CrosshairStaysInItsBoundsAndTurnsTheViewAtTheSides) {
  struct Case {
    const char* what;
    int aim_x, aim_y, view, stamina;
    std::vector<int> actions;
    int want_aim_x, want_aim_y, want_view;
  };
  // A side bound clamps the crosshair and turns the view by the whole step: from 5, a step of 10
  // stops at 0 and takes the view from 100 to 90. The ring is 3960 long, so -510 - 10 becomes
  // 3440. Left is handled before Right, which then moves the crosshair off the bound without
  // turning the view back.
  const Case cases[] = {
      {"left past the ring start wraps", 0, 140, -510, 7500, {kLeft}, 0, 140, 3440},
      {"right past the ring end wraps (speed 6)", 993, 140, 3448, 2000, {kRight}, 993, 140, -506},
      {"left reaching the bound mid-step turns by a full step", 5, 140, 100, 7500, {kLeft}, 0, 140, 90},
      {"right at the bound", 990, 140, 100, 7500, {kRight}, 993, 140, 110},
      {"left and right together cancel", 500, 140, 100, 7500, {kLeft, kRight}, 500, 140, 100},
      {"left and right at the left bound: turned, then back", 0, 140, 100, 7500, {kLeft, kRight}, 10, 140, 90},
      {"up stops at the top", 500, 40, 100, 7500, {kUp}, 500, 38, 100},
      {"down stops at the bottom", 500, 290, 100, 7500, {kDown}, 500, 291, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& m = member(1);
    m.aim_x = c.aim_x;
    m.aim_y = c.aim_y;
    m.view_position = c.view;
    // Set afresh for each case, since moving costs stamina and stamina decides the step.
    m.stamina = c.stamina;
    for (int a : c.actions) press(1, a);
    step();
    EXPECT_EQ(m.aim_x, c.want_aim_x);
    EXPECT_EQ(m.aim_y, c.want_aim_y);
    EXPECT_EQ(m.view_position, c.want_view);
  }
}

TEST_F(Movement, PushingAgainstABoundStillCountsAsMoving) {
  auto& m = member(1);
  m.aim_y = 38;
  press(1, kUp);
  step();
  EXPECT_EQ(m.stamina, 7500 - 3);  // moved: no rest
}

TEST_F(Movement, ViewWallIsTheWallAtTheViewCentre) {
  struct Case {
    int view, wall;
  };
  // The centre is view + 512; at exactly 0 the wall stays what it was (here 3).
  const Case cases[] = {{-512, 3}, {-511, 1}, {478, 1}, {479, 2}, {1468, 2}, {1469, 3},
                        {2458, 3}, {2459, 4}, {3448, 4}, {3449, 1}, {-513, 4}};
  for (const Case& c : cases) {
    vaultmire::crew::CrewMember m;
    // Each wall covers 990 of the ring, so centres 1 to 990 face wall 1 and 991 to 1980 wall 2;
    // 3961 wraps to wall 1 and -1 to wall 4. Wall 3 is not next to the seam, so a kept value
    // cannot be mistaken for a computed 4 or 1.
    m.view_wall = 3;
    m.view_position = c.view;
    update_view_wall(m);
    EXPECT_EQ(m.view_wall, c.wall) << "view " << c.view;
  }
}

}  // namespace
