// State 2: the scare interlude.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

struct InterludeState {
  // Set by the painting scare that starts the interlude: the painting 1..5
  // that scared (its big picture is bigscary_img[painting]) and the room cell
  // of the crew member who looked (its light tints the picture).
  int painting = 0;
  int room_x = 0, room_y = 0;
  int frames = 0;  // interlude frames shown so far; 0 between interludes
};

void scare_interlude(Game& game);

}  // namespace vaultmire::hud
