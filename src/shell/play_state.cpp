#include "shell/play_state.h"

#include "shell/game.h"

namespace vaultmire::shell {

void play_frame(Game&) {}

}  // namespace vaultmire::shell
