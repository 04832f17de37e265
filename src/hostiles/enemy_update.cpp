#include "hostiles/enemy_update.h"

#include "shell/game.h"

namespace vaultmire::hostiles {

void update_enemies(Game&) {}

}  // namespace vaultmire::hostiles
