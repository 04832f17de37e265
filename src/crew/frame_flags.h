// What a crew member did in the current frame; cleared at the start of each
// member update and read by the stamina rule at its end.
#pragma once

namespace vaultmire::crew {

struct FrameFlags {
  bool moved = false;          // a direction action was active
  bool fired = false;          // a shot went off
  bool through_door = false;   // passed an exit
  bool started_climb = false;  // began a ladder climb
};

}  // namespace vaultmire::crew
