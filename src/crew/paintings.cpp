#include "crew/paintings.h"

#include "crew/aiming.h"
#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::crew {

namespace {

bool painting_under(AimedPoint point, const world::Painting& painting) {
  return touches_panel(point, painting.ring_position - world::kPanelCentre, true);
}

}  // namespace

void painting_action(Game& game, CrewMember& m) {
  const AimedPoint point = aimed_point(m);
  bool picked_up = false;
  bool pointing = false;
  for (int i = 1; i <= world::kPaintings; ++i) {
    world::Painting& painting = game.world.painting_table[i];
    if (painting.room_x != m.room_x || painting.room_y != m.room_y || !painting_under(point, painting)) continue;
    pointing = true;
    if (m.carried_painting != 0) continue;  // no swapping
    painting.room_x = painting.room_y = painting.ring_position = 0;
    m.carried_painting = i;
    picked_up = true;
    shell::play_sound(game, game.assets.pickup_wav, {0, 0, member_number(game.crew, m)});
  }
  if (picked_up || pointing) return;
  if (!world::valid_painting(m.carried_painting)) return;

  // Put down on the aimed panel. The position is kept as aimed, off the ring
  // near its seam too; everything that looks at paintings looks a ring
  // length to either side.
  world::Painting& painting = game.world.painting_table[m.carried_painting];
  painting.room_x = m.room_x;
  painting.room_y = m.room_y;
  painting.ring_position = world::panel_centre(world::panel_number(point.x));
  m.carried_painting = 0;
  shell::play_sound(game, game.assets.pickup_wav, {0, 0, member_number(game.crew, m)});
  if (game.world.map.at(m.room_x, m.room_y).room_id == world::kPurpleRoom)
    shell::play_sound(game, game.assets.success_wav);
}

int delivered_paintings(const Game& game) {
  int n = 0;
  for (int i = 1; i <= world::kPaintings; ++i) {
    const world::Painting& painting = game.world.painting_table[i];
    if (game.world.map.at(painting.room_x, painting.room_y).room_id == world::kPurpleRoom) ++n;
  }
  return n;
}

}  // namespace vaultmire::crew
