// The menus driven by the keyboard through whole frames: the arrows choose an
// item (Down the first, Up the last, then one step and a stop at the ends),
// Enter or Space presses it in the next frame through the menu's own mouse
// rules, the mouse takes over when it moves, and a key capture keeps every
// key. The title, the options, the ending text and the statistics.
#include <gtest/gtest.h>

#include "app/desktop.h"
#include "frontend/options_screen.h"
#include "frontend/screens.h"
#include "shell/menu_keys.h"

using vaultmire::frontend::kDefaultKeyBindings;
using vaultmire::platform::DrawCall;

namespace {

constexpr int kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kEnter = 13, kSpace = 32;

class KeyboardMenus : public vmtest::Screens {
 protected:
  KeyboardMenus() {
    game.program = &desktop;  // the desktop hides the cursor while the keys point
    move_to(900, 700);  // on nothing
    arm();
  }
  // Taps each key for one frame with a frame let go after it.
  void keys(std::initializer_list<int> taps) {
    for (const int k : taps) {
      press({k});
      frame();
    }
  }
  // The y of the title's highlight, 0 for none.
  int title_highlight() const {
    const auto d = draws_of(game.assets.splish_png);
    return d.empty() ? 0 : static_cast<int>(d[0].y);
  }

  vaultmire::app::Desktop desktop;
  // The row highlight's corner in the options, {-2000, -2000} when hidden.
  std::pair<int, int> options_highlight() const {
    for (const DrawCall& c : draws_of(game.assets.keyback_png)) {
      if (c.x != vaultmire::frontend::kDefaultsX || c.y != vaultmire::frontend::kDefaultsY)
        return {static_cast<int>(c.x), static_cast<int>(c.y)};
    }
    return {0, 0};
  }
};

TEST_F(KeyboardMenus, TheArrowsChooseFromEitherEndAndStopThere) {
  struct Case {
    std::vector<int> taps;
    int highlight_y;
  };
  const Case cases[] = {
      {{kDown}, 266},
      {{kUp}, 500},
      {{kRight}, 266},
      {{kLeft}, 500},
      {{kDown, kDown, kDown}, 422},
      {{kDown, kDown, kDown, kDown, kDown, kDown}, 500},
      {{kUp, kUp, kUp, kUp, kUp}, 266},
      {{kUp, kUp, kDown}, 500},
  };
  for (const Case& c : cases) {
    move_to(900, 700 + static_cast<int>(&c - cases));  // the mouse moves: nothing chosen
    frame();
    EXPECT_EQ(title_highlight(), 0);
    for (const int k : c.taps) {
      press({k});
      frame();
    }
    EXPECT_EQ(title_highlight(), c.highlight_y) << &c - cases;
  }
  EXPECT_EQ(game.game_state, 0);
  EXPECT_EQ(game.players, 1) << "choosing never presses";
}

TEST_F(KeyboardMenus, EnterOrSpacePressesTheChosenItemOnceInTheNextFrame) {
  press({kEnter});  // nothing chosen: no press
  frame();
  frame();
  EXPECT_EQ(game.players, 1);
  keys({kDown, kDown});
  hg.backend.keys_held = {kEnter};
  frame();
  EXPECT_EQ(game.players, 1) << "the press is read by the next poll";
  EXPECT_FALSE(hg.backend.cursor_shown) << "the cursor hides while the keys point";
  for (int i = 0; i < 4; ++i) frame();  // held: one press
  EXPECT_EQ(game.players, 2);
  hg.backend.keys_held.clear();
  frame();
  keys({kSpace});
  EXPECT_EQ(game.players, 1);
  // Enter and Space in turn, as fast as a press can be: each gives a click,
  // the button read up between them.
  for (const int k : {kEnter, kSpace, kEnter}) press({k});
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(game.players, 2) << "three toggles";
}

TEST_F(KeyboardMenus, TheMouseTakesOverWhenItMoves) {
  keys({kDown, kDown});
  EXPECT_EQ(title_highlight(), 344);
  move_to(600, 422);
  frame();
  EXPECT_EQ(title_highlight(), 422) << "the mouse points again";
  frame();
  EXPECT_TRUE(hg.backend.cursor_shown);
  keys({kDown});
  EXPECT_EQ(title_highlight(), 266) << "from the top again";
  keys({kEnter});
  EXPECT_EQ(game.game_in_progress, 1) << "New game, where the keys point";
}

TEST_F(KeyboardMenus, OptionsRowsColumnsDefaultsAndExit) {
  keys({kUp, kUp, kEnter});  // Options
  ASSERT_EQ(game.game_state, 5);
  frame();
  keys({kDown, kDown, kDown});
  EXPECT_EQ(options_highlight(), std::make_pair(287, 336)) << "player 1's Right";
  keys({kRight});
  EXPECT_EQ(options_highlight(), std::make_pair(519, 336)) << "player 2's Right";
  keys({kDown, kDown, kDown, kDown, kDown});
  EXPECT_EQ(options_highlight(), std::make_pair(519, 436)) << "player 2's Change char, the last row";
  keys({kLeft});
  EXPECT_EQ(options_highlight(), std::make_pair(287, 436));
  keys({kRight, kDown});  // on to Defaults
  EXPECT_TRUE(drew_text("Defaults"));
  EXPECT_EQ(options_highlight().first, -2000) << "no row is lit on Defaults";

  game.front.key_bindings[1][1] = 65;
  game.front.key_bindings[2][5] = 81;
  keys({kEnter});
  EXPECT_EQ(game.front.key_bindings, kDefaultKeyBindings) << "Defaults puts back both players' keys";
  EXPECT_FALSE(std::filesystem::exists(keys_path())) << "saved only when the screen is left";
  keys({kDown, kDown, kEnter});  // Exit, and it stops there
  EXPECT_EQ(game.game_state, 0);
  EXPECT_EQ(keys_bytes().size(), 68U);
}

TEST_F(KeyboardMenus, EnterStartsACaptureThatTakesTheNextKeyWhateverItIs) {
  game.game_state = 5;
  frame();
  // Each captured key in turn, Enter and the arrows among them: a capture
  // takes every key, and the keys do not move meanwhile.
  struct Case {
    int key;
  };
  for (const Case c : {Case{kEnter}, Case{kDown}, Case{kSpace}, Case{65}}) {
    if (game.menu_keys.selected == 0) keys({kDown});
    hg.backend.keys_held = {kEnter};
    frame();
    frame();  // the press lands: the capture starts with Enter still held
    ASSERT_EQ(game.front.options.capture_action, 1) << c.key;
    EXPECT_TRUE(drew_text("Left..........PRESS A KEY"));
    hg.backend.keys_held.clear();
    frame();
    press({c.key});
    EXPECT_EQ(game.front.options.capture_action, 0) << c.key;
    EXPECT_EQ(game.front.key_bindings[1][1], c.key);
    frame();
    EXPECT_EQ(options_highlight(), std::make_pair(287, 296)) << "still on the row after " << c.key;
  }
}

TEST_F(KeyboardMenus, EndingTextAndStatisticsLeaveByTheirExitButton) {
  game.game_state = 112;
  frame();
  keys({kDown});
  EXPECT_EQ(draws_of(game.assets.splish_png).size(), 1U) << "the exit button is lit";
  keys({kEnter});
  EXPECT_EQ(game.game_state, 34);
  frame();
  keys({kUp, kSpace});  // nothing chosen on the new screen: Up chooses its one item
  EXPECT_EQ(game.game_state, 0);
}

TEST_F(KeyboardMenus, NoItemsOutsideTheMenus) {
  game.game_state = 33;
  frame();
  keys({kDown});
  EXPECT_TRUE(hg.platform.pointer_steered());
  vaultmire::shell::steer_menu(game, 99, {});
  EXPECT_FALSE(hg.platform.pointer_steered());
  EXPECT_EQ(hg.platform.mouse_x(), 900);
  EXPECT_FALSE(hg.platform.mouse_down(1));
}

}  // namespace
