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
// Floor, panels, exits, paintings, slime, enemies, deaths, scare eyes and
// ladder of the viewed room, in the draw state in force (its colour tints
// them). `pass` is kMainPass or kTorchPass; only the main pass stares at the
// paintings and starts the big alarm.
void draw_room_contents(Game& game, int pass);

}  // namespace vaultmire::view
