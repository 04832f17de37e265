// The haunted paintings: a painting kept on screen for 8 frames in a row
// scares once, with a moan and the scare interlude.
#include <gtest/gtest.h>

#include "hostiles/haunting.h"
#include "hostiles_fixture.h"

using namespace vaultmire;
using platform::SoundEvent;

namespace {

// Replays the painting part of the room drawing by hand and watches one painting's seen_frames
// climb towards a scare. For each player in turn, view() offers the paintings in that member's
// room to stare_at_painting and then closes each painting with end_of_stare, which drops the count
// if the painting was not seen. The scare itself moans, marks the painting as used and, during
// play, switches game_state to 2 for the interlude. Count, state and hum all live in the game, so
// the tests set and read them there.
constexpr int kOnScreen = 500;   // view position that shows panel 6
constexpr int kOffScreen = 2000;

class Haunting : public vmtest::HostilesTest {
 protected:
  // Every player's member starts in the painting's room, looking at it. The hum is set to 3 so
  // that a scare can be seen to clear it to 0.
  explicit Haunting(int players = 1) : HostilesTest(players) {
    crew_away();
    for (int p = 1; p <= players; ++p) {
      put(game.crew.player_crew[p], vmtest::kRoomX, vmtest::kRoomY);
      of(p).view_position = kOnScreen;
    }
    lay(6 * 165 + 82);
    game.game_state = 1;
    game.ambient.hum_playing = 3;
  }

  world::Painting& painting() { return game.world.painting_table[1]; }
  void lay(int ring) { painting() = {vmtest::kRoomX, vmtest::kRoomY, ring, 0, 0}; }
  void slime(int panel) { game.world.slime_table.at(vmtest::kRoomX, vmtest::kRoomY).slimed[panel] = 1; }

  // The painting part of player p's view, as the room drawing runs it.
  void view(int p) {
    const int c = game.crew.player_crew[p];
    // Has to be set before the calls below, which are not told whose view is being drawn.
    game.crew.current_crew = c;
    for (int n = 1; n <= 5; ++n) {
      const auto& pt = game.world.painting_table[n];
      if (pt.room_x == member(c).room_x && pt.room_y == member(c).room_y)
        for (int copy : world::ring_copies(pt.ring_position)) hostiles::stare_at_painting(game, n, copy);
      // Runs for paintings in other rooms as well: with nobody beside the painting this is the
      // only call left that can drop its count.
      hostiles::end_of_stare(game, n);
    }
  }
  void frames(int n) {
    for (int f = 0; f < n; ++f)
      for (int p = 1; p <= game.players; ++p) view(p);
  }
  int moans() { return plays_of(game.assets.moan_wav); }
  int ops(SoundEvent::Op op, int channel) {
    int k = 0;
    for (const auto& s : hg.backend.sounds) k += s.op == op && s.channel == channel;
    return k;
  }
};

class HauntingTwoPlayers : public Haunting {
 protected:
  HauntingTwoPlayers() : Haunting(2) {}
};

TEST_F(Haunting, EightFramesOnScreenScareOnceAndStartTheInterlude) {
  frames(7);
  EXPECT_EQ(painting().seen_frames, 7);
  EXPECT_EQ(moans(), 0);
  EXPECT_EQ(game.game_state, 1);

  frames(1);
  // The eighth look does not leave 8 behind: the count jumps from 7 to 30 and stays there, and
  // with scare_done set the 100 further frames below bring no second moan.
  EXPECT_EQ(painting().seen_frames, 30);
  EXPECT_EQ(painting().scare_done, 1);
  EXPECT_EQ(moans(), 1);
  EXPECT_EQ(game.game_state, 2);
  EXPECT_EQ(game.interlude.painting, 1);
  EXPECT_EQ(game.interlude.room_x, vmtest::kRoomX);
  EXPECT_EQ(game.interlude.room_y, vmtest::kRoomY);
  const auto& a = game.assets;
  for (int channel : {a.shot_channel, a.big_alarm_channel, a.small_alarm_channel})
    EXPECT_EQ(ops(SoundEvent::Op::Pause, channel), 1) << channel;
  EXPECT_EQ(ops(SoundEvent::Op::Stop, a.hum_channel), 1);
  EXPECT_EQ(game.ambient.hum_playing, 0);

  game.game_state = 1;  // after the interlude
  frames(100);
  EXPECT_EQ(moans(), 1);
  EXPECT_EQ(game.game_state, 1);
  EXPECT_EQ(painting().seen_frames, 30);
}

TEST_F(Haunting, PaintingsThatDoNotScare) {
  struct Case {
    const char* what;
    int ring, slimed_panel, view_position;
  };
  // The painting's centre is at 6 * 165 + 82 = 1072. In the last two rows it lies at 1026 and at
  // -2 relative to the view, and neither counts, so both limits are exclusive.
  const Case cases[] = {
      {"on a slimed panel", 6 * 165 + 82, 6, kOnScreen},
      // Lying past the seam, it covers panel 23 or panel 3.
      {"past the seam on a slimed panel", 23 * 165 + 82 - 3960, 23, -512},
      {"far past the seam on a slimed panel", 3 * 165 + 82 + 3960, 3, 3448},
      {"never on screen", 6 * 165 + 82, -1, kOffScreen},
      // The centre counts from 2 px left of the view to 2 px past its right edge.
      {"centre just past the right edge", 6 * 165 + 82, -1, 6 * 165 + 82 - 1026},
      {"centre just past the left edge", 6 * 165 + 82, -1, 6 * 165 + 82 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.world.slime_table = {};
    if (c.slimed_panel >= 0) slime(c.slimed_panel);
    lay(c.ring);
    of(1).view_position = c.view_position;
    frames(20);
    EXPECT_EQ(painting().seen_frames, 0);
    EXPECT_EQ(moans(), 0);
  }
  // The same seam painting on a clean panel does scare.
  game.world.slime_table = {};
  // Ring 23 * 165 + 82 - 3960 = -83 belongs to panel 23, so slime on the neighbouring panel 22
  // must not protect the viewer. Seen from -512 the centre is 429 px into the view.
  slime(22);
  lay(23 * 165 + 82 - 3960);
  of(1).view_position = -512;
  frames(8);
  EXPECT_EQ(moans(), 1);
}

TEST_F(Haunting, TurningAwayForOneFrameRestartsTheCount) {
  frames(5);
  of(1).view_position = kOffScreen;
  frames(1);
  EXPECT_EQ(painting().seen_frames, 0);
  of(1).view_position = kOnScreen;
  frames(7);
  EXPECT_EQ(moans(), 0);
  frames(1);
  EXPECT_EQ(moans(), 1);
}

TEST_F(Haunting, AClimbHoldsTheCountAtSevenAndTheScareComesRightAfter) {
  of(1).climb = 2;
  // Far more than 8 frames, yet the count stops at 7 instead of resetting, so a single frame after
  // the climb completes it.
  frames(12);
  EXPECT_EQ(painting().seen_frames, 7);
  EXPECT_EQ(moans(), 0);
  of(1).climb = 0;
  frames(1);
  EXPECT_EQ(moans(), 1);
  EXPECT_EQ(game.game_state, 2);
}

TEST_F(Haunting, AScareAfterPlayEndedUsesUpThePaintingWithoutAnInterlude) {
  game.game_state = 3;
  frames(8);
  EXPECT_EQ(moans(), 1);
  EXPECT_EQ(painting().scare_done, 1);
  EXPECT_EQ(game.game_state, 3);
  EXPECT_EQ(game.interlude.painting, 0);
  EXPECT_EQ(ops(SoundEvent::Op::Stop, game.assets.hum_channel), 0);
  EXPECT_EQ(game.ambient.hum_playing, 3);
}

TEST_F(Haunting, ACountDropsWhenNoPlayerIsWithThePainting) {
  frames(5);
  put(1, vmtest::kOtherX, vmtest::kOtherY);
  frames(1);
  EXPECT_EQ(painting().seen_frames, 0);
}

TEST_F(HauntingTwoPlayers, TwoPlayersLookingCountTwicePerFrame) {
  frames(3);
  // Each player's view adds one, so three frames give 6. The fourth reaches 7 with player 1 and
  // scares with player 2.
  EXPECT_EQ(painting().seen_frames, 6);
  frames(1);
  EXPECT_EQ(moans(), 1);
  EXPECT_EQ(game.interlude.painting, 1);
}

TEST_F(HauntingTwoPlayers, AnotherPlayersViewOfAnotherRoomDoesNotResetTheCount) {
  put(game.crew.player_crew[2], vmtest::kOtherX, vmtest::kOtherY);
  frames(7);
  // Player 2's view still closes this painting each frame without offering it, and that must not
  // wipe out what player 1 saw.
  EXPECT_EQ(painting().seen_frames, 7);
  frames(1);
  EXPECT_EQ(moans(), 1);
}

}  // namespace
