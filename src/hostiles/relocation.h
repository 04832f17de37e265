// Moving enemies between rooms, and the kill locks that keep rooms free.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// Counts every room's kill lock down by one frame.
void countdown_kill_locks(Game& game);

}  // namespace vaultmire::hostiles
