// The effect and death lists: a blast lives 8 frames after its own, a dying
// enemy 15; removing one record leaves the others in order; a new game
// empties both.
#include <gtest/gtest.h>

#include "hostiles/records.h"
#include "shell/game.h"
#include "support/headless_game.h"
#include "world/new_game.h"
#include "world/world_map.h"

using namespace vaultmire::hostiles;

namespace {

// Adds records by hand and ages them with update_records, which moves each one a step and drops
// those past their end. An effect counts its life down and goes after 0, while a death counts its
// frame up and goes after 19. Both lists belong to the game, which is why a new game has to empty
// them.
class Records : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  // Bound to the game inside hg, so hg must stay declared above it.
  vaultmire::Game& game = *hg.game;
};

TEST_F(Records, ABlastAgesEightFramesAndADeathFifteenAfterTheirOwn) {
  add_effect(game, {100, 150, 8, 5, 17});
  add_death(game, {200, 0, 4, 5, 17, 0.5F, 1, 2, 1});
  int effect_frames = 0, death_frames = 0;
  for (int f = 1; f <= 30; ++f) {
    update_records(game);
    effect_frames += game.records.effects.empty() ? 0 : 1;
    death_frames += game.records.deaths.empty() ? 0 : 1;
  }
  EXPECT_EQ(effect_frames, 8);  // life 7 .. 0
  EXPECT_EQ(death_frames, 15);  // frame 5 .. 19
}

TEST_F(Records, RemovingARecordKeepsTheRestInOrder) {
  // The two spent effects are neighbours on purpose: a removal that skipped the record moving into
  // the gap would leave the second one behind.
  add_effect(game, {1, 0, 8, 0, 0});
  add_effect(game, {2, 0, 0, 0, 0});
  add_effect(game, {3, 0, 0, 0, 0});
  add_effect(game, {4, 0, 5, 0, 0});
  // Frame 19 is the last one, so this death goes while the other moves from 4 to 5.
  add_death(game, {1, 0, 19, 0, 0, 1, 0, 0, 1});
  add_death(game, {2, 0, 4, 0, 0, 1, 0, 0, 2});
  update_records(game);
  ASSERT_EQ(game.records.effects.size(), 2U);
  EXPECT_EQ(game.records.effects[0].x, 1);
  EXPECT_EQ(game.records.effects[0].life, 7);
  EXPECT_EQ(game.records.effects[1].x, 4);
  EXPECT_EQ(game.records.effects[1].life, 4);
  ASSERT_EQ(game.records.deaths.size(), 1U);
  EXPECT_EQ(game.records.deaths[0].kind, 2);
  EXPECT_EQ(game.records.deaths[0].frame, 5);
}

TEST_F(Records, ANewGameEmptiesBothLists) {
  vaultmire::world::load_world_map(game);
  add_effect(game, {1, 0, 8, 0, 0});
  add_death(game, {1, 0, 4, 0, 0, 1, 0, 0, 1});
  game.game_state = 100;
  vaultmire::world::setup_new_game(game);
  EXPECT_TRUE(game.records.effects.empty());
  EXPECT_TRUE(game.records.deaths.empty());
}

}  // namespace
