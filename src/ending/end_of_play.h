// States 3 and 4: the end of play and the end-of-play screen.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::ending {

void end_of_play(Game& game);
void end_screen(Game& game);

}  // namespace vaultmire::ending
