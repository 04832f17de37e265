/*
 * Charges a member's stamina for what the frame flags report, lets an idle member recover, and
 * applies the dead and ammo room rules.
 */
#include "crew/stamina.h"

#include "crew/control.h"
#include "shell/game.h"

namespace vaultmire::crew {

namespace {

constexpr int kMoveCost = 3, kShotCost = 35, kDoorCost = 125, kClimbCost = 500;
constexpr int kRest = 4;

void rest(CrewMember& m) {
  m.stamina += kRest;
  if (m.stamina > m.max_stamina) m.stamina = m.max_stamina;
}

}  // namespace

void update_stamina(CrewMember& m, const FrameFlags& flags) {
  if (flags.moved) m.stamina -= kMoveCost;
  if (flags.fired) m.stamina -= kShotCost;
  if (flags.through_door) m.stamina -= kDoorCost;
  if (flags.started_climb) m.stamina -= kClimbCost;
  // Raised to zero before the rest is added: a climb begun with 100 left ends the frame at 4, not
  // at -396.
  if (m.stamina < 0) m.stamina = 0;
  // Starting a climb does not stop the rest.
  if (!flags.moved && !flags.fired && !flags.through_door) rest(m);
}

void supply(Game& game, int c) {
  CrewMember& m = game.crew.crew_table[c];
  if (!is_controlled(game, c)) rest(m);
  // Comes after the rest above, so a dead member does not keep the stamina just regained.
  if (m.dead == 1) {
    m.stamina = 0;
    m.ammo = 0;
  }
  if (game.world.map.at(m.room_x, m.room_y).room_id == world::kAmmoRoom) m.ammo = m.max_ammo;
}

}  // namespace vaultmire::crew
