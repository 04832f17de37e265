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

// How many frames a flickering light's lit flash lasts, at least and at most.
struct FlashLength {
  int min = 0, max = 0;
};
inline constexpr FlashLength kPlayFlash{2, 20};

// Advances the flicker of every flickering room: a dark phase of 5..100
// frames, then a lit flash of the given length.
void update_flicker(Game& game, FlashLength flash);

}  // namespace vaultmire::view
