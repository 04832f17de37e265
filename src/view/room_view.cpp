#include "view/room_view.h"

#include "shell/game.h"

namespace vaultmire::view {

void glow_step(Game&) {}

void draw_player_view(Game&, int) {}

}  // namespace vaultmire::view
