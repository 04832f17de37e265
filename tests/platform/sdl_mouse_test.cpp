// The real backend's mouse position, offscreen: it stays relative to where
// the window is now, and events of another (closed) window never reach it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/platform/platform.h"
#include "shell/platform/sdl_backend.h"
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
  // Built on *backend, so it is declared after it: members are destroyed in reverse order, and the
  // platform goes before the backend it refers to.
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
