// State 1: one play frame, every subsystem in its fixed order.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

void play_frame(Game& game);

}  // namespace vaultmire::shell
