// The minimap and the overlays.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

// The minimap key: shows or hides the minimap.
void minimap_key(Game& game);
// The static view of a dead crew member.
void draw_dead_view(Game& game, int player);
// The hint text while F1 is held.
void draw_f1_hint(Game& game);

}  // namespace vaultmire::hud
