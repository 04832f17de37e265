// State 100: the random setup of a new game, and the picture warm-up on the
// first play frame after it.
#pragma once

#include "shell/table.h"
#include "world/world_map.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::world {

struct RoomXY {
  int x = 0, y = 0;
};

// The rooms a placement step may still pick from, in scan order (x outer,
// y inner), entries [1..count].
struct RoomList {
  Table<RoomXY, kMapWidth * kMapHeight> entry{};
  int count = 0;

  void add(int x, int y);
  // Drops entry k, shifting the later ones down, so no room is picked twice.
  void remove(int k);
};

// The whole of state 100; ends by switching to play (state 1).
void setup_new_game(Game& game);

// On the first play frame after a setup (game.warm_up_armed = 1) draws every
// picture that play uses once, off the screen, so that all textures exist
// before the first real frame; then disarms.
void warm_up_images(Game& game);

}  // namespace vaultmire::world
