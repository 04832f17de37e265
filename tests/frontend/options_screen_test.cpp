// The options screen driven through whole frames: the row under the mouse,
// key capture in code order with Escape's cancel, the shown names, and
// leaving by the exit button or Escape, which always saves keys.dat.
#include <gtest/gtest.h>

#include "frontend/key_bindings.h"
#include "frontend/options_screen.h"
#include "frontend/screens.h"

using vaultmire::frontend::kDefaultKeyBindings;
using vaultmire::frontend::kDefaultsX;
using vaultmire::frontend::kDefaultsY;
using vaultmire::platform::Blend;
using vaultmire::platform::Rgb;

namespace {

// Sets the mouse and keys of a headless backend, runs a frame, then checks the draw calls, texts,
// bindings and keys.dat that come out. Game state 5 is this screen and 0 is the title menu it
// leaves to. A button or key counts once when it goes down, so two presses of the same one need a
// frame between them that sees it up. Bindings are indexed by player 1..2 and action 1..8, and
// capture_action 0 means no capture runs.
constexpr Rgb kBlue{0, 0, 200}, kCyan{0, 255, 255};

class OptionsScreen : public vmtest::Screens {
 protected:
  OptionsScreen() {
    // Enters the screen directly, without a title menu click, so no button press is left over for
    // the first test frame.
    game.game_state = 5;
    arm();
  }
  // The row highlight: the one keyback.png of the frame presented last that
  // is not the Defaults plate.
  vaultmire::platform::DrawCall keyback() const {
    // The highlight is drawn even when it is hidden, at -2000, so a frame without exactly one is a
    // failure. The default DrawCall only keeps the caller from indexing an empty vector.
    auto d = draws_of(game.assets.keyback_png);
    std::erase_if(d, [](const auto& c) { return c.x == kDefaultsX && c.y == kDefaultsY; });
    EXPECT_EQ(d.size(), 1U);
    return d.empty() ? vaultmire::platform::DrawCall{} : d[0];
  }
  // Starts capturing player 1's Left.
  void capture_left() {
    // (300, 300) lies on the first row, whose plate starts at (287, 296). The ASSERTs return from
    // this helper only, so the calling test runs on after a failure.
    click(300, 300);
    ASSERT_EQ(game.front.options.capture_action, 1);
    ASSERT_EQ(game.front.options.capture_player, 1);
  }
};

TEST_F(OptionsScreen, TheRowUnderTheTwoByTwoMouseIsHighlightedTheLaterOneOnASeam) {
  struct Case {
    int x, y;
    int hx, hy;  // -2000: hidden
  };
  // Plates are 221 by 20 and touching edges count as a hit. For the first row x runs from 285 (285
  // + 2 = 287) to 508 (287 + 221). At y 314 to 316 the mouse touches both the row ending at 316
  // and the one starting there, and the later one wins.
  const Case cases[] = {
      {287, 296, 287, 296}, {285, 294, 287, 296}, {284, 300, -2000, -2000}, {300, 293, -2000, -2000},
      {300, 313, 287, 296}, {300, 314, 287, 316}, {300, 316, 287, 316},    {300, 317, 287, 316},
      {508, 300, 287, 296}, {509, 300, -2000, -2000}, {516, 300, -2000, -2000}, {517, 300, 519, 296},
      {740, 456, 519, 436}, {740, 457, -2000, -2000},
  };
  for (const Case& c : cases) {
    move_to(c.x, c.y);
    frame();
    const auto k = keyback();
    EXPECT_EQ(k.x, c.hx) << c.x << "," << c.y;
    EXPECT_EQ(k.y, c.hy) << c.x << "," << c.y;
    EXPECT_EQ(k.color, kBlue);
  }
  // A click on a seam picks the later row too.
  click(300, 334);
  // 334 + 2 = 336 touches the end of row 2 (316 to 336) and the start of row 3 (336), so the
  // capture is for action 3.
  EXPECT_EQ(game.front.options.capture_action, 3);
}

TEST_F(OptionsScreen, ACaptureShowsItsRowAndTakesTheFirstKeyInCodeOrder) {
  struct Case {
    std::set<int> keys;
    int bound;  // player 1's Left afterwards
    bool highlight_hidden;
  };
  // Bound 37 in the third case is the default arrow left: Escape ended the capture before A was
  // looked at.
  const Case cases[] = {
      {{112, 65}, 65, false},  // A (65) comes before F1 (112)
      {{27, 9}, 9, true},      // Tab is bound, then Escape only hides and flushes
      {{27, 65}, 37, true},    // Escape first: A comes after the flush
      {{160}, 160, false},
  };
  for (const Case& c : cases) {
    // Undoes the key bound by the case before, so that 37 again means nothing was taken.
    game.front.key_bindings = kDefaultKeyBindings;
    capture_left();
    EXPECT_TRUE(drew_text("Left..........PRESS A KEY"));
    EXPECT_EQ(keyback().color, kCyan);
    EXPECT_EQ(keyback().y, 296);
    // Off every row, so the highlight checked after the press is the one the capture left behind
    // and not a new hover.
    move_to(900, 700);
    press(c.keys);
    EXPECT_EQ(game.front.key_bindings[1][1], c.bound);
    EXPECT_EQ(game.front.options.capture_action, 0);
    EXPECT_EQ(game.game_state, 5);  // Escape that ends a capture does not leave
    EXPECT_EQ(keyback().x, c.highlight_hidden ? -2000 : 287);
    EXPECT_EQ(keyback().color, kBlue);
    // Binding a key changes memory only; the file is written on leaving the screen.
    EXPECT_FALSE(std::filesystem::exists(keys_path()));
    frame();  // everything let go
  }
}

TEST_F(OptionsScreen, EscapeCancelsACaptureAndASecondEscapeLeavesAndSaves) {
  capture_left();
  hg.backend.keys_held = {27};
  // If a held Escape counted again, the second frame would find no capture running and leave the
  // screen.
  for (int i = 0; i < 3; ++i) frame();  // the cancelling press, held: no repeat
  EXPECT_EQ(game.game_state, 5);
  EXPECT_FALSE(std::filesystem::exists(keys_path()));
  hg.backend.keys_held.clear();
  // This frame sees Escape up, which makes the next press a new one.
  frame();
  press({27});
  EXPECT_EQ(game.game_state, 0);
  // 17 ints of four bytes: one leading number, then eight bindings for each of two players.
  EXPECT_EQ(keys_bytes().size(), 68U);
}

TEST_F(OptionsScreen, LeavingByEitherWaySavesEvenWhenNothingChangedAndDropsACapture) {
  for (const bool by_button : {true, false}) {
    std::filesystem::remove(keys_path());
    game.game_state = 5;
    // The round before ended with a button or key still down at its last poll; this frame sees it
    // up, so the click in capture_left counts.
    frame();
    capture_left();
    if (by_button) {
      move_to(256, 506);
      // Besides lighting the exit button, this frame sees the mouse button up after capture_left,
      // without which the next click would be a held one.
      frame();
      const auto splish = draws_of(game.assets.splish_png);
      ASSERT_EQ(splish.size(), 1U);
      EXPECT_EQ(splish[0].x, 512);
      EXPECT_EQ(splish[0].y, 530);
      EXPECT_EQ(splish[0].blend, Blend::Alpha);
      click(256, 506);
    } else {
      press({27});  // cancels the capture
      frame();
      press({27});
    }
    EXPECT_EQ(game.game_state, 0) << by_button;
    EXPECT_EQ(game.front.options.capture_action, 0);
    std::vector<unsigned char> expected;
    // Ints are stored low byte first, so a value below 256 is its own byte and three zeros.
    for (const int v : vmtest::keys_file(kDefaultKeyBindings)) expected.insert(expected.end(), {static_cast<unsigned char>(v), 0, 0, 0});
    EXPECT_EQ(keys_bytes(), expected) << by_button;
  }
}

TEST_F(OptionsScreen, RowsShowLabelAndKeyNameOrTheBareLabel) {
  game.front.key_bindings[2][3] = 250;  // no name
  frame();
  const auto texts = hg.texts();
  // Labels are padded with dots to 14 characters and the key name follows, so the row for code 250
  // ends after its dots. The order is that of drawing: player 1's heading and eight rows, the same
  // for player 2, then the plate, the hint and the version.
  const std::vector<std::string> expected{
      "-PLAYER 1 KEYS-",        "Left..........ARROW LEFT", "Up............ARROW UP", "Right.........ARROW RIGHT",
      "Down..........ARROW DOWN", "Shoot.........RIGHT CONTROL", "Action........RIGHT SHIFT",
      "Use ladder....ENTER",    "Change char...-",          "-PLAYER 2 KEYS-",        "Left..........A",
      "Up............W",        "Right.........",           "Down..........S",        "Shoot.........Q",
      "Action........\xBD",     "Use ladder....TAB",        "Change char...CAPS LOCK", "Defaults",
      "Click a row or press Enter, then press the key",         "Version 1.02"};
  EXPECT_EQ(texts, expected);
  std::vector<int> xs, ys;
  for (const auto& c : hg.backend.last_frame()) {
    if (c.kind != vaultmire::platform::DrawCall::Kind::Text) continue;
    xs.push_back(c.dest.x);
    ys.push_back(c.dest.y);
  }
  // Index 0 and 9 are the headings, 1 to 8 and 10 to 17 the rows. Rows are 20 apart, so row 8 is
  // at 300 + 7 * 20 = 440, and player 2's column lies 232 to the right (287 to 519).
  EXPECT_EQ(xs[0], 324);
  EXPECT_EQ(ys[0], 280);
  EXPECT_EQ(xs[1], 287);
  EXPECT_EQ(ys[1], 300);
  EXPECT_EQ(ys[8], 440);
  EXPECT_EQ(xs[9], 556);
  EXPECT_EQ(xs[12], 519);
  EXPECT_EQ(ys[12], 340);
}

TEST_F(OptionsScreen, AFailedSaveLeavesTheScreenAndTheBindings) {
  std::filesystem::create_directory(keys_path());  // nothing can replace it
  capture_left();
  press({65});
  // A different key from the 65 just pressed, so no frame is needed between them, and with the
  // capture over it leaves at once.
  press({27});
  EXPECT_EQ(game.game_state, 0);
  EXPECT_EQ(game.front.key_bindings[1][1], 65);
  EXPECT_TRUE(std::filesystem::is_directory(keys_path()));
}

// Names as the player's layout gives them, upper case like the table's;
// the table's name where the layout names nothing.
TEST_F(OptionsScreen, RowsNameKeysAsTheKeyboardLayoutDoes) {
  // Code 65 is not in this list, so player 2's Left keeps the table's A.
  hg.backend.key_labels = {{189, "/"}, {220, "`"}, {87, "z"}, {192, "\xF6"}, {13, ""}};
  game.front.key_bindings[1][2] = 192;
  frame();
  for (const char* row : {"Change char.../", "Action........`", "Up............Z", "Up............\xD6",
                          "Use ladder....ENTER", "Left..........A"}) {
    EXPECT_TRUE(drew_text(row)) << row;
  }
  EXPECT_EQ(vaultmire::frontend::latin1_upper('\xFF'), '\xFF') << "no upper case in Latin-1";
  // Lower case lies 0x20 above upper case in Latin-1, but 0xF7 minus 0x20 is the multiplication
  // sign, so it must stay as it is.
  EXPECT_EQ(vaultmire::frontend::latin1_upper('\xF7'), '\xF7') << "the division sign";
  EXPECT_EQ(vaultmire::frontend::latin1_upper('\xE5'), '\xC5');
}

TEST_F(OptionsScreen, AKeyBoundTwiceIsMarkedOnEveryRowWithALineSayingWhich) {
  // Gives the colour of the first text that matches, or black when none does, which equals neither
  // colour expected below.
  const auto row_colour = [&](const std::string& text) {
    for (const auto& c : hg.backend.last_frame())
      if (c.kind == vaultmire::platform::DrawCall::Kind::Text && c.text == text) return c.color;
    return Rgb{0, 0, 0};
  };
  struct Case {
    std::vector<std::pair<int, int>> to_q;  // (player, action) bound to Q besides player 2's Shoot
    std::string line;
  };
  const Case cases[] = {
      {{}, ""},
      {{{1, 5}}, "Bound twice: Q (P1 Shoot, P2 Shoot)"},
      {{{1, 1}, {2, 8}}, "Bound 3 times: Q (P1 Left, P2 Shoot, P2 Change char)"},
  };
  constexpr Rgb kMarked{255, 90, 60}, kWhite{255, 255, 255};
  for (const Case& c : cases) {
    game.front.key_bindings = kDefaultKeyBindings;
    for (const auto& [p, a] : c.to_q) game.front.key_bindings[p][a] = 81;
    frame();
    EXPECT_EQ(vaultmire::frontend::bound_twice_line(game), c.line);
    EXPECT_EQ(drew_text(c.line), !c.line.empty());
    // With player 1's Shoot on Q too, this finds player 1's row, drawn first; in the last case
    // only player 2's row has this text.
    EXPECT_EQ(row_colour("Shoot.........Q"), c.to_q.empty() ? kWhite : kMarked);
    EXPECT_EQ(row_colour("Right.........D"), kWhite);
  }
}

TEST_F(OptionsScreen, DefaultsPutsBackBothPlayersKeysButNotDuringACapture) {
  game.front.key_bindings[1][5] = 65;
  game.front.key_bindings[2][1] = 66;
  move_to(kDefaultsX, kDefaultsY);
  frame();
  // Read directly because keyback() drops the Defaults plate. The row highlight is drawn first, so
  // the plate is at index 1.
  const auto plate = draws_of(game.assets.keyback_png);
  ASSERT_EQ(plate.size(), 2U);
  EXPECT_EQ(plate[1].color, kBlue) << "lit while the mouse is on it";
  capture_left();
  click(kDefaultsX + 100, kDefaultsY + 10);
  EXPECT_EQ(game.front.key_bindings[1][5], 65) << "a capture runs: the click does nothing";
  // Ends the capture without leaving, and the frame after it sees the mouse button up, so the next
  // click on the plate counts.
  press({27});
  frame();
  click(kDefaultsX + 100, kDefaultsY + 10);
  EXPECT_EQ(game.front.key_bindings, kDefaultKeyBindings);
  EXPECT_EQ(game.game_state, 5);
  EXPECT_FALSE(std::filesystem::exists(keys_path()));
}

}  // namespace
