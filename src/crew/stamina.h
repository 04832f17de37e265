// Stamina spent and regained, and the supplies of the crew pass.
#pragma once

#include "crew/crew.h"
#include "crew/frame_flags.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// After a member's steps: moving, shooting, a door and a climb start cost;
// a member that neither moved, shot nor passed a door recovers.
void update_stamina(CrewMember& m, const FrameFlags& flags);

// Once per frame for member c: rest for a member nobody controls, nothing
// left for the dead, a full magazine in the ammo room.
void supply(Game& game, int c);

}  // namespace vaultmire::crew
