// Why play ended and what the screens after it keep.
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
};

}  // namespace vaultmire::ending
