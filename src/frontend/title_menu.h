// State 0: the title menu.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

void title_menu(Game& game);

}  // namespace vaultmire::frontend
