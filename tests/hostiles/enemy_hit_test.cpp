// The rectangle a shot must touch, walking and lunging, and what a hit and a
// kill do to an enemy of each kind.
#include <gtest/gtest.h>

#include "hostiles/enemy_hit.h"
#include "hostiles/records.h"
#include "shell/game.h"
#include "support/headless_game.h"
#include "support/media.h"

using namespace vaultmire::hostiles;

namespace {

// Checks where an enemy can be hit and what hits do to it. This helper builds a bare enemy from
// its position and attack timing, which the rectangle test passes straight to enemy_hit_rect. The
// fixture below puts the same kind of enemy into the game's table, in a room and half way through
// a lunge, and hit_enemy then works on it by row. A kill is followed through the statistics, death
// records, room lock, enemy fields and sounds.
Enemy enemy_at(int ring_x, int attack_timer, int attack_delay = 500) {
  Enemy e;
  e.ring_x = ring_x;
  e.attack_timer = attack_timer;
  e.attack_delay = attack_delay;
  return e;
}

TEST(EnemyHitRect, WalkingAndLungingRectanglesOfEachKind) {
  struct Case {
    const char* what;
    int row, attack_timer;
    HitRect want;
  };
  // With the delay at 500, a timer of 499 still walks and 500 already lunges. Lunging sizes grow
  // with s and are cut to whole numbers: for the alien at 0.875, 142 * 0.875 gives width 124 and
  // 277 * 1.75 gives height 484.
  const Case cases[] = {
      {"walking alien", 1, 499, {1010, 110, 110, 205}},
      {"walking boss", kBoss, 0, {1000, 50, 267, 273}},
      {"waiting bull", kBull, 10, {1000, 50, 267, 273}},
      // s = 0.375 as the lunge starts.
      {"alien starting to lunge", 33, 500, {1013, 110, 53, 207}},
      // s = 0.875 half way: hx 35, hy 34, x = Int(965 + 35 * 0.875).
      {"alien half way", 33, 550, {995, 76, 124, 484}},
      // hx 62, hy 37, x = Int(938 + 62 * 0.875).
      {"boss half way", kBoss, 550, {992, 43, 350, 525}},
      {"bull half way", kBull, 550, {992, 43, 350, 525}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(enemy_hit_rect(enemy_at(1000, c.attack_timer), c.row), c.want) << c.what;
  }
}

class HitEnemy : public ::testing::Test {
 protected:
  // Gives the death sound a handle of its own, so its plays can be picked out of the backend's
  // sound events.
  HitEnemy() { game.assets.death_wav = hg.platform.load_sound_wav(vmtest::make_wav(0.1), false); }

  // Fills the row with non-zero values, so the zeros expected after a kill must come from the
  // kill. The reference points into the table and shows what hit_enemy changes.
  Enemy& place(int i) {
    Enemy& e = game.enemies[i];
    e = enemy_at(1234, 550);
    e.room_x = 12;
    e.room_y = 18;
    e.target = 2;
    e.committed = 1;
    e.hit_points = full_hit_points(i);
    return e;
  }

  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
};

TEST_F(HitEnemy, TheLastHitPointKillsLocksTheRoomAndSendsTheEnemyAway) {
  using vaultmire::ending::kAliensKilled, vaultmire::ending::kBossesKilled;
  struct Case {
    int row, hits, kind, stat, other_stat;
  };
  const Case cases[] = {{1, 3, 1, kAliensKilled, kBossesKilled},
                        {kBoss, 9, 2, kBossesKilled, kAliensKilled},
                        {kBull, 6, 3, kBossesKilled, kAliensKilled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The cases share one game, so records, counters and the room lock start afresh for each.
    game.records = {};
    game.game_stats = {};
    game.world.map.at(12, 18).kill_lock = 0;
    Enemy& e = place(c.row);
    // Stops one hit short: the alien takes two of its three, leaving one point and no death
    // record.
    for (int h = 1; h < c.hits; ++h) hit_enemy(game, c.row);
    EXPECT_EQ(e.hit_points, 1);
    EXPECT_TRUE(game.records.deaths.empty());

    hit_enemy(game, c.row);
    EXPECT_EQ(game.game_stats[c.stat], 1);
    EXPECT_EQ(game.game_stats[c.other_stat], 0);
    // Killed half way through its lunge: s 0.875, the offsets from the alien
    // attack picture for every kind.
    const Death want{1234, 0, 4, 12, 18, 0.875F, 71, 69, c.kind};
    // Comparing whole lists also rules out a second record. The record keeps room 12, 18 although
    // the enemy's own room is zeroed, so the room has to be copied before the reset.
    EXPECT_EQ(game.records.deaths, std::vector<Death>{want});
    EXPECT_EQ(game.world.map.at(12, 18).kill_lock, 150);
    EXPECT_EQ(e.respawn_now, 1);
    EXPECT_EQ(e.room_x, 0);
    EXPECT_EQ(e.room_y, 0);
    // The points are refilled at the kill itself, ready for the respawn.
    EXPECT_EQ(e.hit_points, full_hit_points(c.row));
    EXPECT_EQ(e.attack_timer, 0);
    EXPECT_EQ(e.target, 0);
    EXPECT_EQ(e.committed, 0);
    EXPECT_EQ(e.ring_x, 1234);
  }
  // Sounds pile up over all three cases, so three plays mean one for each kill and none for the
  // fifteen hits before them.
  int deaths = 0;
  for (const auto& s : hg.backend.sounds) deaths += s.op == vaultmire::platform::SoundEvent::Op::Play && s.sound == game.assets.death_wav;
  EXPECT_EQ(deaths, 3);
}

TEST_F(HitEnemy, ARowOutsideTheTableIsAFault) {
  if (!vaultmire::kCheckedTables) GTEST_SKIP() << "unchecked in a release build";
  // Rows start at 1, so 0 is the nearest bad row below and 36 the nearest above. Each call dies in
  // a child process, leaving this one running.
  EXPECT_DEATH(hit_enemy(game, 0), "table index 0 outside rows 1\\.\\.35");
  EXPECT_DEATH(hit_enemy(game, kEnemyCount + 1), "table index 36 outside rows 1\\.\\.35");
}

}  // namespace
