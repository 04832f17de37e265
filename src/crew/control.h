// The crew's control in play: the per-player update and the crew pass.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// Raises the play-frame counter, then updates each player's crew member.
void update_players(Game& game);
// Once per play frame for all four members, then the lose and win checks.
void crew_pass(Game& game);

}  // namespace vaultmire::crew
