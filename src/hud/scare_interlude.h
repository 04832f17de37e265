// State 2: the scare interlude.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

void scare_interlude(Game& game);

}  // namespace vaultmire::hud
