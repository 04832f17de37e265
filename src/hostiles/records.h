// Short-lived records: the blast of a shot and the dying animation of a
// killed enemy. Each kind lives in its own list, in the order it was added.
#pragma once

#include <vector>

namespace vaultmire {
struct Game;
}

namespace vaultmire::hostiles {

// The blast of one shot, at the shot point of the shooter's room.
struct Effect {
  int x = 0;     // ring position of the shot point
  int y = 0;     // height of the shot point in the view
  int life = 0;  // frames left, 8 at creation
  int room_x = 0, room_y = 0;
  bool operator==(const Effect&) const = default;
};

// A killed enemy's dying animation where it stood, at its size when it died.
struct Death {
  int x = 0;      // the enemy's ring_x
  int y = 0;      // unused
  int frame = 0;  // animation counter, 4 at creation
  int room_x = 0, room_y = 0;
  float scale = 0;  // pictures are drawn at twice this
  int offset_x = 0, offset_y = 0;
  int kind = 0;  // 1 alien, 2 boss, 3 bull
  bool operator==(const Death&) const = default;
};

struct Records {
  std::vector<Effect> effects;
  std::vector<Death> deaths;
};

void add_effect(Game& game, const Effect& effect);
void add_death(Game& game, const Death& death);
// Empties both lists (a new game).
void clear_records(Game& game);

// Ages the effect and death records and drops the finished ones.
void update_records(Game& game);

}  // namespace vaultmire::hostiles
