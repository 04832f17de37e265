// Flicker and the torch window of a room with its lights out (the room's
// light itself is shell::room_light).
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::view {

// The torch window of the view being drawn: the room again in grey, clipped
// to a disc around the crosshair. The clip stays until the view resets it.
void draw_torch_pass(Game& game);

// Advances the flicker of every flickering room. During the scare interlude
// (game state 2) the lit flashes last longer.
void update_flicker(Game& game);

}  // namespace vaultmire::view
