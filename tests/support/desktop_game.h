// A headless game with the desktop program around it, as the binary runs
// it: the window opened past the launcher, whole frames run by the frame
// loop, and a new game started by a click, for the tests of what the
// program adds (pause and focus, Settings, captions).
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/desktop.h"
#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"

namespace vmtest {

class DesktopGame : public ::testing::Test {
 public:
  DesktopGame() {
    game.program = &desktop;
    started = vaultmire::shell::start_game_window(game, vaultmire::shell::kPlayOpenGL);
  }

  // One frame with these keys held (and every other let go).
  void frame(std::set<int> keys = {}) {
    hg.backend.keys_held = std::move(keys);
    vaultmire::shell::run_frame(game);
  }
  // Clicks New game on the title: play begins.
  void click_new_game() {
    hg.backend.mouse_at_x = 255;
    hg.backend.mouse_at_y = 241;
    frame();
    hg.backend.buttons_held[1] = true;
    frame();
    hg.backend.buttons_held[1] = false;
    ASSERT_EQ(game.game_state, 1);
  }
  // A new game whose first frame runs with every enemy sent out of the
  // building, so nobody disturbs the crew.
  void new_game() {
    click_new_game();
    for (auto& e : game.enemies) e.room_x = e.room_y = 0;
    frame();
  }

  HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
  vaultmire::app::Desktop desktop;
  bool started = false;
};

}  // namespace vmtest
