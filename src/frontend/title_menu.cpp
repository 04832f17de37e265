#include "frontend/title_menu.h"

#include "shell/game.h"

namespace vaultmire::frontend {

void title_menu(Game&) {}

}  // namespace vaultmire::frontend
