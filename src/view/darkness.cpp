#include "view/darkness.h"

#include "shell/game.h"

namespace vaultmire::view {

void update_flicker(Game&) {}

}  // namespace vaultmire::view
