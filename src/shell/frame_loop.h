// One pass of the frame loop and the pieces it is made of.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

inline constexpr int kF12 = 123;

// Counts a frame; after each whole second `fps` takes the count.
void count_frame(Game& game);
// The F12 frame-rate overlay, drawn in every state.
void debug_overlay(Game& game);
// One frame: pacing, input, the state blocks in their fixed order (a block
// that changes the state lets the new state's later blocks run at once), the
// overlay, present, and the window-close test; the game's program around it
// (if any) at its fixed points.
void run_frame(Game& game);

}  // namespace vaultmire::shell
