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
// Whether api.dat takes the driver the game window opened with: it holds the
// launcher's choice, so a driver named on the command line, or read for a
// demo, is for this run only.
enum class DriverChoice { FromLauncher, ForThisRun };
// The part after the launcher, for a given launch choice.
bool start_game_window(Game& game, int launch_choice, DriverChoice from = DriverChoice::FromLauncher);

}  // namespace vaultmire::shell
