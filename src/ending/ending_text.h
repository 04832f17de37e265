// State 112: the ending text.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::ending {

void ending_text(Game& game);

}  // namespace vaultmire::ending
