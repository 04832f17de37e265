#include "crew/control.h"

#include "shell/game.h"

namespace vaultmire::crew {

void update_players(Game&) {}

void crew_pass(Game&) {}

}  // namespace vaultmire::crew
