/*
 * Runs the steps from launcher to loaded game in a fixed order, giving up with false when the
 * launcher or the window opening yields kLaunchRunning.
 */
#include "shell/startup.h"

#include "crew/control.h"
#include "shell/game.h"
#include "shell/launcher.h"

namespace vaultmire::shell {

bool start_up(Game& game) {
  const int choice = run_launcher(game);
  return choice != kLaunchRunning && start_game_window(game, choice);
}

bool start_game_window(Game& game, int launch_choice, DriverChoice from) {
  platform::Platform& p = game.platform;
  // The result names the driver that opened, which need not be the one asked for.
  const int opened = open_game_window(game, launch_choice);
  if (opened == kLaunchRunning) return false;
  p.set_app_title("Vaultmire");
  if (game.program != nullptr) game.program->window_opened(game);
  // The driver that worked, so the next launcher offers it first.
  if (from == DriverChoice::FromLauncher) save_api_settings(game, opened == kPlayDirect3D7 ? 1 : 0);
  p.set_mask_color(255, 255, 255);
  game.frame_ticker = p.create_timer(60);
  p.seed_random(p.millisecs());
  show_loading_picture(game);
  crew::create_crew_table(game);
  load_game_assets(game);
  world::load_world_map(game);
  // State 0 is the title menu, entered once the loading steps above have run.
  game.game_state = 0;
  return true;
}

}  // namespace vaultmire::shell
