// A crew member killed on the way to a ladder or on it: through whole play
// frames, the player's keys work again in the very next frame, so Change char
// leaves the dead member at once.
#include <gtest/gtest.h>

#include <set>

#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"
#include "world/world_map.h"

using namespace vaultmire;

namespace {

constexpr int kLadderKey = 13, kChangeCharKey = 189;

struct Case {
  const char* what;
  int ladder_screen_x;  // 512: arrived at once, so the climb starts
  int frames_to_kill;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

class LadderDeath : public ::testing::TestWithParam<Case> {
 protected:
  LadderDeath() { started = shell::start_game_window(game, shell::kPlayOpenGL); }

  void frame(std::set<int> keys) {
    hg.backend.keys_held = std::move(keys);
    shell::run_frame(game);
  }
  void new_one_player_game() {
    hg.backend.mouse_at_x = 255;  // New game
    hg.backend.mouse_at_y = 241;
    frame({});
    hg.backend.buttons_held[1] = true;
    frame({});
    hg.backend.buttons_held[1] = false;
  }
  // Member 1 in a room with a down ladder, the ladder `screen_x` across the
  // view; the building empty but for one alien there, `frames_to_kill` from
  // the end of its lunge at member 1.
  void stage(int screen_x, int frames_to_kill) {
    for (int x = 1; x <= world::kMapWidth; ++x)
      for (int y = 1; y <= world::kMapHeight; ++y) game.world.map.at(x, y).kill_lock = 1000000;
    for (auto& e : game.enemies) e.room_x = e.room_y = 0;
    const auto [x, y] = ladder_room();
    crew::CrewMember& m = game.crew.crew_table[1];
    m.room_x = x;
    m.room_y = y;
    m.view_position = game.world.map.at(x, y).ladder_position - screen_x;
    hostiles::Enemy& alien = game.enemies[1];
    alien.room_x = x;
    alien.room_y = y;
    alien.target = 1;
    alien.committed = 1;
    alien.attack_timer = alien.attack_delay + 80 - frames_to_kill;
  }
  std::pair<int, int> ladder_room() const {
    for (int x = 1; x <= world::kMapWidth; ++x)
      for (int y = 1; y <= world::kMapHeight; ++y)
        if (game.world.map.at(x, y).ladder_kind == 1) return {x, y};
    ADD_FAILURE() << "no ladder";
    return {0, 0};
  }

  vmtest::HeadlessGame hg;
  Game& game = *hg.game;
  bool started = false;
};

TEST_P(LadderDeath, ChangeCharWorksTheFrameAfterTheDeath) {
  ASSERT_TRUE(started);
  new_one_player_game();
  ASSERT_EQ(game.game_state, 1);
  stage(GetParam().ladder_screen_x, GetParam().frames_to_kill);
  frame({kLadderKey});
  const crew::CrewMember& m = game.crew.crew_table[1];
  for (int i = 0; i < 20 && m.dead == 0; ++i) frame({});
  ASSERT_EQ(m.dead, 1);
  frame({kChangeCharKey});
  EXPECT_EQ(game.crew.player_crew[1], 2) << "the next member is taken at once";
  EXPECT_EQ(m.ladder_approach, 0);
  EXPECT_EQ(m.climb, 0);
}

INSTANTIATE_TEST_SUITE_P(OnTheWayOrOnTheLadder, LadderDeath,
                         ::testing::Values(Case{"approaching", 300, 4}, Case{"climbing", 512, 10}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
