// Lights out, flicker and the torch window.
#pragma once

#include "shell/platform/draw_types.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::view {

// The colour a room is drawn in and whether it needs the torch window.
struct RoomLight {
  platform::Rgb colour;
  int torch = 0;
};

// The lighting of the room at (x, y) as the views draw it this frame.
RoomLight room_light(const Game& game, int x, int y);
// The room's colour from its scheme and shade; white for a scheme outside
// the colour table.
platform::Rgb scheme_colour(const Game& game, int x, int y);

// The torch window of the view being drawn: the room again in grey, clipped
// to a disc around the crosshair. The clip stays until the view resets it.
void draw_torch_pass(Game& game);

// Advances the flicker of every flickering room. During the scare interlude
// (game state 2) the lit flashes last longer.
void update_flicker(Game& game);

}  // namespace vaultmire::view
