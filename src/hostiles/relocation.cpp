#include "hostiles/relocation.h"

#include "shell/game.h"

namespace vaultmire::hostiles {

void countdown_kill_locks(Game&) {}

}  // namespace vaultmire::hostiles
