// States 33 and 34: the statistics screens.
#pragma once

#include <string>

namespace vaultmire {
struct Game;
}

namespace vaultmire::ending {

void statistics(Game& game);

// The game length shown for `frames` play frames, as minutes:seconds counted
// at 75 frames a second, or "Over an hour".
std::string game_length_text(int frames);

}  // namespace vaultmire::ending
