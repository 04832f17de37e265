#include "hostiles/records.h"

#include "shell/game.h"

namespace vaultmire::hostiles {

void update_records(Game&) {}

}  // namespace vaultmire::hostiles
