// Game pads on the real backend, offscreen, with SDL's virtual pads: each
// pad presses the keys its layout names, in the menus the stick moves the
// pointer and A clicks, a pad pulled out does no harm, and a button pressed
// is told once, for the pad it was pressed on (Settings binds it, and the
// binding then plays).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/desktop.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"

using vaultmire::platform::PadLayout;
using vaultmire::platform::PadLayouts;

namespace {

class SdlPads : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // An offscreen window never has the keyboard, and SDL drops pad input
    // while no window has it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    backend = std::make_unique<vaultmire::platform::SdlBackend>();
    platform = std::make_unique<vaultmire::platform::Platform>(*backend, dir.path());
    platform->select_driver(vaultmire::platform::Driver::Direct3D7);
    if (!platform->open_window(1024, 768, 32, 0)) GTEST_SKIP() << "no offscreen window";
  }
  void TearDown() override {
    for (SDL_Joystick* j : sticks) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
  }
  // Plugs in a virtual pad; its buttons and axes are set through the handle.
  SDL_Joystick* plug() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    sticks.push_back(j);
    // A trigger's axis spans the whole range: its lowest is let go.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    platform->present();  // the backend sees the pad arrive
    return j;
  }
  void press(SDL_Joystick* j, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(j, b, down ? 1 : 0);
    platform->present();
  }

  vmtest::TempDir dir;
  std::unique_ptr<vaultmire::platform::SdlBackend> backend;
  std::unique_ptr<vaultmire::platform::Platform> platform;
  std::vector<SDL_Joystick*> sticks;
};

TEST_F(SdlPads, EachPadPressesItsPlayersKeys) {
  PadLayouts layouts;
  layouts[0].keys[PadLayout::A] = 163;     // player 1 shoots with Right Control
  layouts[0].keys[PadLayout::Left] = 37;
  layouts[1].keys[PadLayout::A] = 81;      // player 2 with Q
  platform->set_pad_layouts(layouts);
  SDL_Joystick* first = plug();
  SDL_Joystick* second = plug();
  EXPECT_FALSE(platform->key_down(163));
  press(first, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(platform->key_down(163)) << "the first pad is player 1's";
  EXPECT_FALSE(platform->key_down(81));
  press(second, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(platform->key_down(81)) << "the second pad is player 2's";
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  platform->present();
  EXPECT_TRUE(platform->key_down(37)) << "the stick pushed left is Left";
  // Pulled out while held: nothing stays down, the other pad goes on.
  SDL_JoystickClose(first);
  sticks.erase(sticks.begin());
  SDL_JoystickDetachVirtual(0);
  platform->present();
  EXPECT_FALSE(platform->key_down(163));
  EXPECT_FALSE(platform->key_down(37));
  EXPECT_TRUE(platform->key_down(81));
}

TEST_F(SdlPads, InTheMenusTheStickMovesThePointerAndAClicks) {
  PadLayouts layouts;
  layouts[0].pointer = true;
  platform->set_pad_layouts(layouts);
  SDL_Joystick* pad = plug();
  const int x0 = platform->mouse_x(), y0 = platform->mouse_y();
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  for (int i = 0; i < 10; ++i) platform->present();
  EXPECT_GT(platform->mouse_x(), x0 + 100);
  EXPECT_GT(platform->mouse_y(), y0 + 100);
  EXPECT_FALSE(platform->mouse_down(1));
  press(pad, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(platform->mouse_down(1));
  EXPECT_FALSE(platform->key_down(163)) << "A presses no key in the menus";
}

}  // namespace

namespace {

// A third pad plugged in while both players have one waits; when the first
// is pulled out, it takes player 1 while the second keeps player 2.
TEST_F(SdlPads, AWaitingPadTakesThePlayerWhosePadIsPulled) {
  PadLayouts layouts;
  layouts[0].keys[PadLayout::A] = 163;
  layouts[1].keys[PadLayout::A] = 81;
  platform->set_pad_layouts(layouts);
  SDL_Joystick* first = plug();
  SDL_Joystick* second = plug();
  SDL_Joystick* third = plug();
  press(third, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(platform->key_down(163)) << "two players, two pads: the third waits";
  const SDL_JoystickID first_id = SDL_JoystickInstanceID(first);
  SDL_JoystickClose(first);
  sticks.erase(sticks.begin());
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == first_id) SDL_JoystickDetachVirtual(i);
  platform->present();
  platform->present();
  EXPECT_TRUE(platform->key_down(163)) << "the waiting pad is player 1's now";
  press(second, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(platform->key_down(81)) << "the second pad keeps player 2";
}

}  // namespace

namespace {

// Each press is told in the one frame after it went down, on its own pad;
// a trigger pushed past half way is a press, and a layout can give it a key.
TEST_F(SdlPads, AButtonPressedIsToldOnceForItsPad) {
  PadLayouts layouts;
  layouts[0].keys[PadLayout::RightTrigger] = 163;
  platform->set_pad_layouts(layouts);
  SDL_Joystick* first = plug();
  SDL_Joystick* second = plug();
  EXPECT_EQ(platform->pad_button_pressed(0), std::nullopt);
  press(second, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  EXPECT_EQ(platform->pad_button_pressed(1), PadLayout::RightShoulder);
  EXPECT_EQ(platform->pad_button_pressed(0), std::nullopt) << "the second pad's, not the first's";
  platform->present();
  EXPECT_EQ(platform->pad_button_pressed(1), std::nullopt) << "held: told once";
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -8000);  // 38 % of the way
  platform->present();
  EXPECT_EQ(platform->pad_button_pressed(0), std::nullopt) << "not half way yet";
  EXPECT_FALSE(platform->key_down(163));
  SDL_JoystickSetVirtualAxis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  platform->present();
  EXPECT_EQ(platform->pad_button_pressed(0), PadLayout::RightTrigger);
  EXPECT_TRUE(platform->key_down(163)) << "the trigger presses its key while held";
  platform->present();
  EXPECT_EQ(platform->pad_button_pressed(0), std::nullopt);
  EXPECT_TRUE(platform->key_down(163));
  // The D-pad and Start are told as themselves; the guide button is the system's.
  press(first, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(platform->pad_button_pressed(0), PadLayout::Up);
  press(first, SDL_CONTROLLER_BUTTON_GUIDE, true);
  EXPECT_EQ(platform->pad_button_pressed(0), std::nullopt);
  press(first, SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(platform->pad_button_pressed(0), PadLayout::Start);
}

// The game on the real backend: Settings' pad 1 Shoot row takes the right
// shoulder of the first pad, and in play that button shoots.
TEST_F(SdlPads, ABoundButtonShootsInPlay) {
  using namespace vaultmire;
  SDL_Joystick* pad = plug();
  const auto whole = std::make_unique<Game>(*platform);
  Game& game = *whole;
  app::Desktop desktop;
  game.program = &desktop;
  ASSERT_TRUE(shell::start_game_window(game, shell::kPlayDirect3D7));
  // A key pressed on the window, read in the frame after the next present.
  const auto tap = [&](SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(backend->window());
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    shell::run_frame(game);
    SDL_PushEvent(&e);
    shell::run_frame(game);
    shell::run_frame(game);
  };
  const auto button = [&](SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
    shell::run_frame(game);
    shell::run_frame(game);
  };
  shell::run_frame(game);
  tap(SDL_SCANCODE_F10);
  ASSERT_TRUE(desktop.state.settings.screen.open);
  for (int i = 0; i < app::kRowFirstPad; ++i) tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RETURN);
  ASSERT_EQ(desktop.state.settings.screen.waiting_row, app::kRowFirstPad);
  button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  EXPECT_EQ(desktop.state.settings.player.pad_buttons[0][app::kPadShoot], PadLayout::RightShoulder);
  tap(SDL_SCANCODE_ESCAPE);
  ASSERT_FALSE(desktop.state.settings.screen.open);
  tap(SDL_SCANCODE_DOWN);  // New game, the title's first item
  tap(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 5 && game.game_state != 1; ++i) shell::run_frame(game);
  ASSERT_EQ(game.game_state, 1);
  for (auto& e : game.enemies) e.room_x = e.room_y = 0;  // nobody to disturb the crew
  crew::CrewMember& me = game.crew.crew_table[game.crew.player_crew[1]];
  const int ammo = me.ammo;
  button(SDL_CONTROLLER_BUTTON_A, true);  // A shoots no more
  button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_EQ(me.ammo, ammo);
  button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  EXPECT_EQ(me.ammo, ammo - 1) << "the right shoulder shoots";
}

}  // namespace
