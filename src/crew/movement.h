// Crosshair movement and view turning, and the wall the view faces.
#pragma once

#include "crew/crew.h"
#include "crew/frame_flags.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// Pixels per frame of the crosshair and the view: 10 from 30 % stamina up,
// 6 above 8 %, 4 above 2 %, else 2.
int crosshair_speed(const CrewMember& m);

// The direction actions of player p (1 or 2), in the order Left, Up, Right,
// Down: the crosshair moves within the player's view bounds, and pushed
// against the left or right bound it turns the view, wrapping around the
// ring.
void move_crosshair(Game& game, int player, CrewMember& m, int speed, FrameFlags& flags);

// The wall 1..4 at the centre of the view.
void update_view_wall(CrewMember& m);

// Entering a room, through a door or half way up or down a ladder: no scare
// shows and none can start for 205 frames.
void enter_room(CrewMember& m, int x, int y);

}  // namespace vaultmire::crew
