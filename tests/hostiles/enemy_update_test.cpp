// An enemy's frame: walking, choosing a target, the attack after its delay,
// the lunge that kills, the answer to a shot and the painting a victim drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "hostiles/enemy_update.h"
#include "hostiles_fixture.h"

using namespace vaultmire;
using hostiles::kBoss;
using hostiles::kBull;

namespace {

// Writes enemies straight into their rows, runs update_enemies one frame at a time and reads back
// the enemy, the victim and the sounds played. One timer carries the whole attack: it is 1 in the
// frame a target is chosen, starts the lunge on reaching attack_delay and kills 80 frames after
// that. The crew is parked in room (1, 1) first, so a case meets only the members it puts beside
// the enemy. Cases in a loop share one game and have to clear what the previous case left.
class EnemyUpdate : public vmtest::HostilesTest {
 protected:
  EnemyUpdate() {
    crew_away();
    const auto& room = game.world.map.at(vmtest::kRoomX, vmtest::kRoomY);
    EXPECT_GT(room.colour_scheme, 0);
    EXPECT_GT(game.world.map.at(vmtest::kOtherX, vmtest::kOtherY).colour_scheme, 0);
  }
  int roars() { return plays_of(game.assets.groar_wav) + plays_of(game.assets.roar_wav) + plays_of(game.assets.bullroar_wav); }
};

class EnemyUpdateTwoPlayers : public vmtest::HostilesTest {
 protected:
  EnemyUpdateTwoPlayers() : HostilesTest(2) { crew_away(); }
};

TEST_F(EnemyUpdate, WalkersGoRoundTheRingAndTheBullWaitsUnmoved) {
  struct Case {
    int row, direction, ring_x, want_ring_x;
  };
  // A walker moves 3 px a frame on a ring of 24 panels of 165 px, 3960 in all. 3958 + 3 = 3961
  // wraps to 1 and 1 - 3 = -2 wraps to 3958, while 3957 + 3 = 3960 is not yet past the end.
  const Case cases[] = {
      {1, 1, 1000, 1003}, {1, 2, 1000, 997}, {kBoss, 1, 3958, 1},  // past 3960 wraps
      {2, 1, 3957, 3960},                                          // 3960 itself stays
      {3, 2, 1, 3958},      {kBull, 1, 1000, 1000}, {kBull, 2, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto& e = place_enemy(c.row, vmtest::kRoomX, vmtest::kRoomY, 450, c.ring_x);
    e.direction = c.direction;
    e.anim_frame = 4;
    e.anim_tick = 7;
    update();
    EXPECT_EQ(e.ring_x, c.want_ring_x);
    // The walk cycle wraps from frame 4 to 1; the bull does not animate.
    EXPECT_EQ(e.anim_frame, c.row == kBull ? 4 : 1);
    remove_enemy(c.row);
  }
}

TEST_F(EnemyUpdate, TargetIsTheLowestNumberedMemberUnlessAPlayersMemberIsThere) {
  struct Case {
    std::vector<int> in_room;
    int want;
  };
  // Player 1 steers member 1.
  const std::vector<Case> cases = {{{3, 4}, 3}, {{4, 2}, 2}, {{2, 1}, 1}, {{4, 1, 3}, 1}, {{}, 0}};
  // Members enter in the listed order and {4, 2} still gives 2, so the number decides and not who
  // came first.
  for (const Case& c : cases) {
    crew_away();
    for (int m : c.in_room) put(m, vmtest::kRoomX, vmtest::kRoomY);
    auto& e = place_enemy(1, vmtest::kRoomX, vmtest::kRoomY);
    update();
    EXPECT_EQ(e.target, c.want) << c.in_room.size();
    // The frame that picks the target already counts as frame 1 of the stalk.
    EXPECT_EQ(e.attack_timer, c.want == 0 ? 0 : 1);
  }
}

TEST_F(EnemyUpdateTwoPlayers, PlayersMembersArePreferredAndShareTheDrawWhenBothAreThere) {
  // The targets expected below rest on player 2 steering member 3. With 2 and 3 in the room the
  // lowest number is 2, so a target of 3 shows the preference for a player's member.
  ASSERT_EQ(game.crew.player_crew[2], 3);
  put(2, vmtest::kRoomX, vmtest::kRoomY);
  put(3, vmtest::kRoomX, vmtest::kRoomY);
  auto& e = place_enemy(1, vmtest::kRoomX, vmtest::kRoomY);
  update();
  EXPECT_EQ(e.target, 3);

  std::vector<int> seen;
  put(1, vmtest::kRoomX, vmtest::kRoomY);
  // place_enemy wipes the target, so each round draws anew. With an even draw, 40 equal results in
  // a row would turn up about twice in 10^12 runs.
  for (int k = 0; k < 40; ++k) {
    auto& f = place_enemy(1, vmtest::kRoomX, vmtest::kRoomY);
    update();
    ASSERT_TRUE(f.target == 1 || f.target == 3) << f.target;
    seen.push_back(f.target);
  }
  EXPECT_NE(std::count(seen.begin(), seen.end(), 1), 0);
  EXPECT_NE(std::count(seen.begin(), seen.end(), 3), 0);
}

// The attack comes when the timer reaches the delay (with a roar only for a
// player's member), the lunge lasts 80 frames and then the target dies.
TEST_F(EnemyUpdate, StalkingThenTheRoarTheLungeAndTheKill) {
  struct Case {
    int row, victim;
    bool roars;
    int roar_sound;
  };
  // Nobody steers member 2 in a one-player game, so the last row expects no roar and no
  // commitment, yet the same death in frame 530.
  const Case cases[] = {{1, 1, true, 0}, {kBoss, 1, true, 1}, {kBull, 1, true, 2}, {7, 2, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Undoes the death from the previous case. It has to come before crew_away and put, because it
    // wipes the member's room as well.
    for (int m = 1; m <= 4; ++m) member(m) = {};
    crew_away();
    put(c.victim, vmtest::kRoomX, vmtest::kRoomY);
    // Read before the attack, because the kill moves the victim to room (1, 1) while death_room
    // must name the room it died in.
    const int room = room_id(c.victim);
    hg.backend.sounds.clear();
    const int roar = std::array{game.assets.groar_wav, game.assets.roar_wav, game.assets.bullroar_wav}[static_cast<std::size_t>(c.roar_sound)];
    auto& e = place_enemy(c.row, vmtest::kRoomX, vmtest::kRoomY, 450);
    for (int f = 1; f < 450; ++f) update();
    EXPECT_EQ(e.attack_timer, 449);
    EXPECT_EQ(roars(), 0);
    EXPECT_EQ(e.committed, 0);
    update();  // frame 450: the attack starts
    const int walked_to = e.ring_x;
    EXPECT_EQ(plays_of(roar), c.roars ? 1 : 0);
    EXPECT_EQ(e.committed, c.roars ? 1 : 0);
    // These 79 updates take the timer to 529, one short of 450 + 80, so the victim must still be
    // alive.
    for (int f = 451; f < 530; ++f) update();
    EXPECT_EQ(e.ring_x, walked_to);  // a lunging enemy stands still
    EXPECT_EQ(member(c.victim).dead, 0);
    EXPECT_EQ(plays_of(game.assets.die_snd[c.victim]), 0);

    update();  // frame 530: 80 frames of lunge
    EXPECT_EQ(member(c.victim).dead, 1);
    EXPECT_EQ(member(c.victim).death_room, room);
    EXPECT_EQ(member(c.victim).room_x, 1);
    EXPECT_EQ(member(c.victim).room_y, 1);
    EXPECT_EQ(plays_of(game.assets.die_snd[c.victim]), 1);
    EXPECT_EQ(e.target, c.victim);  // kept for one more frame

    update();
    EXPECT_EQ(e.target, 0);
    EXPECT_EQ(e.attack_timer, 0);
    EXPECT_EQ(e.committed, 0);
    EXPECT_EQ(roars(), c.roars ? 1 : 0);
    remove_enemy(c.row);
  }
}

TEST_F(EnemyUpdate, ATargetThatLeavesIsForgottenTheEnemyHealsAndKillsNobody) {
  put(1, vmtest::kRoomX, vmtest::kRoomY);
  auto& e = place_enemy(1, vmtest::kRoomX, vmtest::kRoomY, 450);
  // The kill is due at 530, so the target leaves with 10 frames to go. The 200 updates at the end
  // run far past that point and would expose a timer that had kept counting.
  for (int f = 1; f <= 520; ++f) update();
  e.hit_points = 1;  // shot twice during the lunge
  put(1, vmtest::kOtherX, vmtest::kOtherY);
  update();
  EXPECT_EQ(e.target, 0);
  EXPECT_EQ(e.attack_timer, 0);
  EXPECT_EQ(e.hit_points, 3);
  for (int f = 0; f < 200; ++f) update();
  EXPECT_EQ(member(1).dead, 0);
}

// Frame 0 is the frame of the shot: the alien roars in frame 9 and kills the
// shooter in frame 89.
TEST_F(EnemyUpdate, AShotProvokesTheAttackAtOnce) {
  put(1, vmtest::kRoomX, vmtest::kRoomY);
  aim(1, 3000);  // a miss: the shot alone provokes
  auto& e = place_enemy(1, vmtest::kRoomX, vmtest::kRoomY, 500, 1000);
  e.target = 0;
  press(1, shell::kShoot);
  step();
  update();
  EXPECT_EQ(e.target, 1);
  EXPECT_EQ(e.committed, 1);
  // The shot leaves the timer 9 short of the delay of 500. In frame f it stands at 491 + f, so the
  // roar comes at 500 in frame 9 and the kill at 580 in frame 89.
  EXPECT_EQ(e.attack_timer, 491);
  EXPECT_EQ(e.hit_points, 3);
  for (int f = 1; f <= 8; ++f) {
    step();
    update();
  }
  EXPECT_EQ(roars(), 0);
  step();
  update();  // frame 9
  EXPECT_EQ(roars(), 1);
  for (int f = 10; f <= 88; ++f) {
    step();
    update();
  }
  EXPECT_EQ(member(1).dead, 0);
  step();
  update();  // frame 89
  EXPECT_EQ(member(1).dead, 1);
}

TEST_F(EnemyUpdate, ProvocationByTheFiredFlag) {
  struct Case {
    const char* what;
    std::vector<int> fired;  // members in the room with `fired` set
    int committed_before, want_target, want_timer;
  };
  // No player steers members 2 and 4, so any member's shot can provoke. Among several shooters the
  // highest number is taken, the reverse of the ordinary choice of target. The 101 is the old
  // timer of 100 plus this frame.
  const std::vector<Case> cases = {
      {"one shooter", {2}, 0, 2, 491},
      {"the higher number wins", {4, 2}, 0, 4, 491},
      {"a committed enemy keeps its target and timer", {2}, 1, 3, 101},
      {"no shot", {}, 0, 3, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    crew_away();
    put(3, vmtest::kRoomX, vmtest::kRoomY);
    for (int m = 1; m <= 4; ++m) member(m).fired = 0;
    for (int m : c.fired) {
      put(m, vmtest::kRoomX, vmtest::kRoomY);
      member(m).fired = 1;
    }
    auto& e = place_enemy(5, vmtest::kRoomX, vmtest::kRoomY, 500);
    e.target = 3;
    e.attack_timer = 100;
    e.committed = c.committed_before;
    update();
    EXPECT_EQ(e.target, c.want_target);
    EXPECT_EQ(e.attack_timer, c.want_timer);
  }
}

// The victim's painting lands on the free panel nearest its crosshair, left
// first. The room has one exit, east on panel 14, and painting 2 lies in it.
TEST_F(EnemyUpdate, AKilledCarrierDropsItsPaintingOnTheNearestFreePanel) {
  auto& map = game.world.map;
  // A door is stored on one side only: the room's west door is its west neighbour's door_east, and
  // its north door the north neighbour's door_south.
  map.at(vmtest::kRoomX - 1, vmtest::kRoomY).door_east = 0;
  map.at(vmtest::kRoomX, vmtest::kRoomY - 1).door_south = 0;
  map.at(vmtest::kRoomX, vmtest::kRoomY).door_south = 0;
  map.at(vmtest::kRoomX, vmtest::kRoomY).door_east = 1;
  map.at(vmtest::kRoomX, vmtest::kRoomY).exit_panel[3] = 2;  // ring 2310: panel 14
  struct Case {
    const char* what;
    int view_position, aim_x, other_painting_at, want_panel;
  };
  // The crosshair's ring position is view_position + aim_x + 16, so the first row gives 400 + 496
  // + 16 = 912, panel 5. The second gives 2312, the exit panel 14; painting 2 holds 13, which
  // leaves 15. Below the seam, panel -4 + 24 is 20. A painting's own position may lie past the
  // seam too: 20 * 165 + 82 - 3960 = -578 still occupies panel 20, so the drop goes left to 19.
  const Case cases[] = {
      {"free panel", 400, 496, 13 * 165 + 82, 5},          // 912 / 165
      {"exit: left is taken, so right", 1800, 496, 13 * 165 + 82, 15},
      {"painting: left", 1650, 496, 13 * 165 + 82, 12},   // 2162 is panel 13
      {"below the seam", -512, 0, 13 * 165 + 82, 20},     // -496 / 165 floors to -4
      {"a painting past the seam", -512, 0, 20 * 165 + 82 - 3960, 19},
      {"above the seam", 3448, 993, 3 * 165 + 82 + 3960, 2},  // 4457 / 165 is 27: panel 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& p : game.world.painting_table) p = {};
    game.world.painting_table[2] = {vmtest::kRoomX, vmtest::kRoomY, c.other_painting_at, 0, 0};
    member(1) = {};
    put(1, vmtest::kRoomX, vmtest::kRoomY);
    member(1).carried_painting = 1;
    member(1).view_position = c.view_position;
    member(1).aim_x = c.aim_x;
    auto& e = place_enemy(1, vmtest::kRoomX, vmtest::kRoomY, 450);
    e.target = 1;
    e.committed = 1;
    // One short of 450 + 80, so the single update below is the one that kills.
    e.attack_timer = 529;
    update();
    ASSERT_EQ(member(1).dead, 1);
    EXPECT_EQ(member(1).carried_painting, 0);
    const auto& dropped = game.world.painting_table[1];
    EXPECT_EQ(dropped.room_x, vmtest::kRoomX);
    EXPECT_EQ(dropped.room_y, vmtest::kRoomY);
    EXPECT_EQ(dropped.ring_position, c.want_panel * 165 + 82);
    remove_enemy(1);
  }
}

}  // namespace
