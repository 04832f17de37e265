// The minimap and the overlays.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

// The minimap key (M): shows or hides the minimap, fading it over 25 frames;
// runs every play frame before the players are updated.
void minimap_key(Game& game);
// The 3x3-room map of the floor around a player's crew member, in the top
// right corner of that player's view.
void draw_minimap(Game& game, int player);
// The static view of a dead crew member, drawn in place of the room.
void draw_dead_view(Game& game, int player);
// The hint text while F1 is held: where a painting still waits.
void draw_f1_hint(Game& game);

}  // namespace vaultmire::hud
