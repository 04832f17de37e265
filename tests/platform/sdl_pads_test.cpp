// Game pads on the real backend, offscreen, with SDL's virtual pads: each
// pad presses the keys its layout names, in the menus the stick moves the
// pointer and A clicks, and a pad pulled out does no harm.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl_backend.h"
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
