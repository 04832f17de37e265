// Start-up: from the launcher to the first frame of the title menu.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

// Runs the launcher, opens the game window, builds the tables and loads every
// asset. Returns false (after saying why on standard error) when no game
// window can be opened.
bool start_up(Game& game);
// The part after the launcher, for a given launch choice.
bool start_game_window(Game& game, int launch_choice);
// True on a first start: none of the game's settings files exists yet (read
// before the game window writes api.dat).
bool first_start(Game& game);

}  // namespace vaultmire::shell
