// The crew's control in play: the per-player update and the crew pass.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::crew {

// Raises the play-frame counter, then updates each player's crew member.
void update_players(Game& game);
// At start-up: each member's face picture is its own number, for the whole run.
void create_crew_table(Game& game);
// The update of player p (1 or 2) and the member it controls.
void update_player(Game& game, int player);
// "Change char": the player takes the next crew member, never the other
// player's; dead members are not skipped.
void change_character(Game& game, int player);
// Whether a player controls member c.
bool is_controlled(const Game& game, int c);
// Once per play frame for all four members, then the lose and win checks.
void crew_pass(Game& game);

}  // namespace vaultmire::crew
