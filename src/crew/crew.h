// The crew: four members (1 Ben, 2 Edward, 3 Joe, 4 Harry), which player
// controls whom, and the counters a play frame keeps.
#pragma once

#include <string_view>

#include "shell/table.h"

namespace vaultmire::crew {

inline constexpr int kCrewSize = 4;

struct CrewMember {
  int aim_x = 0;          // crosshair's top-left within the view, 0..993
  int aim_y = 0;          // 38..291
  int view_position = 0;  // ring position at the view's left edge, -512..3448
  int room_x = 0, room_y = 0;
  int ammo = 0, max_ammo = 0;
  int stamina = 0, max_stamina = 0;
  int carried_painting = 0;  // 1..5, 0 none
  int dead = 0;
  int fired = 0;
  int face = 0;  // face_img index
  int alarm_blink = 0, alarm_level = 0, enemy_near = 0;
  int death_room = 0;       // room id where the member was killed
  int ladder_approach = 0;  // 0 none, 1 turning towards the ladder, 2 arrived
  int climb = 0;            // 0 no, 1 down, 2 up
  int climb_count = 0;
  int climb_target_x = 0, climb_target_y = 0;
  int view_wall = 0;  // wall 1..4 at the centre of the view
  int scare_roll = 0, scare_timer = 0, scare_position = 0, scare_rise = 0;
};

inline constexpr Table<std::string_view, kCrewSize> kCrewNames{"Ben", "Edward", "Joe", "Harry"};

// Screen x of the centre of a player's 1024-pixel view, one player or two.
inline constexpr int kViewCentre = 512;

// The rectangle a player's crosshair stays within.
struct ViewBounds {
  int left = 0, top = 0, right = 0, bottom = 0;
};

using CrewTable = Table<CrewMember, kCrewSize>;

// Whether c numbers a crew member: player_crew, an enemy's target and the
// like hold 0 for none.
inline constexpr bool valid_member(int c) { return CrewTable::has_row(c); }

struct CrewState {
  CrewTable crew_table{};
  Table<int, 2> player_crew{};  // [player 1..2]: the member each steers, 0 none
  int current_crew = 0;
  int play_frames = 0;
  int suspense_number = 0;
  Table<ViewBounds, 2> view_bounds{};  // [player 1..2]
  int ring_min = 0, ring_max = 0;      // view_position stays within these
};

// The number (1..4) of crew member m of the crew table; 0 for a member kept elsewhere.
inline int member_number(const CrewState& crew, const CrewMember& m) {
  for (int c = 1; c <= kCrewSize; ++c)
    if (&crew.crew_table[c] == &m) return c;
  return 0;
}

}  // namespace vaultmire::crew
