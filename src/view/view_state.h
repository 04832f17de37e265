// What the room views keep: the purple room's glow, which runs across frames,
// and the values of the view being drawn, which each player's view sets at
// its start so that everything drawn inside it can read them.
#pragma once

namespace vaultmire::view {

struct ViewState {
  // The purple room's glow, 0..20, shared by every view.
  int glow_level = 0;
  int glow_falling = 0;  // 0 rising, 1 falling

  // The view being drawn.
  int player = 0;              // 1 or 2
  int viewed = 0;              // crew member seen through the view
  int other = 0;               // the other player's crew member, 0 with one player
  int band_offset = 0;         // the offset of the player's band (screen_layout.h)
  int climb_offset = 0;        // vertical shift while the viewed member climbs
  int other_climb_offset = 0;  // the same for the other member
  int torch = 0;               // 1: the room is dark and gets the torch window
};

}  // namespace vaultmire::view
