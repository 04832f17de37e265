// State 5: the options screen and key capture.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

void options_screen(Game& game);

}  // namespace vaultmire::frontend
