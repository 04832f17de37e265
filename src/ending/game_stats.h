// The statistics of a game: counted during play, shown by the statistics
// screens.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace vaultmire::ending {

// The entries in use; the others of 1..20 are spare, and entry 0 holds nothing.
inline constexpr int kAliensKilled = 1;
inline constexpr int kBossesKilled = 2;  // the boss and the bull
inline constexpr int kFramesPlayed = 3;  // play frames only: not the interlude, not the end screens
inline constexpr int kStatEntries = 20;

struct GameStats {
  std::array<int, kStatEntries + 1> entries{};

  int& operator[](int i) { return entries[static_cast<std::size_t>(i)]; }
  int operator[](int i) const { return entries[static_cast<std::size_t>(i)]; }
  bool operator==(const GameStats&) const = default;
};

// A new game counts afresh: entries 1..20 go to 0, entry 0 is left as it is.
inline void clear_game_stats(GameStats& stats) { std::fill(stats.entries.begin() + 1, stats.entries.end(), 0); }

}  // namespace vaultmire::ending
