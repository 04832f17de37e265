// Enemies, and the records of shots and deaths, as a player's view draws them.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// Draws enemy `enemy` in the view being drawn (ring coordinates through the
// view's origin); `pass` is view::kMainPass or view::kTorchPass.
void draw_enemy(Game& game, int enemy, int pass);
// The dying enemies of the viewed room.
void draw_deaths(Game& game, int pass);
// The blasts of the shots in the viewed room.
void draw_effects(Game& game);

}  // namespace vaultmire::hostiles
