// Why play ended, kept for the end-of-play screens.
#pragma once

namespace vaultmire::ending {

inline constexpr int kQuitRequested = 1;
inline constexpr int kCrewLost = 2;
inline constexpr int kPaintingsDelivered = 3;

struct EndState {
  int end_reason = 0;  // 1 quit requested, 2 crew lost, 3 paintings delivered
};

}  // namespace vaultmire::ending
