// Picking up and putting down the paintings, and counting those delivered.
#pragma once

#include "crew/crew.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// One Action key press that found no exit: takes the lowest-numbered
// painting under the crosshair when the member's hands are free, or puts the
// carried painting down on the aimed panel when the crosshair is on none.
void painting_action(Game& game, CrewMember& m);

// Paintings lying in the purple room; a carried one does not count.
int delivered_paintings(const Game& game);

}  // namespace vaultmire::crew
