#include "frontend/options_screen.h"

#include "shell/game.h"

namespace vaultmire::frontend {

void options_screen(Game&) {}

}  // namespace vaultmire::frontend
