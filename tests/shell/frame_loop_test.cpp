// The frame loop's dispatch order, same-frame state changes, the F12 overlay,
// the frame-rate counter, the window-close request, and the program around
// the game at the frame's fixed points. Stand-in blocks mark their turn by
// drawing their name, so the recorded frame shows the order.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/frame_loop.h"
#include "shell/program.h"
#include "support/headless_game.h"

using vaultmire::Game;
using vaultmire::platform::ProgramEnded;
using vaultmire::shell::run_frame;

namespace {

void mark(Game& g, const char* name) { g.platform.draw_text(name, 0, 0); }

vaultmire::shell::StateBlocks marking_blocks() {
  return {
      .title_menu = [](Game& g) { mark(g, "title"); },
      .action_refresh = [](Game& g) { mark(g, "refresh"); },
      .options = [](Game& g) { mark(g, "options"); },
      .new_game_setup = [](Game& g) { mark(g, "setup"); },
      .play = [](Game& g) { mark(g, "play"); },
      .scare_interlude = [](Game& g) { mark(g, "scare"); },
      .end_of_play = [](Game& g) { mark(g, "end of play"); },
      .end_screen = [](Game& g) { mark(g, "end screen"); },
      .ending_text = [](Game& g) { mark(g, "ending text"); },
      .statistics = [](Game& g) { mark(g, "statistics"); },
  };
}

class FrameLoop : public ::testing::Test {
 protected:
  FrameLoop() {
    game.blocks = marking_blocks();
    // The last argument is the display rate: at 60 the virtual clock moves on about 16.7 ms a
    // frame, which the frame-rate tests count on.
    hg.platform.open_window(1024, 768, 32, 60);
  }
  std::vector<std::string> frame() {
    run_frame(game);
    return hg.texts();
  }

  vmtest::HeadlessGame hg;
  Game& game = *hg.game;
};

using Texts = std::vector<std::string>;

TEST_F(FrameLoop, NewGameRunsTitleSetupAndPlayInOneFrame) {
  game.blocks.title_menu = [](Game& g) {
    mark(g, "title");
    g.game_state = 100;
    // In the expected lists here, "refresh" appears only in the tests that set this flag.
    g.game_in_progress = 1;
  };
  game.blocks.new_game_setup = [](Game& g) {
    mark(g, "setup");
    g.game_state = 1;
  };
  EXPECT_EQ(frame(), (Texts{"title", "refresh", "setup", "play"}));
  // The state is now 1, so neither the title nor the setup gets a turn.
  EXPECT_EQ(frame(), (Texts{"refresh", "play"}));
}

TEST_F(FrameLoop, TitleToOptionsIsAtOnceButOptionsToTitleWaitsAFrame) {
  game.blocks.title_menu = [](Game& g) {
    mark(g, "title");
    g.game_state = 5;
  };
  game.blocks.options = [](Game& g) {
    mark(g, "options");
    g.game_state = 0;
  };
  // The title sets 5 and the options run at once; they set 0, but the title's turn in this frame
  // has passed.
  EXPECT_EQ(frame(), (Texts{"title", "options"}));
  EXPECT_EQ(frame(), (Texts{"title", "options"}));  // options left to the title: seen next frame
}

TEST_F(FrameLoop, EndOfPlayReachesTheEndScreenWhichPresentsItself) {
  game.game_state = 1;
  game.game_in_progress = 1;
  game.blocks.play = [](Game& g) {
    mark(g, "play");
    g.game_state = 3;
  };
  game.blocks.end_of_play = [](Game& g) {
    mark(g, "end of play");
    g.game_state = 4;
  };
  const int presents = hg.backend.present_count;
  run_frame(game);
  EXPECT_EQ(hg.backend.present_count, presents);  // state 4 is left to present on its own
  // Nothing was presented, so the texts are still in the backend's current drawing and cannot be
  // read through frame().
  std::vector<std::string> drawn;
  for (const auto& c : hg.backend.drawing) drawn.push_back(c.text);
  EXPECT_EQ(drawn, (Texts{"refresh", "play", "end of play", "end screen"}));
}

TEST_F(FrameLoop, EndingTextToStatisticsIsAtOnce) {
  game.game_state = 112;
  game.blocks.ending_text = [](Game& g) {
    mark(g, "ending text");
    g.game_state = 34;
  };
  EXPECT_EQ(frame(), (Texts{"ending text", "statistics"}));
  EXPECT_EQ(frame(), (Texts{"statistics"}));
}

TEST_F(FrameLoop, F12TogglesTheOverlayOncePerPress) {
  game.blocks = marking_blocks();
  game.graphics_mode = 1;
  EXPECT_EQ(frame(), (Texts{"title"}));
  hg.backend.keys_held = {123};
  for (int i = 0; i < 3; ++i) {
    const auto texts = frame();  // held: one toggle only
    ASSERT_EQ(texts.size(), 3U);
    EXPECT_EQ(texts[2], "1");  // the graphics mode under the frame rate
  }
  hg.backend.keys_held = {};
  // Releasing the key leaves the overlay on but makes the next press count as a new one.
  EXPECT_EQ(frame().size(), 3U);
  hg.backend.keys_held = {123};
  EXPECT_EQ(frame(), (Texts{"title"}));
  // The last frame has the overlay off again, so this takes the one before it; its first draw is
  // the title's mark.
  const auto& overlay = hg.backend.presented[hg.backend.presented.size() - 2].draws;
  EXPECT_EQ(overlay[1].dest.x, 16);
  EXPECT_EQ(overlay[1].dest.y, 16);
  EXPECT_EQ(overlay[2].dest.y, 32);
}

TEST_F(FrameLoop, FpsHoldsTheFramesOfTheLastSecond) {
  // 200 frames at 60 a second are about 3.3 seconds, so the counter has more than one full second
  // behind it.
  for (int i = 0; i < 200; ++i) run_frame(game);
  EXPECT_NEAR(game.fps_counter.fps, 60, 1);
}

// After 24.8 days the millisecond counter wraps round as a 32-bit counter
// would; the frame rate is still counted across the wrap.
TEST_F(FrameLoop, TheMillisecondCounterWrapsAndTheFpsCountGoesOn) {
  hg.backend.clock_ms = 2147483647.0 - 1500;
  for (int i = 0; i < 120; ++i) run_frame(game);
  // The clock began 1500 ms before the largest int and 120 frames add 2000 ms, so it stands about
  // 500 ms past the smallest.
  EXPECT_NEAR(static_cast<double>(hg.platform.millisecs()), -2147483648.0 + 500, 20) << "wrapped round";
  // Cleared so that the 60 below has to be counted after the wrap.
  game.fps_counter.fps = 0;
  for (int i = 0; i < 200; ++i) run_frame(game);
  EXPECT_NEAR(game.fps_counter.fps, 60, 1);
  hg.backend.clock_ms = 1e13;  // 317 years: still defined
  // The expected value is the low 32 bits: 10000000000000 less 2328 times 4294967296 leaves
  // 1316134912, which fits an int.
  EXPECT_EQ(hg.platform.millisecs(), static_cast<int>(static_cast<std::uint32_t>(10000000000000LL)));
}

TEST_F(FrameLoop, DisplayAtItsOwnRateIsPacedByTheTicker) {
  // Rate 0 leaves the display's own rate in force, so the 60 Hz timer must supply the pace: 60
  // frames take about 1000 ms.
  hg.platform.open_window(1024, 768, 32, 0);
  game.graphics_mode = 2;
  game.frame_ticker = hg.platform.create_timer(60);
  const int start = hg.platform.millisecs();
  for (int i = 0; i < 60; ++i) run_frame(game);
  EXPECT_NEAR(hg.platform.millisecs() - start, 1000, 20);
}

TEST_F(FrameLoop, ACloseRequestEndsTheProgramAfterTheFrameInAnyState) {
  for (const int state : {0, 5, 100, 1, 2, 3, 4, 112, 33, 34}) {
    game.game_state = state;
    hg.backend.close_request = true;
    // Read afresh for each state, since the frame run at the end of the previous round may have
    // presented too.
    const int presents = hg.backend.present_count;
    EXPECT_THROW(run_frame(game), ProgramEnded) << state;
    if (state == 4) {
      EXPECT_FALSE(hg.backend.drawing.empty());  // the end screen's own frame
    } else {
      EXPECT_EQ(hg.backend.present_count, presents + 1) << state;  // the frame was shown first
    }
    hg.backend.close_request = false;
    // With the request withdrawn the same state runs on normally, so the exception came from the
    // request alone.
    EXPECT_NO_THROW(run_frame(game));
  }
}

// A program around the game that marks its turns as the blocks do, holds
// play after a frame when asked, as the desktop's pause does, and draws a
// frame itself when asked, as the desktop's Settings screen does.
class MarkingProgram final : public vaultmire::shell::Program {
 public:
  bool hold_next = false;
  bool held = false;
  bool own_screen = false;
  int after_presents = 0;

  bool holding(const Game& /*g*/) const override { return held; }
  void held_frame(Game& g) override {
    mark(g, "held");
    held = false;
  }
  void before_input(Game& g) override { mark(g, "before input"); }
  bool replaces_blocks(Game& g) override {
    if (own_screen) mark(g, "own screen");
    return own_screen;
  }
  bool before_present(Game& g) override {
    mark(g, "before present");
    held = hold_next;
    return hold_next;
  }
  void after_present(Game& /*g*/) override { ++after_presents; }
};

TEST_F(FrameLoop, TheProgramAroundTheGameTakesItsFixedPointsAndMayHoldAFrame) {
  MarkingProgram program;
  game.program = &program;
  EXPECT_EQ(frame(), (Texts{"before input", "title", "before present"}));
  EXPECT_EQ(program.after_presents, 1);

  program.hold_next = true;
  EXPECT_EQ(frame(), (Texts{"before input", "title", "before present"}));
  EXPECT_EQ(hg.backend.drawing.size(), 3U) << "a frame that begins a hold is shown, not cleared";
  const int frames = game.fps_counter.frames, presents = hg.backend.present_count;
  run_frame(game);
  EXPECT_EQ(game.fps_counter.frames, frames) << "a held frame is the program's alone";
  EXPECT_EQ(hg.backend.present_count, presents);
  Texts drawn;
  for (const auto& c : hg.backend.drawing) drawn.push_back(c.text);
  EXPECT_EQ(drawn, (Texts{"before input", "title", "before present", "held"}));
  EXPECT_EQ(program.after_presents, 2);

  program.own_screen = true;  // the program's screen stands in for the blocks
  hg.platform.clear_screen();
  EXPECT_EQ(frame(), (Texts{"before input", "own screen", "before present"}));
  EXPECT_EQ(game.game_state, 0);
  program.own_screen = false;

  game.program = nullptr;  // none: the rules' frame alone
  hg.platform.clear_screen();
  EXPECT_EQ(frame(), (Texts{"title"}));
  EXPECT_EQ(program.after_presents, 3);
}

}  // namespace
