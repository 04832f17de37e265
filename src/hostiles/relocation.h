// Moving enemies between rooms, and the kill locks that keep rooms free.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// Counts every room's kill lock down by one frame.
void countdown_kill_locks(Game& game);

// The idle enemy i (no target) may move to another room: one time in 2001 by
// chance, or at once after it was killed. The boss and the bull come into the
// building only after play frame 8000.
void relocation_roll(Game& game, int i);

}  // namespace vaultmire::hostiles
