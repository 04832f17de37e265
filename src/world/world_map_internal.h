// Ring rules that only the world's tests ask for.
#pragma once

namespace vaultmire::world {

// The wall 1..4 of any ring position (r and r +- 3960 are the same place).
int wall_of(int ring_position);

}  // namespace vaultmire::world
