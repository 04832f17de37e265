// The text shown for each key code on the options screen. The font is
// Latin-1, and so are these strings.
#pragma once

#include <string>
#include <string_view>

#include "shell/input.h"
#include "shell/table.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

// [virtual-key code 1..250]; codes with no name hold the empty string.
using KeyNames = Table<std::string_view, shell::kLastKey>;

KeyNames make_key_names();

// The name of `code`, or the empty string for a code with no name or out of range.
std::string_view key_name(const KeyNames& names, int code);

// The name shown for `code`: the character the player's keyboard layout puts
// on that key, in upper case like the table's letters, or the table's name
// where the layout gives none (the headless backend always gives none).
std::string shown_key_name(Game& game, int code);

// Latin-1 upper case of one character (letters with accents included; the
// few with no upper case in Latin-1 stay as they are).
char latin1_upper(char c);

}  // namespace vaultmire::frontend
