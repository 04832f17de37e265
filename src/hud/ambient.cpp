#include "hud/ambient.h"

#include "shell/game.h"

namespace vaultmire::hud {

void update_hum(Game&) {}

}  // namespace vaultmire::hud
