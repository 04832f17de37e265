/*
 * Fills the frame loop's table with the game's own functions. The initializers are designated, so
 * they must follow the field order of StateBlocks, and a block left out would be a null pointer,
 * not a compile error.
 */
#include "shell/state_blocks.h"

#include "ending/end_of_play.h"
#include "ending/ending_text.h"
#include "ending/statistics.h"
#include "frontend/options_screen.h"
#include "frontend/title_menu.h"
#include "hud/scare_interlude.h"
#include "shell/input.h"
#include "shell/play_state.h"
#include "world/new_game.h"

namespace vaultmire::shell {

StateBlocks game_blocks() {
  return {
      .title_menu = frontend::title_menu,
      .action_refresh = refresh_action_table,
      .options = frontend::options_screen,
      .new_game_setup = world::setup_new_game,
      .play = play_frame,
      .scare_interlude = hud::scare_interlude,
      .end_of_play = ending::end_of_play,
      .end_screen = ending::end_screen,
      .ending_text = ending::ending_text,
      .statistics = ending::statistics,
  };
}

}  // namespace vaultmire::shell
