// The Action key on paintings: picking up the lowest-numbered one under the
// crosshair, no swap while carrying, putting down on the aimed panel (off
// the ring near the seam too), and the delivery that wins the game.
#include "crew/crew_fixture.h"

using namespace vaultmire::shell;
using vaultmire::world::Painting;

namespace {

class Paintings : public vmtest::CrewTest {
 protected:
  // Member 1 in room 103 (3, 19), whose panels 0..2 and 4..8 hold no exit.
  Paintings() { put(1, 3, 19); }

  Painting& painting(int i) { return game.world.painting_table[i]; }
  void action_at(int x) {
    aim(1, x);
    press(1, kAction);
    step();
  }
};

TEST_F(Paintings, PicksUpTheLowestNumberedPaintingUnderTheCrosshair) {
  painting(4) = {3, 19, 247};
  painting(2) = {3, 19, 247};
  painting(1) = {3, 20, 247};  // same place, another room
  action_at(250);
  EXPECT_EQ(member(1).carried_painting, 2);
  EXPECT_EQ(painting(2), (Painting{0, 0, 0}));
  EXPECT_EQ(painting(4), (Painting{3, 19, 247}));
  EXPECT_EQ(played(), std::vector<int>{game.assets.pickup_wav});
}

TEST_F(Paintings, APaintingIsUnderTheCrosshairOnItsInclusiveEdgesAndRingCopies) {
  struct Case {
    int ring_position, aimed_x;
    bool taken;
  };
  const Case cases[] = {{247, 247 - 83, true},  {247, 247 + 83, true}, {247, 247 - 84, false},
                        {247, 247 + 84, false}, {3877, -60, true},     {82, 4000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ring_position << " at " << c.aimed_x);
    member(1).carried_painting = 0;
    painting(1) = {3, 19, c.ring_position};
    action_at(c.aimed_x);
    EXPECT_EQ(member(1).carried_painting, c.taken ? 1 : 0);
  }
}

TEST_F(Paintings, WhileCarryingTheKeyOnAnotherPaintingDoesNothing) {
  member(1).carried_painting = 2;
  painting(4) = {3, 19, 247};
  action_at(250);
  EXPECT_EQ(member(1).carried_painting, 2);
  EXPECT_EQ(painting(4), (Painting{3, 19, 247}));
  EXPECT_EQ(painting(2), Painting{});
  EXPECT_TRUE(played().empty());
}

TEST_F(Paintings, PutsDownOnTheAimedPanelAsAimedNearTheSeam) {
  struct Case {
    int aimed_x, ring_position;
  };
  const Case cases[] = {{1000, 990 + 82}, {-165, -83}, {-1, -83}, {0, 82}, {4400, 4372}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aimed_x);
    painting(3) = {};
    member(1).carried_painting = 3;
    action_at(c.aimed_x);
    EXPECT_EQ(member(1).carried_painting, 0);
    EXPECT_EQ(painting(3), (Painting{3, 19, c.ring_position}));
  }
  EXPECT_EQ(plays_of(game.assets.pickup_wav), 5);
  EXPECT_EQ(plays_of(game.assets.success_wav), 0);
}

TEST_F(Paintings, NoPaintingGoesDownOnASlimedPanel) {
  game.world.slime_table.at(3, 19).slimed[6] = 1;
  member(1).carried_painting = 3;
  action_at(1000);
  EXPECT_EQ(member(1).carried_painting, 3);
  EXPECT_EQ(painting(3), Painting{});
}

TEST_F(Paintings, TheFifthPaintingInThePurpleRoomWinsInTheSameFrameEvenWithNobodyAlive) {
  put(1, 3, 21);
  for (int i = 1; i <= 4; ++i) painting(i) = {3, 21, 82 + 165 * (i - 1)};
  member(1).carried_painting = 5;
  aim(1, 2000);
  press(1, kAction);
  vaultmire::crew::update_players(game);
  EXPECT_EQ(played(), (std::vector<int>{game.assets.pickup_wav, game.assets.success_wav}));
  // Suppose the whole crew were lost in this frame as well.
  for (int n = 1; n <= 4; ++n) member(n).dead = 1;
  vaultmire::hostiles::update_records(game);
  vaultmire::crew::crew_pass(game);
  EXPECT_EQ(game.game_state, 3);
  EXPECT_EQ(game.end.end_reason, 3);
}

}  // namespace
