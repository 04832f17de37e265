#include "ending/ending_text.h"

#include "shell/game.h"

namespace vaultmire::ending {

void ending_text(Game&) {}

}  // namespace vaultmire::ending
