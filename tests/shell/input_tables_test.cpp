// Polled key and mouse tables.
#include <gtest/gtest.h>

#include "shell/input.h"
#include "support/headless_game.h"

using namespace vaultmire::shell;

namespace {

class InputTables : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;

  // Polls once with `keys` held and returns whether `code` was hit.
  int poll(std::set<int> keys, int code) {
    hg.backend.keys_held = std::move(keys);
    input_update(game);
    return key_hit(game, code);
  }
};

TEST_F(InputTables, AHeldKeyHitsOnceAndAgainOnlyAfterRelease) {
  EXPECT_EQ(poll({}, 65), 0);
  EXPECT_EQ(poll({65}, 65), 1);
  EXPECT_EQ(key_hit(game, 65), 1);  // asking twice consumes nothing
  EXPECT_EQ(poll({65}, 65), 0);
  EXPECT_EQ(poll({65}, 65), 0);
  EXPECT_EQ(poll({}, 65), 0);
  EXPECT_EQ(poll({65}, 65), 1);
}

TEST_F(InputTables, AKeyHeldAtStartHitsOnlyAfterRelease) {
  EXPECT_EQ(poll({27}, 27), 0);
  EXPECT_EQ(poll({27}, 27), 0);
  EXPECT_EQ(poll({}, 27), 0);
  EXPECT_EQ(poll({27}, 27), 1);
}

TEST_F(InputTables, FlushDropsTheHitAndKeepsTheKeyUnarmed) {
  poll({}, 13);
  ASSERT_EQ(poll({13}, 13), 1);
  input_flush(game);
  EXPECT_EQ(key_hit(game, 13), 0);
  EXPECT_EQ(poll({13}, 13), 0);
  EXPECT_EQ(poll({}, 13), 0);
  EXPECT_EQ(poll({13}, 13), 1);
}

TEST_F(InputTables, MouseButtonsFollowTheSameRules) {
  input_update(game);
  hg.backend.buttons_held[1] = true;
  input_update(game);
  EXPECT_EQ(mouse_hit(game, 1), 1);
  EXPECT_EQ(mouse_hit(game, 2), 0);
  input_update(game);
  EXPECT_EQ(mouse_hit(game, 1), 0);
  EXPECT_EQ(mouse_hit(game, 0), 0);
  EXPECT_EQ(mouse_hit(game, 3), 0);
  EXPECT_EQ(key_hit(game, 0), 0);
  EXPECT_EQ(key_hit(game, 251), 0);
  EXPECT_EQ(key_hit(game, -1), 0);
}

TEST(RectsOverlap, EdgesCountAsOverlapping) {
  struct Case {
    int x2, y2, expected;
  };
  const Case cases[] = {
      {255, 241, 1}, {254, 241, 0}, {255, 240, 0}, {768, 290, 1}, {769, 290, 0}, {768, 291, 0}, {500, 260, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rects_overlap(256, 242, 512, 48, c.x2, c.y2, 1, 1), c.expected) << c.x2 << "," << c.y2;
  }
}

TEST_F(InputTables, GlobalActionsWhileAGameRuns) {
  poll({}, 27);
  hg.backend.keys_held = {27, 112};
  input_update(game);
  refresh_action_table(game);
  EXPECT_EQ(game.input.action_table[0][kEscapeHit], 1);
  EXPECT_EQ(game.input.action_table[0][kF1Held], 1);
  input_update(game);
  refresh_action_table(game);
  EXPECT_EQ(game.input.action_table[0][kEscapeHit], 0);  // held Escape does not repeat
  EXPECT_EQ(game.input.action_table[0][kF1Held], 1);
}

}  // namespace
