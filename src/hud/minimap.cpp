#include "hud/minimap.h"

#include "shell/game.h"

namespace vaultmire::hud {

void minimap_key(Game&) {}

void draw_dead_view(Game&, int) {}

void draw_f1_hint(Game&) {}

}  // namespace vaultmire::hud
