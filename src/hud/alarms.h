// The alarms behind the views.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

// The big and small alarm sounds, after both views are drawn: the big alarm
// stops when no view shows an enemy; the small one repeats while
// update_crew_alerts found an uncontrolled member with an enemy in the room.
void update_alarms(Game& game);

}  // namespace vaultmire::hud
