// State 5: the options screen, where either player's eight keys are bound.
#pragma once

#include <string_view>

#include "frontend/key_bindings.h"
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

// Player p's column starts at x = key_column_x(p); action a's row has its hit
// box at (x, key_row_top(a), 221, 20) and its text 4 pixels lower.
constexpr int key_column_x(int player) { return player == 2 ? 519 : 287; }
constexpr int key_row_top(int action) { return 296 + (action - 1) * 20; }
inline constexpr int kKeyRowW = 221, kKeyRowH = 20;

// The exit button's hit box.
inline constexpr int kExitX = 256, kExitY = 506, kExitW = 512, kExitH = 48;

// One frame of the options screen: pick a row with the mouse, then the next
// key hit binds it (Escape cancels); the exit button or Escape goes back to
// the title menu and saves keys.dat.
void options_screen(Game& game);

}  // namespace vaultmire::frontend
