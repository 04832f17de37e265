// One soak process: vaultmire_soak SEED FRAMES. Prints the frames spent in
// each state and every broken invariant; exits 1 when any invariant broke
// (a sanitizer report ends the process on its own).
#include <cstdio>
#include <cstdlib>

#include "soak/soak_session.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vaultmire_soak SEED FRAMES\n");
    return 2;
  }
  const auto seed = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const long frames = std::strtol(argv[2], nullptr, 10);
  const vmsoak::SoakResult r = vmsoak::run_soak(seed, frames);
  std::printf("seed %u: %ld frames in %d sessions\n", seed, r.frames, r.sessions);
  for (const auto& [state, n] : r.frames_per_state) std::printf("state %s %ld\n", state.c_str(), n);
  for (const std::string& b : r.broken) std::printf("broken %s\n", b.c_str());
  std::printf("invariants broken %ld\n", r.broken_count);
  return r.broken_count == 0 ? 0 : 1;
}
