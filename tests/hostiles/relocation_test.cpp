// Where enemies go: a killed one at once, an idle one now and then, never
// into a locked room, an occupied room or the top floor; the boss and the
// bull only late in a game.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "hostiles/enemy_hit.h"
#include "hostiles/relocation.h"
#include "hostiles_fixture.h"

using namespace vaultmire;
using hostiles::kBoss;
using hostiles::kBull;

namespace {

class Relocation : public vmtest::HostilesTest {
 protected:
  Relocation() { crew_away(); }

  // Every room an enemy may be moved into.
  std::vector<std::pair<int, int>> rooms(int last_x, int first_y) {
    std::vector<std::pair<int, int>> out;
    for (int x = 5; x <= last_x; ++x)
      for (int y = first_y; y <= 21; ++y) {
        const auto& cell = game.world.map.at(x, y);
        if (cell.colour_scheme > 0 && cell.room_id != 1 && cell.room_id != 999) out.emplace_back(x, y);
      }
    return out;
  }
  void kill(int i) {
    const int hits = enemy(i).hit_points;
    for (int h = 0; h < hits; ++h) hostiles::hit_enemy(game, i);
  }
};

TEST_F(Relocation, KillLocksCountDownToZeroOnTheLowerFloorsOnly) {
  game.world.map.at(5, 1).kill_lock = 150;
  game.world.map.at(28, 21).kill_lock = 1;
  game.world.map.at(4, 3).kill_lock = 7;  // the top floor is never locked by a kill
  hostiles::countdown_kill_locks(game);
  hostiles::countdown_kill_locks(game);
  EXPECT_EQ(game.world.map.at(5, 1).kill_lock, 148);
  EXPECT_EQ(game.world.map.at(28, 21).kill_lock, 0);
  EXPECT_EQ(game.world.map.at(4, 3).kill_lock, 7);
}

// Two aliens die in the same room in turn: each is elsewhere in the next
// frame, the room stays free of newcomers while locked, and the one already
// in it stays.
TEST_F(Relocation, AKilledAlienIsElsewhereAtOnceAndNoneIsMovedIntoALockedRoom) {
  place_enemy(1, vmtest::kRoomX, vmtest::kRoomY);
  place_enemy(2, vmtest::kRoomX, vmtest::kRoomY);
  place_enemy(3, vmtest::kRoomX, vmtest::kRoomY);
  kill(1);
  world_step();
  EXPECT_NE(std::pair(enemy(1).room_x, enemy(1).room_y), std::pair(vmtest::kRoomX, vmtest::kRoomY));
  EXPECT_GE(enemy(1).room_x, 5);
  EXPECT_EQ(enemy(1).respawn_now, 0);
  kill(2);
  for (int f = 1; f < 150; ++f) {
    // Every alien outside that room is sent away again each frame.
    for (int i = 4; i <= 33; ++i) enemy(i).respawn_now = 1;
    world_step();
    ASSERT_GT(game.world.map.at(vmtest::kRoomX, vmtest::kRoomY).kill_lock, 0);
    std::set<std::pair<int, int>> taken;
    for (int i = 1; i <= 33; ++i) {
      const auto at = std::pair(enemy(i).room_x, enemy(i).room_y);
      if (i != 3) {
        ASSERT_NE(at, std::pair(vmtest::kRoomX, vmtest::kRoomY)) << "alien " << i << " frame " << f;
      }
      ASSERT_GE(at.first, 5) << "alien " << i;
      ASSERT_TRUE(taken.insert(at).second) << "two aliens in one room, frame " << f;
    }
  }
  EXPECT_EQ(std::pair(enemy(3).room_x, enemy(3).room_y), std::pair(vmtest::kRoomX, vmtest::kRoomY));
}

TEST_F(Relocation, AMoveKeepsTheEnemysPlaceOnTheRing) {
  auto& e = place_enemy(9, vmtest::kRoomX, vmtest::kRoomY, 470, 2500);
  e.direction = 2;
  kill(9);
  update();
  EXPECT_GT(e.room_x, 0);
  EXPECT_EQ(e.ring_x, 2497);
  EXPECT_EQ(e.direction, 2);
  EXPECT_EQ(e.attack_delay, 470);
}

TEST_F(Relocation, WithEveryRoomLockedAKilledAlienWaitsOutsideAndComesInOnceOneOpens) {
  for (auto [x, y] : rooms(28, 1)) game.world.map.at(x, y).kill_lock = 2;
  place_enemy(1, vmtest::kRoomX, vmtest::kRoomY);
  kill(1);
  world_step();  // locks down to 1
  EXPECT_EQ(enemy(1).room_x, 0);
  EXPECT_EQ(enemy(1).respawn_now, 1);
  world_step();  // all open
  EXPECT_GE(enemy(1).room_x, 5);
  EXPECT_EQ(enemy(1).respawn_now, 0);
}

TEST_F(Relocation, TheBossAndTheBullStayOutUntilFrame8001AndReturnAtOnceWhenKilled) {
  struct Case {
    int row, play_frames;
    bool inside;
  };
  const Case cases[] = {{kBoss, 8000, false}, {kBull, 8000, false}, {kBoss, 8001, true}, {kBull, 8001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << " at " << c.play_frames);
    game.crew.play_frames = c.play_frames;
    place_enemy(c.row, 6, 18);
    kill(c.row);
    hg.platform.seed_random(11);
    update();
    const auto& e = enemy(c.row);
    EXPECT_EQ(e.respawn_now, 0);
    if (c.inside) {
      EXPECT_TRUE(e.room_x >= 5 && e.room_x <= 25 && e.room_y >= 17 && e.room_y <= 21) << e.room_x << "," << e.room_y;
      EXPECT_GT(game.world.map.at(e.room_x, e.room_y).colour_scheme, 0);
    } else {
      EXPECT_EQ(e.room_x, 0);
      EXPECT_EQ(e.room_y, 0);
    }
    remove_enemy(c.row);
  }
}

// Idle, they come in by themselves about once in 2001 frames, but not before
// frame 8001.
TEST_F(Relocation, OutsideTheBossAndTheBullComeInByThemselvesOnlyLate) {
  for (int f = 0; f < 20000; ++f) {
    update();
    ASSERT_EQ(enemy(kBoss).room_x, 0);
    ASSERT_EQ(enemy(kBull).room_x, 0);
  }
  game.crew.play_frames = 8001;
  int frames = 0;
  while ((enemy(kBoss).room_x == 0 || enemy(kBull).room_x == 0) && frames < 40000) {
    update();
    ++frames;
  }
  EXPECT_NE(enemy(kBoss).room_x, 0);
  EXPECT_NE(enemy(kBull).room_x, 0);
}

// An idle enemy moves on average once in 2001 frames; one stalking somebody
// never moves.
TEST_F(Relocation, IdleEnemiesWanderAndStalkersStay) {
  put(2, vmtest::kRoomX, vmtest::kRoomY);  // a member no player steers
  place_enemy(1, vmtest::kRoomX, vmtest::kRoomY, 1000000);
  place_enemy(2, 20, 10);
  int moves = 0;
  for (int f = 0; f < 40000; ++f) {
    const auto before = std::pair(enemy(2).room_x, enemy(2).room_y);
    update();
    ASSERT_EQ(std::pair(enemy(1).room_x, enemy(1).room_y), std::pair(vmtest::kRoomX, vmtest::kRoomY));
    moves += std::pair(enemy(2).room_x, enemy(2).room_y) != before;
  }
  EXPECT_GE(moves, 10);
  EXPECT_LE(moves, 30);
}

}  // namespace
