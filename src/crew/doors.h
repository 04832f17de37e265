// The Action key: through a door, or else the painting rule.
#pragma once

#include "crew/crew.h"
#include "crew/frame_flags.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// "Action" of player p: on an exit panel the member passes the door into
// the neighbouring room and keeps facing the same way; on a slimed panel
// nothing happens; elsewhere the painting rule takes the key press.
void action_on_exit(Game& game, int player, CrewMember& m, FrameFlags& flags);

}  // namespace vaultmire::crew
