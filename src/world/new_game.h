// State 100: the random setup of a new game.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::world {

void setup_new_game(Game& game);

}  // namespace vaultmire::world
