// The end of play through whole frames: the quit question and its answers,
// and the failure and completion captions that run out after 200 frames.
#include <gtest/gtest.h>

#include "ending/end_fixture.h"
#include "shell/input.h"

using vaultmire::ending::kFramesPlayed;
using vaultmire::platform::Blend;

namespace {

using vaultmire::shell::kEscapeKey;
using vaultmire::shell::kYesKey;
using vaultmire::shell::kNoKey;

class EndOfPlay : public vmtest::EndTest {};

TEST_F(EndOfPlay, EscapeVeilsTheLastPlayPictureThenShowsTheQuitScreen) {
  hold({kEscapeKey});
  ASSERT_EQ(game.game_state, 4);
  EXPECT_EQ(game.end.end_reason, 1);
  // The single frame of the end of play: the darkened play picture and the caption.
  const auto shader = draws_in(game.assets.shader_png, 1);
  ASSERT_EQ(shader.size(), 1U);
  EXPECT_EQ(shader.back().blend, Blend::Alpha);
  EXPECT_FLOAT_EQ(shader.back().alpha, 0.7F);
  EXPECT_EQ(shader.back().dest, (vaultmire::platform::Rect{0, 0, 1024, 768}));
  ASSERT_EQ(draws_in(game.assets.endgame_png, 1).size(), 1U);
  // The end screen's first frame, presented by the screen itself on a cleared buffer.
  EXPECT_TRUE(draws_in(game.assets.shader_png).empty());
  const auto caption = draws_in(game.assets.endgame_png);
  ASSERT_EQ(caption.size(), 1U);
  EXPECT_EQ(caption[0].x, 512);
  EXPECT_EQ(caption[0].y, 384);
  EXPECT_EQ(caption[0].blend, Blend::Mask);
  EXPECT_FLOAT_EQ(caption[0].alpha, 1.0F);
}

TEST_F(EndOfPlay, TheEscapeThatOpensTheQuitScreenDoesNotCloseIt) {
  hold({kEscapeKey}, 5);
  hold({}, 3);
  EXPECT_EQ(game.game_state, 4);
  EXPECT_EQ(game.game_in_progress, 1);
}

TEST_F(EndOfPlay, QuitAnswers) {
  struct Case {
    std::set<int> keys;
    int state;        // after the answer
    int in_progress;  // game_in_progress after it
  };
  const Case cases[] = {
      {{kNoKey}, 1, 1},
      {{kEscapeKey}, 1, 1},
      {{kYesKey}, 0, 0},
      // Once the game has ended it never goes back to play.
      {{kYesKey, kNoKey}, 0, 0},
      {{kYesKey, kEscapeKey}, 0, 0},
  };
  for (const Case& c : cases) {
    game.game_state = 1;
    game.game_in_progress = 1;
    tap({kEscapeKey});
    ASSERT_EQ(game.game_state, 4);
    tap(c.keys);
    EXPECT_EQ(game.game_state, c.state) << *c.keys.begin();
    EXPECT_EQ(game.game_in_progress, c.in_progress) << *c.keys.begin();
  }
}

TEST_F(EndOfPlay, NoGoesOnExactlyWherePlayStopped) {
  auto& me = member(game.crew.player_crew[1]);
  tap({kEscapeKey});
  const auto room_x = me.room_x, view = me.view_position;
  const int played = game.game_stats[kFramesPlayed];
  const int stops = stops_of(game.assets.hum_channel);
  hold({}, 10);
  EXPECT_GE(stops_of(game.assets.hum_channel), stops + 10);  // the hum stays off on the end screen
  EXPECT_EQ(game.game_stats[kFramesPlayed], played);              // end-screen frames are not play
  tap({kNoKey});
  EXPECT_EQ(game.game_state, 1);
  EXPECT_EQ(me.room_x, room_x);
  EXPECT_EQ(me.view_position, view);
  EXPECT_EQ(game.game_stats[kFramesPlayed], played + 1);  // the frame after the answer is played
}

TEST_F(EndOfPlay, FailureAndCompletionRunOutAfter200FramesWhateverIsPressed) {
  struct Case {
    int reason;
    int next_state;
  };
  for (const Case c : {Case{2, 33}, Case{3, 112}}) {
    game.game_state = 1;
    game.game_in_progress = 1;
    if (c.reason == 2) {
      for (int m = 1; m <= 4; ++m) member(m).dead = 1;
    } else {
      for (int m = 1; m <= 4; ++m) member(m).dead = 0;
      for (int n = 1; n <= 5; ++n) put_painting(n, 101, n);
    }
    const int caption = c.reason == 2 ? game.assets.failed_png : game.assets.complete_png;
    hold({});  // the end screen's first frame comes in the frame that ends play
    ASSERT_EQ(game.end.end_reason, c.reason);
    const int played = game.game_stats[kFramesPlayed];
    for (int f = 2; f < 200; ++f) {
      hold(f % 2 == 0 ? std::set<int>{kEscapeKey, kYesKey, kNoKey} : std::set<int>{});
      ASSERT_EQ(game.game_state, 4) << "frame " << f;
      ASSERT_EQ(draws_in(caption).size(), 1U) << "frame " << f;
    }
    EXPECT_EQ(game.game_stats[kFramesPlayed], played);
    hold({});
    EXPECT_EQ(game.game_state, c.next_state);
    EXPECT_EQ(game.game_in_progress, 0);
    EXPECT_EQ(draws_in(caption, 1).size(), 1U);  // the 200th end-screen frame
    // The next screen is drawn and presented in the same frame.
    const bool statistics = text_at("Game Length.....") != nullptr;
    const bool ending = text_at("Congratulations, you have completed this game!") != nullptr;
    EXPECT_EQ(statistics, c.next_state == 33);
    EXPECT_EQ(ending, c.next_state == 112);
  }
}

TEST_F(EndOfPlay, TheEndScreenWaitsForTheFrameTicker) {
  game.frame_ticker = hg.platform.create_timer(10);  // slow, to tell its wait from the pacing of present
  tap({kEscapeKey});
  const double before = hg.backend.clock_ms;
  hold({}, 3);
  EXPECT_GE(hg.backend.clock_ms - before, 299.0);
  tap({kNoKey});
  const double in_play = hg.backend.clock_ms;
  hold({}, 3);  // play itself does not wait for it
  EXPECT_LT(hg.backend.clock_ms - in_play, 99.0);
}

TEST_F(EndOfPlay, AnEndScreenWithNoReasonEndsTheGame) {
  game.game_state = 4;
  game.end.end_reason = 0;
  hold({});
  EXPECT_EQ(game.game_state, 0);
  EXPECT_EQ(game.game_in_progress, 0);
}

}  // namespace
