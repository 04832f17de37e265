#include "hostiles/relocation.h"

#include "shell/game.h"
#include "world/new_game.h"

namespace vaultmire::hostiles {

namespace {

constexpr int kFirstOuterX = 5;  // the top floor (x 1..4) never gets enemies
constexpr int kRollRange = 2000;
constexpr int kRollMoves = 1234;
constexpr int kLateGameFrame = 8000;  // the boss and the bull stay out until then

// Rooms the boss and the bull may enter: the lower floors' part of the map.
constexpr int kBigLastX = 25;
constexpr int kBigFirstY = 17;

bool enemy_in(const Game& game, int x, int y) {
  for (int i = 1; i <= kEnemyCount; ++i) {
    const Enemy& e = game.enemies[i];
    if (e.room_x == x && e.room_y == y) return true;
  }
  return false;
}

// A room an enemy may be moved into: a room with no kill lock and no enemy.
bool open_room(const Game& game, int x, int y) {
  const world::Cell& cell = game.world.map.at(x, y);
  return cell.colour_scheme > 0 && cell.kill_lock == 0 && !enemy_in(game, x, y);
}

world::RoomList alien_rooms(const Game& game) {
  world::RoomList list;
  for (int x = kFirstOuterX; x <= world::kMapWidth; ++x)
    for (int y = 1; y <= world::kMapHeight; ++y) {
      const int id = game.world.map.at(x, y).room_id;
      if (id != 1 && id != 999 && open_room(game, x, y)) list.add(x, y);
    }
  return list;
}

world::RoomList big_rooms(const Game& game) {
  world::RoomList list;
  for (int x = kFirstOuterX; x <= kBigLastX; ++x)
    for (int y = kBigFirstY; y <= world::kMapHeight; ++y)
      if (open_room(game, x, y)) list.add(x, y);
  return list;
}

}  // namespace

void countdown_kill_locks(Game& game) {
  for (int x = kFirstOuterX; x <= world::kMapWidth; ++x)
    for (int y = 1; y <= world::kMapHeight; ++y) {
      world::Cell& cell = game.world.map.at(x, y);
      if (cell.kill_lock > 0) cell.kill_lock -= 1;
    }
}

// A move keeps the ring position, the direction and the animation: the enemy
// shows up in the new room where it stood in the old one. With no room to go
// to (a map with fewer rooms than enemies) it stays put and, if it was
// killed, tries again in its next update.
void relocation_roll(Game& game, int i) {
  Enemy& e = game.enemies[i];
  const int roll = game.platform.rand(0, kRollRange);
  if (roll != kRollMoves && e.respawn_now <= 0) return;

  const bool big = i >= kBoss;
  const world::RoomList list = big ? big_rooms(game) : alien_rooms(game);
  if (list.count == 0) return;
  const world::RoomXY to = list.entry[game.platform.rand(1, list.count)];
  e.respawn_now = 0;
  if (big && game.crew.play_frames <= kLateGameFrame) {
    e.room_x = 0;
    e.room_y = 0;
    return;
  }
  e.room_x = to.x;
  e.room_y = to.y;
}

}  // namespace vaultmire::hostiles
