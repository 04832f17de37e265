#include "shell/frame_loop.h"

#include <cstdint>
#include <string>

#include "shell/game.h"
#include "shell/menu_keys.h"

namespace vaultmire::shell {

void count_frame(Game& game) {
  FpsCounter& c = game.fps_counter;
  c.frames += 1;
  const int now = game.platform.millisecs();
  // Counted as the clock's unsigned difference, so the count goes on when
  // the millisecond counter wraps round.
  const auto since = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(c.last_update);
  // The interval must exceed 1000 ms: 60 frames counted by 1001 ms give an fps of 60, while at
  // exactly 1000 ms counting goes on.
  if (static_cast<int>(since) > 1000) {
    c.fps = c.frames;
    c.frames = 0;
    c.last_update = now;
  }
}

void debug_overlay(Game& game) {
  if (key_hit(game, kF12) == 1) game.debug_overlay = 1 - game.debug_overlay;
  if (game.debug_overlay != 1) return;
  platform::Platform& p = game.platform;
  const int r = p.rand(0, 255);
  const int g = p.rand(0, 255);
  const int b = p.rand(0, 255);
  p.set_color(r, g, b);
  p.draw_text(std::to_string(game.fps_counter.fps), 16, 16);
  p.draw_text(std::to_string(game.graphics_mode), 16, 32);
  if (!game.front.network_overlay.empty()) p.draw_text(game.front.network_overlay, 16, 48);
  p.set_color(255, 255, 255);
}

namespace {

// The state is tested afresh on each line. If title_menu sets state 5, options runs in the same
// frame; a block that sets state 0 waits for the next.
void dispatch(Game& game) {
  const StateBlocks& b = game.blocks;
  if (game.game_state == 0) b.title_menu(game);
  if (game.game_in_progress == 1) b.action_refresh(game);
  if (game.game_state == 5) b.options(game);
  if (game.game_state == 100) b.new_game_setup(game);
  if (game.game_state == 1) b.play(game);
  if (game.game_state == 2) b.scare_interlude(game);
  if (game.game_state == 3) b.end_of_play(game);
  if (game.game_state == 4) b.end_screen(game);
  if (game.game_state == 112) b.ending_text(game);
  if (game.game_state == 33 || game.game_state == 34) b.statistics(game);
}

}  // namespace

void run_frame(Game& game) {
  platform::Platform& p = game.platform;
  Program* around = game.program;
  if (game.graphics_mode == 2) p.wait_timer(game.frame_ticker);
  if (around != nullptr && around->holding(game)) {
    around->held_frame(game);
    return;
  }
  count_frame(game);
  if (around != nullptr) around->before_input(game);
  input_update(game);
  // A screen of the program's own (its Settings, say) may stand in for the
  // frame's state blocks: play then waits under it as under Pause.
  const bool replaced = around != nullptr && around->replaces_blocks(game);
  if (!replaced) {
    steer_menus(game);
    dispatch(game);
  }
  debug_overlay(game);
  const bool hold = around != nullptr && around->before_present(game);
  // The end-of-play screen presents and clears inside its own block; a held
  // frame is kept to be shown again.
  if (game.game_state != 4) {
    p.present();
    if (!hold) p.clear_screen();
  }
  if (around != nullptr) around->after_present(game);
  if (p.close_requested()) p.end_program();
}

}  // namespace vaultmire::shell
