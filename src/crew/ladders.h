// Ladders: turning the view onto a ladder and climbing it to the paired room
// of the next floor up or down.
#pragma once

#include "crew/crew.h"
#include "crew/frame_flags.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// Frames from the start of a climb to the room change; the climb ends as many
// frames later.
inline constexpr int kHalfClimb = 47;

// "Use ladder" of player p: starts the approach when the room's ladder is on
// screen, strictly between screen x 224 and 800.
void use_ladder(Game& game, int player, CrewMember& m);
// The frame after the approach arrived: the climb begins.
void start_climb(Game& game, CrewMember& m, FrameFlags& flags);
// Every frame: the approach turns the view 8 pixels towards the ladder, a
// climb counts on and changes the room half way.
void advance_ladder(const Game& game, CrewMember& m);
// Leaves any approach or climb at once (a member killed on the way).
void leave_ladder(CrewMember& m);

}  // namespace vaultmire::crew
