// The blocks of the frame loop, one per game state, in dispatch order. Game
// holds a table of them so that tests can stand in their own blocks.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

using Block = void (*)(Game&);

struct StateBlocks {
  Block title_menu;        // state 0
  Block action_refresh;    // while a game is in progress
  Block options;           // state 5
  Block new_game_setup;    // state 100
  Block play;              // state 1
  Block scare_interlude;   // state 2
  Block end_of_play;       // state 3
  Block end_screen;        // state 4
  Block ending_text;       // state 112
  Block statistics;        // states 33 and 34
};

// The game's own blocks.
StateBlocks game_blocks();

}  // namespace vaultmire::shell
