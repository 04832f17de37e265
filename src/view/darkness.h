// Lights out, flicker and the torch window.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::view {

// Advances the flicker of every flickering room.
void update_flicker(Game& game);

}  // namespace vaultmire::view
