// How the rooms are lit: the plain colour of a room's scheme, and the light
// the views draw it in this frame (lights out, flicker, blasts).
#pragma once

#include "platform/draw_types.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

// The room's colour from its scheme and shade (`dim`). White for a cell
// whose scheme or shade lies outside the colour table, a cell off the map
// included.
platform::Rgb scheme_colour(const Game& game, int x, int y);

// The colour a room is drawn in and whether it needs the torch window.
struct RoomLight {
  platform::Rgb colour;
  int torch = 0;
};

// The lighting of the room at (x, y) as the views draw it this frame: its
// scheme colour while lit (or in a flicker's lit phase), otherwise near
// black with the torch window, or grey without it while a blast is in the
// room.
RoomLight room_light(const Game& game, int x, int y);

}  // namespace vaultmire::shell
