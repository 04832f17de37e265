// Both players' key bindings and the keys.dat file that keeps them between
// runs.
#pragma once

#include <string_view>

#include "shell/input.h"
#include "shell/table.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

inline constexpr int kBoundActions = 8;  // 1 Left .. 8 Change char, as in the action table

// [player 1..2][action 1..8]: a Windows virtual-key code each.
using KeyBindings = Table<Table<int, kBoundActions>, 2>;

inline constexpr KeyBindings kDefaultKeyBindings{
    // Arrows, Right Control, Right Shift, Enter, "-".
    {37, 38, 39, 40, 163, 161, 13, 189},
    // A W D S, Q, the key left of 1, Tab, Caps Lock.
    {65, 87, 68, 83, 81, 220, 9, 20},
};

inline constexpr std::string_view kKeysFile = "keys.dat";
inline constexpr int kKeysMark = 41;
inline constexpr int kKeysFileInts = 1 + 2 * kBoundActions;  // 68 bytes

// A code the key table has a row for.
constexpr bool valid_key_code(int code) { return shell::KeyTable::has_row(code); }

// Reads keys.dat into game.front.key_bindings. The whole file is read before
// anything is taken, so a missing file, a foreign mark, a short file or any
// code outside 1..250 leaves the bindings exactly as they were. Returns
// whether the file was taken.
bool load_key_bindings(Game& game);

// Writes the mark and the 16 codes (68 bytes). The old file is replaced only
// when the whole write succeeded; returns false when it did not, and the game
// goes on with the bindings it has.
bool save_key_bindings(Game& game);

}  // namespace vaultmire::frontend
