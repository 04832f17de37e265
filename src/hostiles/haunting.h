// The haunted paintings: looking at one too long sets off its scare.
#pragma once

#include "shell/table.h"
#include "world/world_map.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// [painting]: the painting's stare counter was raised in the view being
// drawn. Cleared by end_of_stare once the view is done with the painting.
struct StareFlags {
  Table<int, world::kPaintings> counted_in_view{};
};

// The viewed crew member looks at painting `painting` drawn at ring x
// `ring_x` (one of its ring copies) in the main pass.
void stare_at_painting(Game& game, int painting, int ring_x);
// After a painting's copies were drawn (or it is not in the viewed room).
void end_of_stare(Game& game, int painting);

}  // namespace vaultmire::hostiles
