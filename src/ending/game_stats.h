// The statistics of a game: counted during play, shown by the statistics
// screens.
#pragma once

#include "shell/table.h"

namespace vaultmire::ending {

// The entries in use; the others of 1..20 are spare, and entry 0 holds nothing.
inline constexpr int kAliensKilled = 1;
inline constexpr int kBossesKilled = 2;  // the boss and the bull
inline constexpr int kFramesPlayed = 3;  // play frames only: not the interlude, not the end screens
inline constexpr int kStatEntries = 20;

// Rows 0..20: entry 0 is kept, unused, so the record keeps the layout the
// statistics have always had.
using GameStats = Table<int, kStatEntries, 0>;

// A new game counts afresh: entries 1..20 go to 0, entry 0 is left as it is.
inline void clear_game_stats(GameStats& stats) {
  for (int i = 1; i <= kStatEntries; ++i) stats[i] = 0;
}

}  // namespace vaultmire::ending
