#include "ending/statistics.h"

#include "shell/game.h"

namespace vaultmire::ending {

void statistics(Game&) {}

}  // namespace vaultmire::ending
