// The steps of the new-game setup that its tests drive one by one; the
// game itself only calls setup_new_game.
#pragma once

#include "world/new_game.h"

namespace vaultmire::world {

// Rooms that may get slime, a painting or an enemy: every room off floor 1
// except the purple room.
RoomList eligible_rooms(const WorldMap& map);

// Slimes every panel of `walls` adjacent walls from `first_wall` on, wrapping
// from wall 4 to wall 1, with a random amount per panel.
void slime_walls(Game& game, int x, int y, int first_wall, int walls);

// A painting centred on an exit panel of room (x, y) moves one panel left or
// right at random; returns where it ends up.
int clear_of_exits(Game& game, int x, int y, int ring_position);

}  // namespace vaultmire::world
