#include "crew/doors.h"

#include "crew/aiming.h"
#include "crew/movement.h"
#include "crew/paintings.h"
#include "shell/game.h"

namespace vaultmire::crew {

namespace {

constexpr int kEntryAimX = kViewCentre - kCrosshairCentre;
constexpr int kEntryAimY = 161;

struct ChosenExit {
  int wall = 0;  // 0 none
  int centre = 0;
};

// The exit under the aimed point. Walls are tried west, north, east, south
// and a later match wins; the west and south exits are also tried a ring
// length to either side.
ChosenExit exit_under(const Game& game, const CrewMember& m, AimedPoint point) {
  ChosenExit chosen;
  for (int wall = world::kWest; wall <= world::kSouth; ++wall) {
    const std::optional<int> start = world::exit_ring_position(game.world.map, m.room_x, m.room_y, wall);
    if (!start) continue;
    const bool copies = wall == world::kWest || wall == world::kSouth;
    if (touches_panel(point, *start, copies)) chosen = {wall, *start + world::kPanelCentre};
  }
  return chosen;
}

void pass_door(CrewMember& m, ChosenExit exit) {
  int x = m.room_x, y = m.room_y;
  switch (exit.wall) {
    case world::kWest: x -= 1; break;
    case world::kNorth: y -= 1; break;
    case world::kEast: x += 1; break;
    default: y += 1; break;
  }
  enter_room(m, x, y);
  // The new room is shown at the ring position the door had.
  m.view_position = exit.centre - kViewCentre;
  m.aim_x = kEntryAimX;
  m.aim_y = kEntryAimY;
}

}  // namespace

void action_on_exit(Game& game, int player, CrewMember& m, FrameFlags& flags) {
  if (game.input.action_table[player][shell::kAction] == 0) return;
  const AimedPoint point = aimed_point(m);
  // Slime hides both the exit and the painting of its panel.
  if (panel_slimed(game, m.room_x, m.room_y, world::panel_of(point.x))) return;
  const ChosenExit exit = exit_under(game, m, point);
  if (exit.wall == 0) {
    painting_action(game, m);
    return;
  }
  pass_door(m, exit);
  flags.through_door = true;
}

}  // namespace vaultmire::crew
