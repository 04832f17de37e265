// The alarms behind the views.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

// The big and small alarm sounds.
void update_alarms(Game& game);

}  // namespace vaultmire::hud
