#include "ending/end_of_play.h"

#include "shell/game.h"

namespace vaultmire::ending {

void end_of_play(Game& game) { game.game_state = 4; }

// This screen presents its own frames.
void end_screen(Game& game) {
  game.platform.present();
  game.platform.clear_screen();
}

}  // namespace vaultmire::ending
