// The Settings screen through whole frames on the headless backend: F10
// opens it over the title and over play (which waits under it), the keys and
// the mouse change values that reach the mix at once, a pad row takes the
// next button of its own pad, and closing writes settings.cfg.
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
#include "support/desktop_game.h"
#include "support/headless_game.h"

using namespace vaultmire;

namespace {

// The Settings row of pad `pad`'s (0 or 1) action.
constexpr int pad_row(int pad, int action) { return int{app::kRowFirstPad} + pad * int{app::kPadActions} + action; }

constexpr int kF10 = app::kF10Key, kEscape = 27, kDown = 40, kLeft = 37, kRight = 39, kEnter = 13;
using platform::PadLayout;

class SettingsScreen : public vmtest::DesktopGame {
 protected:
  // A key pressed for one frame and let go the next.
  void tap(int key) {
    frame({key});
    frame();
  }
  // A button pressed on pad `pad` (0 or 1) in one frame.
  void pad_press(int pad, PadLayout::Button b, std::set<int> keys = {}) {
    hg.backend.pad_pressed[static_cast<std::size_t>(pad)] = b;
    frame(std::move(keys));
    frame();
  }
  // Chooses `row` with Down from the top and presses Enter.
  void enter_row(int row) {
    for (int i = 0; i < row; ++i) tap(kDown);
    tap(kEnter);
  }
  void click(int x, int row) {
    hg.backend.mouse_at_x = x;
    hg.backend.mouse_at_y = app::row_top(row) + 5;
    frame();
    hg.backend.buttons_held[1] = true;
    frame();
    hg.backend.buttons_held[1] = false;
    frame();
  }
  bool drawn(const std::string& text) const {
    const auto t = hg.texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  // The row highlight's tint this frame (keyback.png); white, the default, when none is drawn.
  platform::Rgb highlight() const {
    for (const auto& d : hg.backend.last_frame())
      if (d.kind == platform::DrawCall::Kind::Image && d.image == game.assets.keyback_png) return d.color;
    return {};
  }
  PadLayout::Button& pad_button(int pad, int action) {
    return settings.pad_buttons[static_cast<std::size_t>(pad)][static_cast<std::size_t>(action)];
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

  app::PlayerSettings& settings = desktop.state.settings.player;  // the desktop keeps the player's settings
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
  click(app::kRightArrowX + 5, app::kRowBrightness);
  click(app::kRightArrowX + 5, app::kRowBrightness);
  EXPECT_EQ(settings.brightness, 2);
  click(app::kLeftArrowX + 5, app::kRowEffects);
  EXPECT_EQ(settings.effects_volume, 90);
  click(app::kRightArrowX + 5, pad_row(1, app::kPadShoot));  // pad 2's Shoot waits
  pad_press(1, PadLayout::LeftStick);
  EXPECT_EQ(pad_button(1, app::kPadShoot), PadLayout::LeftStick);
  click(512, app::kRowDefaults);  // the pads' buttons too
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

namespace {

// A pad row waits (drawn as Options draws a key row waiting) for a button of
// its own pad; what the other pad presses, and Start or a direction, which
// an action cannot take, leave it waiting. The button then shoots in play.
TEST_F(SettingsScreen, APadRowTakesTheNextButtonOfItsOwnPad) {
  ASSERT_TRUE(started);
  frame();
  tap(kF10);
  enter_row(app::kRowFirstPad);  // pad 1's Shoot
  EXPECT_TRUE(drawn(std::string(app::kPressAButton)));
  EXPECT_EQ(highlight(), (platform::Rgb{0, 255, 255})) << "lit as a waiting key row";
  EXPECT_TRUE(drawn("Press the button for it on pad 1; Escape keeps the old one"));
  pad_press(1, PadLayout::RightTrigger);
  pad_press(0, PadLayout::Start);
  pad_press(0, PadLayout::Up);
  tap(kRight);  // no steps on a pad row, waiting or not
  tap(kDown);
  EXPECT_EQ(pad_button(0, app::kPadShoot), PadLayout::A);
  EXPECT_TRUE(drawn(std::string(app::kPressAButton))) << "still waiting";
  pad_press(0, PadLayout::RightTrigger);
  EXPECT_EQ(pad_button(0, app::kPadShoot), PadLayout::RightTrigger);
  EXPECT_EQ(pad_button(1, app::kPadShoot), PadLayout::A) << "pad 2 keeps its own";
  EXPECT_TRUE(drawn("Right trigger"));
  EXPECT_EQ(highlight(), (platform::Rgb{0, 0, 200}));
  tap(kEscape);  // nothing waits now: Escape closes
  EXPECT_FALSE(shown());
  EXPECT_NE(saved().find("pad1_shoot = righttrigger\n"), std::string::npos);
  new_game();
  const PadLayout& play = hg.backend.pad_layouts[0];
  EXPECT_EQ(play.keys[PadLayout::RightTrigger], game.front.key_bindings[1][shell::kShoot]);
  EXPECT_EQ(play.keys[PadLayout::A], 0) << "A shoots no more";
}

// Escape keeps the old button and the screen open (a pad press in the same
// frame does not count); F10 closes it, a row still waiting or not.
TEST_F(SettingsScreen, EscapeKeepsTheOldButtonAndF10Closes) {
  ASSERT_TRUE(started);
  frame();
  tap(kF10);
  enter_row(pad_row(1, app::kPadAction));  // pad 2's Action
  pad_press(1, PadLayout::Back, {kEscape});
  EXPECT_TRUE(shown());
  EXPECT_FALSE(drawn(std::string(app::kPressAButton)));
  EXPECT_EQ(pad_button(1, app::kPadAction), PadLayout::B);
  pad_press(1, PadLayout::Back);
  EXPECT_EQ(pad_button(1, app::kPadAction), PadLayout::B) << "no row waits";
  tap(kEnter);
  tap(kF10);
  EXPECT_FALSE(shown());
  tap(kF10);
  EXPECT_FALSE(drawn(std::string(app::kPressAButton))) << "opened again, nothing waits";
  EXPECT_EQ(pad_button(1, app::kPadAction), PadLayout::B);
}

// A button another action of the same pad has changes places with the
// action's own, so no action is left without one. The click that starts the
// wait (a pad's A clicks in the menus) is not the button taken.
TEST_F(SettingsScreen, AButtonTakenFromAnotherActionSwaps) {
  ASSERT_TRUE(started);
  frame();
  tap(kF10);
  hg.backend.mouse_at_x = 400;
  hg.backend.mouse_at_y = app::row_top(pad_row(0, app::kPadLadder)) + 5;  // pad 1's Use ladder (X)
  frame();
  hg.backend.buttons_held[1] = true;
  hg.backend.pad_pressed[0] = PadLayout::A;
  frame();
  hg.backend.buttons_held[1] = false;
  frame();
  EXPECT_TRUE(drawn(std::string(app::kPressAButton))) << "the click's own A is not taken";
  pad_press(0, PadLayout::Y);  // Change char's
  EXPECT_EQ(pad_button(0, app::kPadLadder), PadLayout::Y);
  EXPECT_EQ(pad_button(0, app::kPadChange), PadLayout::X);
  EXPECT_EQ(pad_button(0, app::kPadShoot), PadLayout::A);
  EXPECT_EQ(pad_button(0, app::kPadAction), PadLayout::B);
}

}  // namespace

namespace {

// This computer's own keys in a network game, apart from the game's input
// (which is then both sides' merged).
struct OwnKeys final : app::OwnInput {
  bool key_down(int vk) override { return keys.count(vk) != 0; }
  bool mouse_down(int button) override { return button == 1 && button_down; }
  int mouse_x() override { return x; }
  int mouse_y() override { return y; }
  void ask_close() override { ++asked; }
  std::set<int> keys;
  bool button_down = false;
  int x = -1, y = -1;
  int asked = 0;
};

// In a network game the rows follow this computer's own keys and mouse, not
// the game's; the screen opens and closes by the game's F10 and Escape
// alone, its Close asks through the network, and a pad row says why it does
// not wait.
TEST_F(SettingsScreen, InANetworkGameTheRowsAreThisComputersOwn) {
  ASSERT_TRUE(started);
  OwnKeys own;
  desktop.state.settings.own = &own;
  frame();
  own.keys = {kF10};
  frame();
  EXPECT_FALSE(shown()) << "this side's F10 goes through the network";
  own.keys = {};
  tap(kF10);
  ASSERT_TRUE(shown());
  // The other side's arrows in the game's input change nothing here.
  for (int i = 0; i < 2; ++i) tap(kDown);
  tap(kLeft);
  EXPECT_EQ(settings.master_volume, 100);
  const auto own_tap = [&](int key) {
    own.keys = {key};
    frame();
    own.keys = {};
    frame();
  };
  own_tap(kDown);
  own_tap(kLeft);
  EXPECT_EQ(settings.master_volume, 90);
  own.x = app::kRightArrowX + 5;
  own.y = app::row_top(app::kRowBrightness) + 5;
  own.button_down = true;
  frame();
  own.button_down = false;
  frame();
  EXPECT_EQ(settings.brightness, 1);
  own.y = app::row_top(app::kRowFirstPad) + 5;
  own.button_down = true;
  frame();
  own.button_down = false;
  frame();
  EXPECT_FALSE(drawn(std::string(app::kPressAButton)));
  EXPECT_TRUE(drawn(std::string(app::kPadRowsApart)));
  own.y = app::row_top(app::kRowClose) + 5;
  own.button_down = true;
  frame();
  own.button_down = false;
  frame();
  EXPECT_EQ(own.asked, 1);
  EXPECT_TRUE(shown()) << "closed when the request comes back in the game's input";
  EXPECT_TRUE(saved().empty());
  tap(kEscape);
  EXPECT_FALSE(shown());
  EXPECT_EQ(app::parse_settings(saved()).settings.master_volume, 90);
}

}  // namespace
