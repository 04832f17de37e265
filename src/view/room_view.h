// Each player's view of the current room.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::view {

// Advances the glow shared by the room views.
void glow_step(Game& game);
// Draws the room of the player's crew member, lit or dark.
void draw_player_view(Game& game, int player);

}  // namespace vaultmire::view
