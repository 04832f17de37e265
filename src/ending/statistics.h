// States 33 and 34: the statistics screens.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::ending {

void statistics(Game& game);

}  // namespace vaultmire::ending
