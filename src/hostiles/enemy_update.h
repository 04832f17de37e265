// The enemies' behaviour each play frame.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// Walks, stalks, attacks and relocates every enemy.
void update_enemies(Game& game);

}  // namespace vaultmire::hostiles
