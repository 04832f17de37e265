// The two passes of a room's drawing: the main pass, and the torch pass that
// redraws the room inside the torch window of a dark room.
#pragma once

namespace vaultmire::view {

inline constexpr int kMainPass = 0;
inline constexpr int kTorchPass = 1;

}  // namespace vaultmire::view
