#include "hud/scare_interlude.h"

#include "shell/game.h"

namespace vaultmire::hud {

void scare_interlude(Game&) {}

}  // namespace vaultmire::hud
