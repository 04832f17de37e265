// State 5: the options screen, where either player's eight keys are bound.
#pragma once

#include <string>
#include <string_view>

#include "frontend/key_bindings.h"
#include "shell/menu_keys.h"
#include "shell/table.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

// Row labels of the eight actions, padded with dots to 14 characters.
inline constexpr Table<std::string_view, kBoundActions> kActionLabels{
    "Left..........", "Up............", "Right.........", "Down..........",
    "Shoot.........", "Action........", "Use ladder....", "Change char...",
};
inline constexpr std::string_view kPressAKey = "PRESS A KEY";
// The actions' names in the line about a key bound twice.
inline constexpr Table<std::string_view, kBoundActions> kActionNames{
    "Left", "Up", "Right", "Down", "Shoot", "Action", "Use ladder", "Change char",
};
inline constexpr std::string_view kRebindHint = "Click a row or press Enter, then press the key";
inline constexpr std::string_view kCaptureHint = "Press the key for it; Escape keeps the old one";
inline constexpr std::string_view kDefaultsText = "Defaults";

// Player p's column starts at x = key_column_x(p); action a's row has its hit
// box at (x, key_row_top(a), 221, 20) and its text 4 pixels lower.
constexpr int key_column_x(int player) { return player == 2 ? 519 : 287; }
constexpr int key_row_top(int action) { return 296 + (action - 1) * 20; }
inline constexpr int kKeyRowW = 221, kKeyRowH = 20;

// The exit button's hit box.
inline constexpr int kExitX = 256, kExitY = 506, kExitW = 512, kExitH = 48;
// The Defaults control between the rows and the exit button: its plate
// (keyback.png) and hit box, tested against the mouse as 1 x 1.
inline constexpr int kDefaultsX = 401, kDefaultsY = 458, kDefaultsW = 221, kDefaultsH = 19;
inline constexpr int kHintY = 479, kTwiceY = 497;  // the two lines of help, above the exit picture

// The line naming the first key bound to more than one action (both players
// counted), e.g. "Bound twice: Q (P1 Shoot, P2 Shoot)"; empty when none is.
std::string bound_twice_line(Game& game);
// Whether player p's action a shares its key with another action.
bool bound_twice(const KeyBindings& bindings, int player, int action);

// One frame of the options screen: pick a row with the mouse, then the next
// key hit binds it (Escape cancels); Defaults puts back both players' default
// keys; the exit button or Escape goes back to the title menu and saves
// keys.dat. F1 (not during a capture) opens the how-to-play card.
void options_screen(Game& game);

// The rows (player 1's column, then player 2's), Defaults and the exit
// button for the keyboard; their keys stay with a key capture while one
// runs; none while the how-to-play card covers the screen.
shell::MenuItems options_items(const Game& game);

}  // namespace vaultmire::frontend
