#include "world/new_game.h"

#include "shell/game.h"

namespace vaultmire::world {

// Play follows the setup within the same frame.
void setup_new_game(Game& game) { game.game_state = 1; }

}  // namespace vaultmire::world
