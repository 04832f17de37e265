#include "hud/alarms.h"

#include "shell/game.h"

namespace vaultmire::hud {

void update_alarms(Game&) {}

}  // namespace vaultmire::hud
