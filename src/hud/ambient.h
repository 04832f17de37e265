// What the HUD and the ambient sound keep between frames, and the floor hum.
#pragma once

#include "shell/table.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

inline constexpr int kDeadHum = 41;     // hum_playing while player 1's member is dead
inline constexpr int kMinimapFull = 25;  // minimap_level when fully shown

struct AmbientState {
  int hum_playing = 0;  // the floor hum that plays now, 0 none, kDeadHum the dead member's
  int hum_index = 0;    // the floor hum chosen last; kept for room ids that name no floor
  Table<int, 2> enemy_in_view{};  // [player 1..2]: an enemy shows in that player's view
  int other_alarm = 0;  // an uncontrolled crew member shares a room with an enemy (this frame)

  // The minimap lives for the whole run: a new game keeps it as the last one left it.
  int minimap_visible = 1;
  int minimap_level = kMinimapFull;  // 0..25, alpha = level / 33
  int minimap_fade = 0;              // 0 none, 1 opening, 2 closing
};

// Keeps the hum of player 1's crew member's floor playing; runs in each
// player's update.
void update_hum(Game& game);

}  // namespace vaultmire::hud
