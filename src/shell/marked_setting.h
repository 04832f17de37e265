// Settings files of one value after a fixed mark (api.dat, window.dat): two
// little-endian 32-bit integers.
#pragma once

#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace vaultmire::shell {

// The value when the file is there, begins with `mark`, holds a whole second
// integer and that lies in lo..hi; nothing otherwise (the caller's default).
std::optional<int> read_marked_setting(platform::Platform& p, std::string_view file, int mark, int lo, int hi);
// Replaces the file in one step, under the platform's rule `what`; an
// unwritable folder leaves the game running.
void write_marked_setting(platform::Platform& p, std::string_view file, int mark, int value,
                          platform::Platform::Replace what = platform::Platform::Replace::WritableFile);

}  // namespace vaultmire::shell
