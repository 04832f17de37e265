/*
 * Turns direction keys into crosshair and view movement, at a speed set by the stamina left. The
 * crosshair takes the movement until it would pass a side bound; then it stays there and the view
 * turns instead. update_view_wall derives the faced wall from the view position, and enter_room
 * changes rooms without touching the view.
 */
#include "crew/movement.h"

#include <cstdint>

#include "shell/game.h"
#include "world/world_map.h"

namespace vaultmire::crew {

namespace {

constexpr int kQuietFrames = 205;  // after entering a room

// The sign of stamina% - percent, compared exactly (no rounding at the steps).
int versus(const CrewMember& m, int percent) {
  // Both sides are multiplied out in 64 bits instead of dividing: stamina 900 of 3000 gives 90000
  // on each side, exactly 30 %, so the result is 0 and the speed stays 10.
  const std::int64_t have = static_cast<std::int64_t>(m.stamina) * 100;
  const std::int64_t mark = static_cast<std::int64_t>(percent) * m.max_stamina;
  return have < mark ? -1 : have > mark ? 1 : 0;
}

void turn_view(const CrewState& crew, CrewMember& m, int by) {
  m.view_position += by;
  // One correction is enough as long as a single step is shorter than the ring.
  if (m.view_position < crew.ring_min) m.view_position += world::kRingLength;
  else if (m.view_position > crew.ring_max) m.view_position -= world::kRingLength;
}

}  // namespace

int crosshair_speed(const CrewMember& m) {
  // With no reserve at all (before a game is set up) the member crawls.
  if (m.max_stamina <= 0) return 2;
  int speed = 10;
  if (versus(m, 30) < 0 && versus(m, 8) > 0) speed = 6;
  if (versus(m, 8) <= 0 && versus(m, 2) > 0) speed = 4;
  if (versus(m, 2) <= 0) speed = 2;
  return speed;
}

void move_crosshair(Game& game, int player, CrewMember& m, int speed, FrameFlags& flags) {
  const auto& actions = game.input.action_table[player];
  const ViewBounds& b = game.crew.view_bounds[player];
  if (actions[shell::kLeft] != 0) {
    flags.moved = true;
    m.aim_x -= speed;
    // The view turns by the full speed even if the crosshair had less room: bound 100, aim 104,
    // speed 10 leaves aim 100 and turns the view 10.
    if (m.aim_x < b.left) {
      m.aim_x = b.left;
      turn_view(game.crew, m, -speed);
    }
  }
  if (actions[shell::kUp] != 0) {
    flags.moved = true;
    m.aim_y -= speed;
    if (m.aim_y < b.top) m.aim_y = b.top;
  }
  if (actions[shell::kRight] != 0) {
    flags.moved = true;
    m.aim_x += speed;
    if (m.aim_x > b.right) {
      m.aim_x = b.right;
      turn_view(game.crew, m, speed);
    }
  }
  if (actions[shell::kDown] != 0) {
    flags.moved = true;
    m.aim_y += speed;
    if (m.aim_y > b.bottom) m.aim_y = b.bottom;
  }
}

void update_view_wall(CrewMember& m) {
  const int c = m.view_position + kViewCentre;
  if (c == 0) return;
  // A centre beyond either end of the ring belongs to the wall across the seam. Within it, c - 1
  // keeps a wall's last pixel on that wall: kWallWidth gives 1, kWallWidth + 1 gives 2.
  if (c < 0) m.view_wall = world::kSouth;
  else if (c > world::kRingLength) m.view_wall = world::kWest;
  else m.view_wall = (c - 1) / world::kWallWidth + 1;
}

void enter_room(CrewMember& m, int x, int y) {
  m.room_x = x;
  m.room_y = y;
  m.scare_roll = 0;
  m.scare_timer = kQuietFrames;
  m.scare_position = 0;
  m.scare_rise = 0;
}

}  // namespace vaultmire::crew
