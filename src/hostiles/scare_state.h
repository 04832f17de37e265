// What the painting scare leaves for the scare interlude, and the per-view
// stare flags of the paintings.
#pragma once

#include "shell/table.h"

namespace vaultmire::hostiles {

struct ScareState {
  // Set when a scare starts the interlude: the painting 1..5 that scared
  // (its big picture is bigscary_img[painting]) and the room cell of the crew
  // member who looked (its light tints the picture).
  int painting = 0;
  int room_x = 0, room_y = 0;
  // [painting 1..5]: the painting's counter was raised in the view being drawn.
  // Cleared by end_of_stare once the view is done with the painting.
  Table<int, 5> counted_in_view{};
};

}  // namespace vaultmire::hostiles
