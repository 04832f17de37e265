// The per-player update and the crew pass: Change char for one and two
// players, leaving the game, a dead member's update, the scare event and its
// fade, the lights event, and the checks that end play.
#include "crew/crew_fixture.h"

#include "platform/random.h"

using namespace vaultmire::shell;
using vaultmire::platform::SoundEvent;

namespace {

using Control = vmtest::CrewTest;

class TwoPlayers : public vmtest::CrewTest {
 protected:
  // The player count goes through the constructor because the fixture sets it before it sets up
  // the new game.
  TwoPlayers() : CrewTest(2) {}
};

// The numbers the game's generator will draw next after seeding it with `seed`.
std::vector<int> draws_after(int seed, std::initializer_list<std::pair<int, int>> ranges) {
  // A generator of its own keeps these draws from using up any of the game's. The ranges must be
  // listed in the order the game draws them.
  vaultmire::platform::Random r;
  r.seed(static_cast<std::uint32_t>(seed));
  std::vector<int> out;
  for (auto [lo, hi] : ranges) out.push_back(r.range(lo, hi));
  return out;
}

TEST_F(Control, OnePlayerChangeCharCyclesThroughAllFourDeadOrAlive) {
  // The dead member must still turn up as 3 in the sequence, so being dead does not exclude a
  // member from the cycle.
  member(3).dead = 1;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    press(1, kChangeChar);
    step();
    seen.push_back(game.crew.player_crew[1]);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(TwoPlayers, ChangeCharNeverTakesTheOtherPlayersMember) {
  struct Case {
    int first, second, presser;
    std::vector<int> sequence;  // the presser's member after each press
  };
  // In the first case player 1 leaves 1 for 2, skips 3 because player 2 holds it, takes 4 and
  // wraps round to 1.
  const Case cases[] = {
      {1, 3, 1, {2, 4, 1, 2}},
      {1, 3, 2, {4, 2, 3, 4}},
      {3, 4, 1, {1, 2, 3, 1}},
      {4, 1, 1, {2, 3, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "," << c.second << " player " << c.presser);
    game.crew.player_crew = {c.first, c.second};
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.sequence.size(); ++i) {
      press(c.presser, kChangeChar);
      step();
      seen.push_back(game.crew.player_crew[c.presser]);
    }
    EXPECT_EQ(seen, c.sequence);
  }
}

TEST_F(Control, ChangeCharTakesEffectInTheSameUpdate) {
  // Starting at 300 instead of the usual 496 tells the two members apart: the Right press must
  // give 300 + 10 here and leave member 1 at 496.
  member(2).aim_x = 300;
  press(1, kChangeChar);
  press(1, kRight);
  step();
  EXPECT_EQ(game.crew.current_crew, 2);
  EXPECT_EQ(member(2).aim_x, 310);
  EXPECT_EQ(member(1).aim_x, 496);
}

TEST_F(TwoPlayers, LeavingTheGameIsSeenByBothPlayersButEndsOnce) {
  // Row 0 belongs to neither player, so both player updates see this press. The single Stop on the
  // hum channel shows that the ending still ran once.
  game.input.action_table[0][kEscapeHit] = 1;
  game.input.key_table[27][kHit] = 1;
  game.ambient.hum_playing = 3;
  press(2, kRight);
  const int p2_aim = of(2).aim_x;
  step();
  EXPECT_EQ(game.game_state, 3);
  EXPECT_EQ(game.end.end_reason, 1);
  EXPECT_EQ(game.input.key_table[27][kHit], 0);  // flushed: the end screen does not see it
  EXPECT_EQ(game.ambient.hum_playing, 0);
  int stops = 0;
  for (const SoundEvent& e : hg.backend.sounds) stops += e.op == SoundEvent::Op::Stop && e.channel == game.assets.hum_channel;
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(of(2).aim_x, p2_aim + 10);  // the rest of the update still ran
}

TEST_F(Control, ADeadMemberLeavesItsClimbShowsNoScareAndDoesNothing) {
  auto& m = member(1);
  // Every field that should be cleared starts non-zero, and view_wall starts on a wall that does
  // not fit a view at 2000, so an update that skipped them would show.
  m.dead = 1;
  m.room_x = 1;
  m.room_y = 1;
  m.climb = 1;
  m.climb_count = 20;
  m.climb_target_x = 6;
  m.climb_target_y = 18;
  m.scare_roll = 5;
  m.scare_timer = 250;
  m.scare_position = 900;
  m.scare_rise = 15;
  m.ammo = 10;
  m.view_position = 2000;
  m.view_wall = 1;
  press(1, kShoot);
  press(1, kRight);
  step();
  EXPECT_EQ(m.climb, 0);
  EXPECT_EQ(m.climb_count, 0);
  EXPECT_EQ(m.climb_target_x, 0);
  EXPECT_EQ(m.climb_target_y, 0);
  EXPECT_EQ(m.scare_roll, 0);
  EXPECT_EQ(m.scare_timer, 0);
  EXPECT_EQ(m.scare_position, 0);
  EXPECT_EQ(m.scare_rise, 0);
  EXPECT_EQ(m.aim_x, 496);
  EXPECT_EQ(m.ammo, 0);       // the crew pass empties the dead
  EXPECT_EQ(m.view_wall, 3);  // still follows the view
  // Ammo is emptied for the dead anyway and cannot tell whether Shoot worked; the empty effect
  // list does.
  EXPECT_TRUE(game.records.effects.empty());
}

TEST_F(Control, TheScareEventWaitsFor4000FramesAndTheQuietTime) {
  auto& m = member(1);
  struct Case {
    int frames_before, timer;
    bool rolled;
  };
  // Entering a room leaves 205 in scare_timer, so the third case is a member who has just come
  // through a door: enough frames, but no roll yet.
  const Case cases[] = {{3999, 0, false}, {4000, 0, true}, {4000, 205, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames_before);
    game.crew.play_frames = c.frames_before;
    m.scare_timer = c.timer;
    m.scare_roll = 0;
    // A roll is at least 1, so a scare_roll still at 0 means that none was made.
    vaultmire::crew::update_players(game);
    EXPECT_EQ(m.scare_roll != 0, c.rolled);
  }
}

TEST_F(Control, AScareShowsEyesInTheMiddleHalfOfTheView) {
  auto& m = member(1);
  m.view_position = 1000;
  game.crew.play_frames = 5000;
  // The first draw is the roll and the second the offset of the eyes. Making suspense_number equal
  // to the roll forces the scare. With the view at 1000 the eyes land from 1256 to 1768.
  const auto next = draws_after(77, {{1, 20000}, {0, 512}});
  hg.platform.seed_random(77);
  game.crew.suspense_number = next[0];
  step();
  EXPECT_EQ(plays_of(game.assets.suspense_wav), 1);
  EXPECT_EQ(m.scare_position, 1000 + 256 + next[1]);
  EXPECT_EQ(m.scare_timer, 299);  // the crew pass counts from 300
  EXPECT_EQ(m.scare_rise, 1);
}

TEST_F(Control, ScareEyesFadeInHoldAndFadeOut) {
  struct Case {
    int timer, rise, want_rise;
  };
  // Timer before the pass; the pass counts it down first.
  const Case cases[] = {{300, 0, 1},   {287, 13, 14}, {286, 14, 14}, {272, 14, 14}, {271, 14, 15},
                        {221, 15, 15}, {220, 15, 14}, {207, 2, 1},   {206, 1, 0},   {100, 0, 0}, {0, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    member(2).scare_timer = c.timer;
    member(2).scare_rise = c.rise;
    vaultmire::crew::crew_pass(game);
    EXPECT_EQ(member(2).scare_timer, c.timer > 0 ? c.timer - 1 : 0);
    EXPECT_EQ(member(2).scare_rise, c.want_rise);
  }
}

TEST_F(Control, TheLightsEventIsDrawnForTheMembersRoom) {
  put(1, 6, 18);  // room 205, lit
  game.world.map.at(6, 18).lights_out = 0;
  // This matches only while the lights draw is the first one the step makes; an earlier draw would
  // shift the sequence.
  const auto next = draws_after(31, {{1, 15000}});
  hg.platform.seed_random(31);
  game.world.lights_number = next[0];
  step();
  EXPECT_EQ(game.world.map.at(6, 18).lights_out, 1);
  EXPECT_EQ(plays_of(game.assets.shock_wav), 1);
}

TEST_F(Control, PlayEndsWhenTheCrewIsLostOrFivePaintingsLieInThePurpleRoom) {
  struct Case {
    const char* what;
    bool all_dead;
    int delivered;
    bool fifth_carried_in_101;
    int state, reason;
  };
  const Case cases[] = {
      {"crew lost", true, 0, false, 3, 2},
      {"five delivered", false, 5, false, 3, 3},
      {"both: the delivery wins", true, 5, false, 3, 3},
      {"a carried painting is not delivered, even in 101", false, 4, true, 1, 0},
      {"four delivered", false, 4, false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have ended play, so state and reason are put back before each pass.
    game.game_state = 1;
    game.end.end_reason = 0;
    // Delivered paintings lie in room (3, 21) at 247, 412 and so on up to 907; the others get an
    // empty record, as a carried one has.
    for (int i = 1; i <= 5; ++i)
      game.world.painting_table[i] =
          i <= c.delivered ? vaultmire::world::Painting{3, 21, 82 + 165 * i} : vaultmire::world::Painting{};
    member(1).carried_painting = c.fifth_carried_in_101 ? 5 : 0;
    for (int n = 1; n <= 4; ++n) member(n).dead = c.all_dead ? 1 : 0;
    vaultmire::crew::crew_pass(game);
    EXPECT_EQ(game.game_state, c.state);
    EXPECT_EQ(game.end.end_reason, c.reason);
  }
}

}  // namespace
