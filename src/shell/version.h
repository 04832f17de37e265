// The game's version. Demos carry it: a demo plays back only on the version
// that recorded it, so raise this whenever a change alters what a game does.
#pragma once

#include <string_view>

namespace vaultmire::shell {

inline constexpr std::string_view kGameVersion = "1.0";

}  // namespace vaultmire::shell
