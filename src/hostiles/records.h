// Short-lived effect and death records.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// Ages the effect and death records and drops the finished ones.
void update_records(Game& game);

}  // namespace vaultmire::hostiles
