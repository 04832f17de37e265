// The gun: a shot at the aimed point hits every enemy there, or else cleans
// the slime off the panel there.
#pragma once

#include "crew/crew.h"
#include "crew/frame_flags.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// "Shoot" of player p. With an empty magazine nothing happens at all.
void fire_weapon(Game& game, int player, CrewMember& m, FrameFlags& flags);

}  // namespace vaultmire::crew
