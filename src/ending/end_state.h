// Why play ended and what the screens after it keep, plus the scare
// interlude's frame counter.
#pragma once

namespace vaultmire::ending {

inline constexpr int kQuitRequested = 1;
inline constexpr int kCrewLost = 2;
inline constexpr int kPaintingsDelivered = 3;

// Frames the failure and completion captions stay up.
inline constexpr int kEndScreenFrames = 200;

struct EndState {
  int end_reason = 0;  // 1 quit requested, 2 crew lost, 3 paintings delivered
  int end_countdown = 0;  // end-screen frames shown for reasons 2 and 3
  int interlude_frames = 0;  // scare interlude frames shown so far; 0 between interludes
};

}  // namespace vaultmire::ending
