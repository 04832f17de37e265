// Shots: the gunshot on the shot channel, the blast record, every enemy under
// the shot point hit (ring copies included), slime shot off only by a miss,
// and nothing at all from an empty magazine.
#include "crew/crew_fixture.h"

using namespace vaultmire::shell;
using vaultmire::hostiles::Effect;

namespace {

class Weapons : public vmtest::CrewTest {
 protected:
  // Member 1 in room 103 (3, 19).
  Weapons() { put(1, 3, 19); }

  void aim_at(int x, int y = 156) { aim(1, x, y); }
  void alien(int i, int x, int y, int ring_x) {
    auto& e = game.enemies[i];
    e.room_x = x;
    e.room_y = y;
    e.ring_x = ring_x;
    e.attack_delay = 500;
    e.hit_points = 3;
  }
  int hp(int i) const { return game.enemies[i].hit_points; }
  void shoot() {
    press(1, kShoot);
    vaultmire::crew::update_players(game);
    for (auto& row : game.input.action_table) row.fill(0);
  }
};

TEST_F(Weapons, AShotPlaysOnTheShotChannelAndLeavesABlast) {
  auto& m = member(1);
  m.stamina = 7000;
  aim_at(1000, 156);
  shoot();
  const auto sounds = played();
  ASSERT_EQ(sounds.size(), 1U);
  const auto& shots = game.assets.shoot_snd;
  EXPECT_NE(std::find(shots.begin() + 1, shots.end(), sounds[0]), shots.end());
  EXPECT_EQ(game.assets.shot_channel, hg.backend.sounds.back().channel);
  EXPECT_EQ(m.ammo, 49);
  EXPECT_EQ(m.fired, 1);
  EXPECT_EQ(m.stamina, 7000 - 35);
  EXPECT_EQ(game.records.effects, (std::vector<Effect>{{1000, 156, 8, 3, 19}}));

  aim_at(1200, 156);
  shoot();  // a second blast lives beside the first
  ASSERT_EQ(game.records.effects.size(), 2U);
  EXPECT_EQ(game.records.effects[1].x, 1200);

  vaultmire::crew::update_players(game);  // no shot this frame
  EXPECT_EQ(m.fired, 0);
}

TEST_F(Weapons, EveryEnemyUnderTheShotPointIsHitAtItsRingCopiesToo) {
  struct Case {
    int ring_x, aimed_x;
    bool hit;
  };
  // A walking alien's rectangle is ring_x + 10 .. + 120, inclusive.
  const Case cases[] = {{900, 1000, true},  {900, 909, true},   {900, 908, false}, {900, 1020, true},
                        {900, 1021, false}, {3900, -40, true},  {60, 4040, true},  {60, 4029, true}, {60, 4028, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ring_x << " at " << c.aimed_x);
    alien(1, 3, 19, c.ring_x);
    aim_at(c.aimed_x);
    shoot();
    EXPECT_EQ(hp(1), c.hit ? 2 : 3);
  }
}

TEST_F(Weapons, OverlappingEnemiesAreAllHitAndTheSlimeBehindStays) {
  alien(1, 3, 19, 900);
  alien(2, 3, 19, 950);
  alien(3, 3, 20, 900);  // same place, another room
  alien(4, 3, 19, 2000);
  auto& slime = game.world.slime_table.at(3, 19);
  slime.slimed[6] = 1;  // 990..1154
  aim_at(1000);
  shoot();
  EXPECT_EQ(hp(1), 2);
  EXPECT_EQ(hp(2), 2);
  EXPECT_EQ(hp(3), 3);
  EXPECT_EQ(hp(4), 3);
  EXPECT_EQ(slime.slimed[6], 1);
}

TEST_F(Weapons, AMissShootsTheSlimeOffTheAimedPanel) {
  struct Case {
    int panel, aimed_x, aimed_y;
    bool cleaned;
  };
  const Case cases[] = {
      {6, 1000, 156, true},
      {6, 1000, 300, false},  // below the panels (they end at y 258)
      {23, -100, 156, true},  // left of the ring start: the last panel
      {0, 3970, 156, true},   // past the ring end: the first panel
      {7, 1000, 156, false},  // slime on another panel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aimed_x);
    auto& slime = game.world.slime_table.at(3, 19);
    slime = {};
    slime.slimed[c.panel] = 1;
    slime.amount[c.panel] = 70;
    aim_at(c.aimed_x, c.aimed_y);
    shoot();
    EXPECT_EQ(slime.slimed[c.panel], c.cleaned ? 0 : 1);
    EXPECT_EQ(slime.amount[c.panel], 70);
  }
}

TEST_F(Weapons, TheLastRoundFiresAndAnEmptyMagazineDoesNothingAtAll) {
  auto& m = member(1);
  m.ammo = 1;
  m.stamina = 7000;
  alien(1, 3, 19, 900);
  aim_at(1000);
  shoot();
  EXPECT_EQ(m.ammo, 0);
  EXPECT_EQ(hp(1), 2);

  const std::size_t sounds = hg.backend.sounds.size();
  const int stamina = m.stamina;
  shoot();
  EXPECT_EQ(hg.backend.sounds.size(), sounds);
  EXPECT_EQ(game.records.effects.size(), 1U);
  EXPECT_EQ(hp(1), 2);
  EXPECT_EQ(m.fired, 0);
  EXPECT_EQ(m.stamina, stamina + 4);  // no cost: the member rested
}

}  // namespace
