// The text shown for each key code on the options screen. The font is
// Latin-1, and so are these strings.
#pragma once

#include <string_view>

#include "shell/input.h"
#include "shell/table.h"

namespace vaultmire::frontend {

// [virtual-key code 1..250]; codes with no name hold the empty string.
using KeyNames = Table<std::string_view, shell::kLastKey>;

KeyNames make_key_names();

// The name of `code`, or the empty string for a code with no name or out of range.
std::string_view key_name(const KeyNames& names, int code);

}  // namespace vaultmire::frontend
