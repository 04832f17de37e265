// Whole sessions with random input, as a restless player gives them: the
// launcher, the menus and options, games for one and two players that are
// quit, lost and won, the scare, the end screens, the ending and the
// statistics. Every frame the game's invariants are checked; the sanitized
// build catches what breaks underneath.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vmsoak {

struct SoakResult {
  long frames = 0;
  int sessions = 0;
  std::map<std::string, long> frames_per_state;  // by state name
  std::vector<std::string> broken;               // the first broken invariants, with where
  long broken_count = 0;
};

// Plays sessions from `seed` until `frames` frames (launcher frames
// included) have run.
SoakResult run_soak(std::uint32_t seed, long frames);

}  // namespace vmsoak
