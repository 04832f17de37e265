#include "ending/end_of_play.h"

#include "ending/screen_frame.h"
#include "shell/game.h"

namespace vaultmire::ending {

namespace {

using platform::Blend;


// The caption of an end reason; 0 (nothing to draw) for any other value.
int caption_of(const Game& game, int reason) {
  switch (reason) {
    case kQuitRequested: return game.assets.endgame_png;
    case kCrewLost: return game.assets.failed_png;
    case kPaintingsDelivered: return game.assets.complete_png;
    default: return 0;
  }
}

void draw_caption(Game& game) {
  const int caption = caption_of(game, game.end.end_reason);
  if (caption != 0) game.platform.draw_image(caption, 512, 384, 0);
}

// The game is over: the action table is no longer refreshed, and the next
// game starts afresh from the title menu.
void finish_game(Game& game, int next_state) {
  game.game_in_progress = 0;
  game.game_state = next_state;
}

// The quit question. Yes is taken first: once the game has ended, a No or
// Escape in the same frame must not lead back into it.
void answer_quit(Game& game) {
  const auto& global = game.input.action_table[0];
  if (global[shell::kYesHit] != 0) {
    finish_game(game, 0);
    return;
  }
  if (global[shell::kNoHit] != 0 || shell::key_hit(game, shell::kEscapeKey) == 1) game.game_state = 1;
}

void count_down(Game& game, int next_state) {
  game.end.end_countdown += 1;
  if (game.end.end_countdown < kEndScreenFrames) return;
  game.end.end_countdown = 0;
  finish_game(game, next_state);
}

}  // namespace

// One frame: the last play picture, darkened, under the caption.
void end_of_play(Game& game) {
  platform::Platform& p = game.platform;
  draw_specks_background(game);
  p.set_origin(0, 0);
  p.set_viewport(0, 0, 1024, 768);
  p.set_scale(8, 6);
  p.set_blend(Blend::Alpha);
  p.set_alpha(0.7F);
  p.draw_image(game.assets.shader_png, 0, 0, 0);
  p.set_blend(Blend::Mask);
  p.set_alpha(1.0F);
  p.set_scale(1, 1);
  draw_caption(game);
  p.present();
  // The back buffer holds nothing useful after a present; the end screen
  // starts on a cleared one like each of its later frames.
  p.clear_screen();
  game.end.end_countdown = 0;
  game.game_state = 4;
}

// This screen presents its own frames, held to the 60 Hz ticker.
void end_screen(Game& game) {
  platform::Platform& p = game.platform;
  p.stop_channel(game.assets.hum_channel);
  p.wait_timer(game.frame_ticker);
  draw_specks_background(game);
  switch (game.end.end_reason) {
    case kQuitRequested: answer_quit(game); break;
    case kCrewLost: count_down(game, 33); break;
    case kPaintingsDelivered: count_down(game, 112); break;
    // A screen with no reason to be up would never leave: the game ends.
    default: finish_game(game, 0); break;
  }
  draw_caption(game);
  p.present();
  p.clear_screen();
}

}  // namespace vaultmire::ending
