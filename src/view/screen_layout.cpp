/*
 * Limits drawing to the player's band, or to the whole screen with one player.
 */
#include "view/screen_layout.h"

#include "shell/game.h"

namespace vaultmire::view {

void clip_to_band(Game& game, int player) {
  const platform::Rect r = view_band(game.players, player).clip;
  game.platform.set_viewport(r.x, r.y, r.w, r.h);
}

}  // namespace vaultmire::view
