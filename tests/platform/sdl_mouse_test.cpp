// The real backend's mouse position, offscreen: it stays relative to where
// the window is now, and events of another (closed) window never reach it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "support/headless_game.h"

namespace {

// Pushes hand-made SDL motion events into the event queue and checks where the platform then
// places the mouse. SetUp opens a 480 by 360 window on SDL's offscreen driver and skips the test
// where that fails. A test queues a motion, calls present() and only then reads the position, and
// the window id in the event decides whether it counts.
class SdlMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = std::make_unique<vaultmire::platform::SdlBackend>();
    platform = std::make_unique<vaultmire::platform::Platform>(*backend, dir.path());
    platform->select_driver(vaultmire::platform::Driver::Direct3D7);
    if (!platform->open_window(480, 360, 0, 60)) GTEST_SKIP() << "no offscreen window";
  }
  void motion(Uint32 window_id, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_id;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  Uint32 own_id() { return SDL_GetWindowID(backend->window()); }

  vmtest::TempDir dir;
  std::unique_ptr<vaultmire::platform::SdlBackend> backend;
  std::unique_ptr<vaultmire::platform::Platform> platform;
};

TEST_F(SdlMouse, FollowsTheWindowWhenItMovesUnderAStillCursor) {
  int wx = 0, wy = 0;
  ASSERT_TRUE(backend->window_position(wx, wy));
  motion(own_id(), 40, 30);
  platform->present();
  ASSERT_EQ(platform->mouse_x(), 40);
  ASSERT_EQ(platform->mouse_y(), 30);
  // No motion event follows the move, so the new position has to come from the window's own shift:
  // 40 - 10 = 30 across and 30 - 5 = 25 down.
  backend->move_window(wx + 10, wy + 5);
  platform->present();
  EXPECT_EQ(platform->mouse_x(), 30) << "the cursor stayed where it was on the desktop";
  EXPECT_EQ(platform->mouse_y(), 25);
  platform->present();
  EXPECT_EQ(platform->mouse_x(), 30) << "and the position stays put while nothing moves";
}

TEST_F(SdlMouse, EventsOfAnotherWindowAreIgnored) {
  motion(own_id(), 40, 30);
  platform->present();
  motion(own_id() + 100, 200, 100);  // still queued from a window that has closed
  platform->present();
  EXPECT_EQ(platform->mouse_x(), 40);
  EXPECT_EQ(platform->mouse_y(), 30);
}

}  // namespace

namespace {

// The button path follows the same rule as the motion path: SDL fills a
// button event's x/y from its last motion relative to where the window was,
// and the position the game reads stays the cursor's place in the window now.
TEST_F(SdlMouse, AClickAfterTheWindowMovedLandsWhereTheCursorIs) {
  int wx = 0, wy = 0;
  ASSERT_TRUE(backend->window_position(wx, wy));
  motion(own_id(), 40, 30);
  platform->present();
  backend->move_window(wx + 150, wy);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = own_id();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 40;  // stale: relative to the window's old place
  e.button.y = 30;
  SDL_PushEvent(&e);
  platform->present();
  EXPECT_TRUE(platform->mouse_down(1));
  EXPECT_EQ(platform->mouse_x(), -110) << "150 px left of the window, where the cursor stayed";
  EXPECT_EQ(platform->mouse_y(), 30);
}

// A real backend's game window, offscreen, fed SDL's own events.
class SdlKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = std::make_unique<vaultmire::platform::SdlBackend>();
    platform = std::make_unique<vaultmire::platform::Platform>(*backend, dir.path());
    platform->select_driver(vaultmire::platform::Driver::Direct3D7);
    if (!platform->open_window(1024, 768, 32, 0)) GTEST_SKIP() << "no offscreen window";
    platform->present();
  }
  void key(SDL_Scancode sc, bool down, Uint16 mods = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(backend->window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mods;
    SDL_PushEvent(&e);
  }
  void button(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(backend->window());
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
  }

  vmtest::TempDir dir;
  std::unique_ptr<vaultmire::platform::SdlBackend> backend;
  std::unique_ptr<vaultmire::platform::Platform> platform;
};

// A press that came and went between two frames reads as down in the next
// frame (every read of it) and up after. (Pushed events leave SDL's own key
// state alone, so a held key is the e2e tests' to show.)
TEST_F(SdlKeys, APressShorterThanAFrameReadsDownForOneFrame) {
  key(SDL_SCANCODE_Q, true);
  key(SDL_SCANCODE_Q, false);
  button(true);
  button(false);
  platform->present();
  EXPECT_TRUE(platform->key_down('Q'));
  EXPECT_TRUE(platform->key_down('Q')) << "the same answer all frame";
  EXPECT_TRUE(platform->mouse_down(1));
  EXPECT_FALSE(platform->key_down('W'));
  platform->present();
  EXPECT_FALSE(platform->key_down('Q')) << "once";
  EXPECT_FALSE(platform->mouse_down(1));

}

// PrintScreen and F11 take a screenshot unless a player has bound them;
// Alt+Enter gives way when the held Alt is bound, never for a bound Enter;
// during a key capture every key is the game's.
TEST_F(SdlKeys, DesktopKeysGiveWayToTheKeysTheGameTakes) {
  using vaultmire::platform::KeySet;
  struct Case {
    const char* what;
    std::vector<int> bound;
    bool capture;
    SDL_Scancode key;
    Uint16 mods;
    bool screenshot, toggles;
  };
  const std::vector<Case> cases{
      {"PrintScreen", {13}, false, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, true, false},
      {"F11", {13}, false, SDL_SCANCODE_F11, KMOD_NONE, true, false},
      {"F11 bound", {122}, false, SDL_SCANCODE_F11, KMOD_NONE, false, false},
      {"PrintScreen bound", {44}, false, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, false, false},
      {"Alt+Enter, Enter bound", {13}, false, SDL_SCANCODE_RETURN, KMOD_LALT, false, true},
      {"Alt+Enter, ALT bound", {13, 164}, false, SDL_SCANCODE_RETURN, KMOD_LALT, false, false},
      {"Alt Gr+Enter, ALT GR bound", {165}, false, SDL_SCANCODE_RETURN, KMOD_RALT, false, false},
      {"Alt Gr+Enter, ALT bound", {164}, false, SDL_SCANCODE_RETURN, KMOD_RALT, false, true},
      {"Alt+Enter in a key capture", {}, true, SDL_SCANCODE_RETURN, KMOD_LALT, false, false},
      {"F11 in a key capture", {}, true, SDL_SCANCODE_F11, KMOD_NONE, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeySet keys;
    for (int vk : c.bound) keys.set(static_cast<std::size_t>(vk));
    if (c.capture) keys.set();
    platform->set_game_keys(keys);
    const bool was_full = backend->fullscreen();
    key(c.key, true, c.mods);
    key(c.key, false, c.mods);
    platform->present();
    EXPECT_EQ(backend->screenshot_requested(), c.screenshot);
    EXPECT_EQ(backend->fullscreen() != was_full, c.toggles);
    if (c.key == SDL_SCANCODE_RETURN) {
      EXPECT_EQ(platform->key_down(13), !c.toggles) << "Enter reaches the game";
    }
    platform->present();
    backend->set_fullscreen(true);
  }
}

}  // namespace
