// The how-to-play card over the title menu and the options: F1 opens it,
// F1 or Escape closes it without the screen below seeing the press, a first
// start opens it once by itself, and it names the keys as bound now.
#include <gtest/gtest.h>

#include <fstream>

#include "app/session.h"
#include "frontend/screens.h"

using vaultmire::platform::ProgramEnded;

namespace {

constexpr int kF1 = 112, kEscape = 27;

class HowToPlay : public vmtest::Screens {
 protected:
  HowToPlay() {
    move_to(900, 700);
    arm();
  }
  bool card_shown() const { return drew_text("HOW TO PLAY"); }
};

TEST_F(HowToPlay, F1OpensItOnTheTitleAndEscapeClosesItWithoutQuitting) {
  frame();
  EXPECT_FALSE(card_shown());
  press({kF1});
  EXPECT_TRUE(card_shown());
  EXPECT_TRUE(draws_of(game.assets.newgame_png).empty()) << "the card covers the menu";
  frame();
  EXPECT_TRUE(card_shown()) << "it stays open by itself";
  click(512, 266);  // New game lies under the card
  EXPECT_EQ(game.game_state, 0);
  EXPECT_NO_THROW(press({kEscape}));
  EXPECT_FALSE(card_shown());
  EXPECT_TRUE(drew_text("Version 1.02")) << "the title is back in the same frame";
  frame();
  press({kF1});
  frame();
  press({kF1});
  EXPECT_FALSE(card_shown()) << "F1 closes it too";
  frame();
  EXPECT_THROW(press({kEscape}), ProgramEnded) << "a closed card leaves Escape to the title";
}

TEST_F(HowToPlay, InTheOptionsItOpensButNotDuringACapture) {
  game.game_state = 5;
  frame();
  press({kF1});
  EXPECT_TRUE(card_shown());
  press({kEscape});
  EXPECT_EQ(game.game_state, 5) << "the Escape that closes the card does not leave";
  EXPECT_FALSE(std::filesystem::exists(keys_path()));
  click(300, 300);  // capture player 1's Left
  press({kF1});
  EXPECT_FALSE(card_shown());
  EXPECT_EQ(game.front.key_bindings[1][1], kF1) << "a capture takes F1 like any key";
}

TEST_F(HowToPlay, TheFirstStartOpensItOnceWithTheKeysAsBoundAndNamed) {
  game.front.card_at_first_title = true;
  game.front.key_bindings[2][5] = 90;
  hg.backend.key_labels = {{189, "/"}, {90, "y"}};
  frame();
  EXPECT_TRUE(card_shown());
  for (const char* line : {"Change char.../", "Shoot.........Y", "Left..........ARROW LEFT",
                           "F11 / PrintScreen..save a screenshot", "Alt+Enter..........full screen or a window",
                           "Pause..............hold the game", "F1 or Escape closes this card"}) {
    EXPECT_TRUE(drew_text(line)) << line;
  }
  press({kF1});
  EXPECT_FALSE(card_shown());
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(card_shown()) << "once only";
}

TEST(FirstStart, NoSettingsFileYet) {
  for (const char* file : {"", "api.dat", "keys.dat", "window.dat"}) {
    vmtest::HeadlessGame hg;
    if (*file != '\0') std::ofstream(hg.settings.path() / file) << "x";
    EXPECT_EQ(vaultmire::app::first_start(*hg.game), *file == '\0') << file;
  }
}

}  // namespace
