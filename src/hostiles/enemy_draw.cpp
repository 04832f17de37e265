#include "hostiles/enemy_draw.h"

#include "shell/game.h"

namespace vaultmire::hostiles {

void draw_enemy(Game&, int, int) {}

void draw_deaths(Game&, int) {}

void draw_effects(Game&) {}

}  // namespace vaultmire::hostiles
