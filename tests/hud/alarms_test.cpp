// The floor hum and the two alarms.
#include <gtest/gtest.h>

#include <algorithm>

#include "crew/control.h"
#include "hud/alarms.h"
#include "hud/ambient.h"
#include "hud/panels.h"
#include "hud_fixture.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

using namespace vaultmire;

namespace vmtest {
namespace {

// Checks sounds through the backend's record of plays and stops and through whether a channel is
// still playing on the simulated clock. update_hum follows player 1's member and starts a hum only
// when the wanted one differs from hum_playing. The big alarm is started elsewhere and only
// stopped by update_alarms, while the small one is both started and stopped there from what
// update_crew_alerts found. Most tests call clear_record just before the step under test, so that
// only its own sounds are counted. The last two run whole frames and look at the drawing as well.
class SoundTest : public HudTest {
 protected:
  explicit SoundTest(int players = 1) : HudTest(players) {}
  // Sound handles count from 1 and the backend's list from 0.
  double length_of(int sound) const { return hg.backend.loaded_sounds().at(static_cast<std::size_t>(sound - 1)).length_ms; }
  // Entry 0 is the hum for a dead member, and the entries above it belong to the floors.
  int hum(int i) const { return a.hum_loop_snd[i]; }
  int p1() const { return game.crew.player_crew[1]; }
};

TEST_F(SoundTest, HumFollowsPlayerOnesFloorAndRestartsOnlyOnAChange) {
  struct Step {
    int room;
    int expect_play;  // hum played in this step, -1 none
  };
  // The hundreds of the room id give the floor: 201 to 204 share hum 2, 305 switches to 3, and 555
  // is still floor 5 after 503.
  const Step steps[] = {{201, 2}, {202, -1}, {204, -1}, {305, 3}, {306, -1}, {104, 1}, {503, 5}, {555, -1}};
  // A new hum gets a new channel, so the old number is kept to check that the stop went to the hum
  // that was sounding.
  int hum_channel = a.hum_channel;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.room);
    clear_record();
    put_in_room(p1(), s.room);
    hud::update_hum(game);
    if (s.expect_play < 0) {
      EXPECT_TRUE(hg.backend.sounds.empty());
      continue;
    }
    EXPECT_EQ(played(), std::vector<int>{hum(s.expect_play)});
    EXPECT_EQ(stops_of(hum_channel), 1);  // the old hum stops first
    EXPECT_EQ(game.ambient.hum_playing, s.expect_play);
    EXPECT_NE(a.hum_channel, hum_channel);
    EXPECT_TRUE(hg.platform.channel_playing(a.hum_channel));
    hum_channel = a.hum_channel;
  }
}

TEST_F(SoundTest, RoomIdsThatNameNoFloorKeepTheHum) {
  put_in_room(p1(), 305);
  hud::update_hum(game);
  for (int id : {200, 300, 400, 500}) {
    SCOPED_TRACE(id);
    clear_record();
    // Renumbers the room the member stands in instead of moving the member. Whole hundreds belong
    // to no floor, so even 500 leaves hum 3 playing.
    game.world.map.at(member(p1()).room_x, member(p1()).room_y).room_id = id;
    hud::update_hum(game);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(game.ambient.hum_playing, 3);
  }
}

TEST_F(SoundTest, DeadMembersHumUntilPlayerOneControlsALivingOne) {
  put_in_room(p1(), 305);
  hud::update_hum(game);
  member(p1()).dead = 1;
  for (int frame = 0; frame < 3; ++frame) {
    clear_record();
    hud::update_hum(game);
    if (frame == 0) {
      EXPECT_EQ(played(), std::vector<int>{hum(0)});
      // The dead hum is loaded as a loop, so the one start in the first frame is enough and later
      // frames must stay silent.
      EXPECT_TRUE(hg.backend.loaded_sounds().at(static_cast<std::size_t>(hum(0) - 1)).loop);
    } else {
      EXPECT_TRUE(hg.backend.sounds.empty());
    }
    EXPECT_EQ(game.ambient.hum_playing, hud::kDeadHum);
  }
  // Player 1 takes a living member on floor 3 again: that floor's hum.
  const int living = p1() == 1 ? 2 : 1;
  // Floor 3 was humming before the death too. It has to start again because the dead hum had
  // replaced it.
  put_in_room(living, 307);
  game.crew.player_crew[1] = living;
  clear_record();
  hud::update_hum(game);
  EXPECT_EQ(played(), std::vector<int>{hum(3)});
  EXPECT_EQ(game.ambient.hum_playing, 3);
}

class TwoPlayerSoundTest : public SoundTest {
 protected:
  TwoPlayerSoundTest() : SoundTest(2) {}
};

TEST_F(TwoPlayerSoundTest, PlayerTwoChangingFloorKeepsTheHum) {
  put_in_room(game.crew.player_crew[1], 201);
  put_in_room(game.crew.player_crew[2], 201);
  hud::update_hum(game);
  clear_record();
  put_in_room(game.crew.player_crew[2], 412);
  member(game.crew.player_crew[2]).dead = 1;
  // Player 2's member is now on floor 4 and dead. Either would change the hum if it were player
  // 1's, but two updates bring no sound at all.
  hud::update_hum(game);
  hud::update_hum(game);
  EXPECT_TRUE(hg.backend.sounds.empty());
  EXPECT_EQ(game.ambient.hum_playing, 2);
}

TEST_F(TwoPlayerSoundTest, QuittingInPlayerOnesUpdateKeepsTheHumSilent) {
  put_in_room(game.crew.player_crew[1], 305);
  hud::update_hum(game);
  game.input.action_table[0][shell::kEscapeHit] = 1;
  clear_record();
  // Quitting stops the hum and sets hum_playing to 0 in the middle of the players' update.
  // Anything later in that call that refreshed the hum would see a change and start it again,
  // which the checks below rule out.
  crew::update_players(game);
  EXPECT_EQ(game.game_state, 3);
  EXPECT_EQ(game.ambient.hum_playing, 0);
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(hg.platform.channel_playing(a.hum_channel));
}

TEST_F(SoundTest, BigAlarmStopsWhenNoViewShowsAnEnemy) {
  struct Case {
    int in_view_1, in_view_2;
    bool stopped;
  };
  for (const Case c : {Case{1, 0, false}, Case{0, 1, false}, Case{1, 1, false}, Case{0, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.in_view_1 << c.in_view_2);
    a.big_alarm_channel = hg.platform.play_sound(a.bigalarm_wav);
    // Half the length keeps the sound well inside its run, so a silent channel afterwards means it
    // was stopped and did not just end.
    hg.backend.clock_ms += length_of(a.bigalarm_wav) / 2;  // in the middle of the sound
    clear_record();
    game.ambient.enemy_in_view = {c.in_view_1, c.in_view_2};
    hud::update_alarms(game);
    EXPECT_EQ(stops_of(a.big_alarm_channel), c.stopped ? 1 : 0);
    EXPECT_EQ(hg.platform.channel_playing(a.big_alarm_channel), !c.stopped);
    EXPECT_TRUE(played().empty());  // the views start it, never update_alarms
  }
  // Nothing to stop once it has ended.
  clear_record();
  hud::update_alarms(game);
  EXPECT_TRUE(hg.backend.sounds.empty());
}

// A two-player game that ended with an enemy in player 2's view leaves
// nothing behind: a one-player game after it stops the big alarm as soon as
// no enemy shows.
TEST_F(SoundTest, AnEnemyInPlayerTwosViewDoesNotRingIntoTheNextGame) {
  game.ambient.enemy_in_view = {1, 1};
  game.players = 1;
  world::setup_new_game(game);
  EXPECT_EQ(game.ambient.enemy_in_view, (Table<int, 2>{0, 0}));
  a.big_alarm_channel = hg.platform.play_sound(a.bigalarm_wav);
  // Only player 1's entry is written, as in a one-player game. A 1 left over in player 2's entry
  // would keep the alarm sounding, as the case {0, 1} above shows, so this relies on the new game
  // clearing both.
  game.ambient.enemy_in_view[1] = 0;  // player 1's view shows no enemy
  hud::update_alarms(game);
  EXPECT_FALSE(hg.platform.channel_playing(a.big_alarm_channel));
}

TEST_F(SoundTest, SmallAlarmRepeatsWithoutAGapWhileAnUncontrolledMemberIsInDanger) {
  const int other = p1() == 3 ? 4 : 3;
  put(other, 9, 9);
  put_enemy(5, 9, 9);
  // Has to run before update_alarms in each frame, since it finds the members in danger that the
  // alarm then answers to.
  hud::update_crew_alerts(game);
  hud::update_alarms(game);
  ASSERT_EQ(played(), std::vector<int>{a.smallalarm_wav});
  const int first = a.small_alarm_channel;
  EXPECT_TRUE(hg.platform.channel_playing(first));
  // Still sounding: not started again.
  clear_record();
  // One ms before the end the alarm must not be started again. The 2 ms added below put the clock
  // 1 ms past the end, where the next update has to restart it on a new channel.
  hg.backend.clock_ms += length_of(a.smallalarm_wav) - 1;
  hud::update_crew_alerts(game);
  hud::update_alarms(game);
  EXPECT_TRUE(hg.backend.sounds.empty());
  // Ended: started again on the first frame after.
  hg.backend.clock_ms += 2;
  hud::update_crew_alerts(game);
  hud::update_alarms(game);
  EXPECT_EQ(played(), std::vector<int>{a.smallalarm_wav});
  EXPECT_NE(a.small_alarm_channel, first);
  // The member moves on: the alarm stops within the frame.
  clear_record();
  // The enemy stays in (9, 9), so moving the member is enough to end the danger.
  put(other, 10, 9);
  hud::update_crew_alerts(game);
  hud::update_alarms(game);
  EXPECT_EQ(stops_of(a.small_alarm_channel), 1);
  EXPECT_FALSE(hg.platform.channel_playing(a.small_alarm_channel));
}

TEST_F(SoundTest, PlayFramesHumTheFloorAndDrawTheHudAroundTheViews) {
  put_in_room(p1(), 101);
  const int other = p1() == 3 ? 4 : 3;
  put_in_room(other, 203);
  put_enemy(7, member(other).room_x, member(other).room_y);
  shell::run_frame(game);  // the first play frame also warms up every picture
  shell::run_frame(game);
  EXPECT_EQ(game.game_state, 1);
  EXPECT_EQ(game.ambient.hum_playing, 1);
  EXPECT_TRUE(hg.platform.channel_playing(a.hum_channel));
  EXPECT_TRUE(hg.platform.channel_playing(a.small_alarm_channel));
  EXPECT_EQ(member(other).enemy_near, 1);
  const auto& frame = hg.backend.last_frame();
  // Gives an image's place in the drawing order, or -1 if it was not drawn. A lower place means
  // drawn earlier and so underneath whatever overlaps it.
  auto first_of = [&](int image) {
    for (std::size_t i = 0; i < frame.size(); ++i)
      if (frame[i].kind == DrawCall::Kind::Image && frame[i].image == image) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(first_of(a.topbar_png), 0);
  ASSERT_GE(first_of(a.lowbar_png), 0);
  EXPECT_LT(first_of(a.topbar_png), first_of(a.lowbar_png));
  EXPECT_LT(first_of(a.mm_back_png), first_of(a.lowbar_png));
  EXPECT_GE(first_of(a.shader_png), 0);
}

TEST_F(SoundTest, ADeadMembersPlayFrameIsStaticWithTheDeadHum) {
  // A frame with the member alive comes first, so the picture warm-up and the floor's hum are over
  // before the record is cleared.
  shell::run_frame(game);
  member(p1()).dead = 1;
  // Set by hand because no enemy does the killing here; the text searched for at the end shows
  // this room.
  member(p1()).death_room = 101;
  clear_record();
  shell::run_frame(game);
  EXPECT_EQ(played(), std::vector<int>{hum(0)});
  int specks = 0, indicators = 0, bars = 0;
  for (const DrawCall& call : hg.backend.last_frame()) {
    specks += call.image == a.piste_png;
    indicators += call.image == a.indicator_png;
    bars += call.image == a.topbar_png;
  }
  EXPECT_EQ(specks, 1000);
  EXPECT_EQ(indicators, 0);
  EXPECT_EQ(bars, 1);
  EXPECT_NE(std::find_if(hg.backend.last_frame().begin(), hg.backend.last_frame().end(),
                         [](const DrawCall& c) { return c.text == "Last seen in: 101"; }),
            hg.backend.last_frame().end());
}

}  // namespace
}  // namespace vmtest
