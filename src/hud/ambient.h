// What the ambient sound keeps between frames, and the floor hum.
#pragma once

#include <array>

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

struct AmbientState {
  int hum_playing = 0;  // the floor hum that plays now, 0 none
  std::array<int, 3> enemy_in_view{};  // [1], [2]: an enemy shows in that player's view
};

// Keeps the hum of player 1's crew member's floor playing; runs in each
// player's update.
void update_hum(Game& game);

}  // namespace vaultmire::hud
