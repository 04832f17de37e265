// The asset slots: one handle per picture, sound and channel of the game.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

struct AssetSlots {
  int loading_png = 0;
};

// Loads the loading picture and shows it on a cleared screen.
void show_loading_picture(Game& game);
// Loads every picture and sound of the game into its slot.
void load_game_assets(Game& game);

}  // namespace vaultmire::shell
