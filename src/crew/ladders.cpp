/*
 * Takes a member from a key press to the room at a ladder's other end. use_ladder sets
 * ladder_approach to 1, advance_ladder turns the view until it becomes 2, and start_climb turns
 * that into a climb with a signed count. advance_ladder then steps the count through 0, where the
 * room changes, to the opposite end, where the climb fields clear.
 */
#include "crew/ladders.h"

#include "crew/movement.h"
#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::crew {

namespace {

constexpr int kApproachStep = 8;
constexpr int kDown = 1, kUp = 2;

const world::Cell& room_of(const Game& game, const CrewMember& m) { return game.world.map.at(m.room_x, m.room_y); }

// A last step that overshoots is clamped, or a distance that is no multiple of 8 would swing about
// the target for ever. With the ladder at 1000 the target is 488: a view at 483 steps to 491, is
// set back to 488 and counts as arrived in the same frame.
void approach(const world::Cell& room, CrewMember& m) {
  const int target = room.ladder_position - kViewCentre;
  if (m.view_position < target) {
    m.view_position += kApproachStep;
    if (m.view_position > target) m.view_position = target;
  } else if (m.view_position > target) {
    m.view_position -= kApproachStep;
    if (m.view_position < target) m.view_position = target;
  }
  if (m.view_position == target) m.ladder_approach = 2;
}

void end_climb(CrewMember& m) {
  m.climb = 0;
  m.climb_count = 0;
  m.climb_target_x = 0;
  m.climb_target_y = 0;
}

}  // namespace

void use_ladder(Game& game, int player, CrewMember& m) {
  const world::Cell& room = room_of(game, m);
  if (room.ladder_kind <= 0) return;
  // Only the ladder itself counts, not its copy a ring length away.
  const bool on_screen = m.view_position > room.ladder_position - 800 && m.view_position < room.ladder_position - 224;
  if (on_screen && game.input.action_table[player][shell::kUseLadder] != 0)
    m.ladder_approach = 1;
}

void start_climb(Game& game, CrewMember& m, FrameFlags& flags) {
  if (m.ladder_approach != 2) return;
  const world::Cell& room = room_of(game, m);
  // Cleared at once, so one approach gives one sound and one climb.
  m.ladder_approach = 0;
  shell::play_sound(game, game.assets.ladder_wav);
  if (room.ladder_kind == kDown) {
    m.climb = kDown;
    m.climb_count = kHalfClimb;
  } else {
    m.climb = kUp;
    // Up counts from -47 to 47, down from 47 to -47; either way 0 comes after 47 frames.
    m.climb_count = -kHalfClimb;
  }
  m.climb_target_x = room.ladder_target_x;
  m.climb_target_y = room.ladder_target_y;
  flags.started_climb = true;
}

// Both ends of a ladder stand at the same ring position, so the view, which
// a climb leaves alone, arrives centred on the ladder of the new room.
void advance_ladder(const Game& game, CrewMember& m) {
  if (m.ladder_approach == 1) approach(room_of(game, m), m);
  if (m.climb != kDown && m.climb != kUp) return;
  m.climb_count += m.climb == kDown ? -1 : 1;
  if (m.climb_count == 0) enter_room(m, m.climb_target_x, m.climb_target_y);
  // Must follow the room change: end_climb puts the count back to 0, which the test above would
  // take for half way.
  if (m.climb_count == (m.climb == kDown ? -kHalfClimb : kHalfClimb)) end_climb(m);
}

void leave_ladder(CrewMember& m) {
  m.ladder_approach = 0;
  m.climb = 0;
  m.climb_count = 0;
  m.climb_target_x = 0;
  m.climb_target_y = 0;
}

}  // namespace vaultmire::crew
