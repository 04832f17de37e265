// The Settings screen through whole frames on the headless backend: F10
// opens it over the title and over play (which waits under it), the keys and
// the mouse change values that reach the mix at once, and closing writes
// settings.cfg.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "app/desktop.h"
#include "app/settings/settings_cfg.h"
#include "app/settings/settings_screen.h"
#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"

using namespace vaultmire;

namespace {

constexpr int kF10 = app::kF10Key, kEscape = 27, kDown = 40, kLeft = 37, kEnter = 13;

class SettingsScreen : public ::testing::Test {
 protected:
  SettingsScreen() {
    game.program = &desktop;
    started = shell::start_game_window(game, shell::kPlayOpenGL);
  }

  void frame(std::set<int> keys = {}) {
    hg.backend.keys_held = std::move(keys);
    shell::run_frame(game);
  }
  // A key pressed for one frame and let go the next.
  void tap(int key) {
    frame({key});
    frame();
  }
  bool shown() const {
    const auto t = hg.texts();
    return std::find(t.begin(), t.end(), app::kSettingsHeading) != t.end();
  }
  int plays_of(int sound) const {
    return static_cast<int>(std::count_if(hg.backend.sounds.begin(), hg.backend.sounds.end(), [&](const auto& e) {
      return e.op == platform::SoundEvent::Op::Play && e.sound == sound;
    }));
  }
  std::string saved() const {
    std::ifstream in(hg.settings.path() / "settings.cfg");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void new_game() {
    hg.backend.mouse_at_x = 255;  // New game
    hg.backend.mouse_at_y = 241;
    frame();
    hg.backend.buttons_held[1] = true;
    frame();
    hg.backend.buttons_held[1] = false;
    ASSERT_EQ(game.game_state, 1);
    for (auto& e : game.enemies) e.room_x = e.room_y = 0;  // nobody to disturb the crew
    frame();
  }

  vmtest::HeadlessGame hg;
  Game& game = *hg.game;
  app::Desktop desktop;  // the program around the game, which keeps the settings
  app::PlayerSettings& settings = desktop.state.settings.player;
  bool started = false;
};

TEST_F(SettingsScreen, KeysChangeValuesOverTheTitleAndClosingSavesThem) {
  ASSERT_TRUE(started);
  frame();
  EXPECT_FALSE(shown());
  tap(kF10);
  EXPECT_TRUE(shown());
  EXPECT_EQ(game.game_state, 0);
  const int samples = plays_of(game.assets.pickup_wav);
  tap(kDown);  // Master volume
  tap(kLeft);
  EXPECT_EQ(settings.master_volume, 90);
  EXPECT_EQ(hg.backend.volumes.master, 90) << "heard at once";
  EXPECT_EQ(plays_of(game.assets.pickup_wav), samples + 1) << "a sample at the new level";
  for (int i = 0; i < 6; ++i) tap(kDown);  // Captions
  tap(kEnter);
  EXPECT_TRUE(settings.captions);
  EXPECT_TRUE(saved().empty()) << "written when the screen closes";
  tap(kEscape);
  EXPECT_FALSE(shown());
  EXPECT_EQ(game.game_state, 0) << "the Escape that closed it does not reach the title";
  const auto read = app::parse_settings(saved());
  EXPECT_TRUE(read.ignored.empty());
  EXPECT_EQ(read.settings, settings);
  // F10 closes it as well, and opens it from Options.
  game.game_state = 5;
  tap(kF10);
  EXPECT_TRUE(shown());
  tap(kF10);
  EXPECT_FALSE(shown());
  EXPECT_EQ(game.game_state, 5);
}

TEST_F(SettingsScreen, TheMouseClicksTheArrowsAndDefaults) {
  ASSERT_TRUE(started);
  frame();
  tap(kF10);
  const auto click = [&](int x, int row) {
    hg.backend.mouse_at_x = x;
    hg.backend.mouse_at_y = app::row_top(row) + 5;
    frame();
    hg.backend.buttons_held[1] = true;
    frame();
    hg.backend.buttons_held[1] = false;
    frame();
  };
  click(app::kRightArrowX + 5, app::kRowBrightness);
  click(app::kRightArrowX + 5, app::kRowBrightness);
  EXPECT_EQ(settings.brightness, 2);
  click(app::kLeftArrowX + 5, app::kRowEffects);
  EXPECT_EQ(settings.effects_volume, 90);
  click(app::kRightArrowX + 5, app::kRowFirstPad);  // pad 1's Shoot: A to B
  EXPECT_EQ(settings.pad_buttons[0][app::kPadShoot], platform::PadLayout::B);
  click(512, app::kRowDefaults);
  EXPECT_EQ(settings, app::PlayerSettings{});
  click(512, app::kRowClose);
  EXPECT_FALSE(shown());
}

TEST_F(SettingsScreen, PlayWaitsUnderItAndGoesOnUnchanged) {
  ASSERT_TRUE(started);
  new_game();
  const int frames = game.crew.play_frames;
  tap(kF10);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(hg.backend.sound_held);
  EXPECT_TRUE(hg.backend.cursor_shown);
  for (int i = 0; i < 5; ++i) frame({163});  // Shoot, held while the screen is open
  EXPECT_EQ(game.crew.play_frames, frames);
  tap(kEscape);
  EXPECT_FALSE(hg.backend.sound_held);
  EXPECT_EQ(game.game_state, 1) << "the Escape that closed it does not quit";
  EXPECT_EQ(game.crew.play_frames, frames + 2) << "play goes on from the frame that closes it";
}

TEST_F(SettingsScreen, F10GivesWayToAPlayerWhoBoundIt) {
  ASSERT_TRUE(started);
  frame();
  game.front.key_bindings[2][5] = kF10;
  tap(kF10);
  EXPECT_FALSE(shown());
}

}  // namespace
