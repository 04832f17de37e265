#include "hostiles/haunting.h"

#include "shell/game.h"

namespace vaultmire::hostiles {

void stare_at_painting(Game&, int, int) {}

void end_of_stare(Game&, int) {}

}  // namespace vaultmire::hostiles
