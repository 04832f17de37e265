// The player's picture settings on the real renderer (offscreen, both
// drivers): brightness off shows the frame bit for bit, its steps lift the
// dark levels with black and white kept, and Sharp scaling shows the frame
// at a whole multiple with nearest pixels and black bars.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/picture_lift.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "support/headless_game.h"
#include "support/media.h"
#include "e2e/x_session.h"

using vaultmire::platform::Driver;
using vaultmire::platform::Picture;
using vaultmire::platform::Pixels;

namespace vaultmire::platform {
static void PrintTo(Driver d, std::ostream* os) { *os << (d == Driver::OpenGL ? "OpenGL" : "Software"); }
}  // namespace vaultmire::platform

namespace {

constexpr int kLevels[] = {0, 20, 60, 128, 200, 255};

class SdlPicture : public ::testing::TestWithParam<Driver> {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    if (!open()) GTEST_SKIP() << "renderer not available offscreen";
  }
  // A fresh backend on whatever SDL_VIDEODRIVER names now, a 64 x 64 window
  // and the grey columns' pictures.
  bool open() {
    platform.reset();
    backend = std::make_unique<vaultmire::platform::SdlBackend>();
    platform = std::make_unique<vaultmire::platform::Platform>(*backend, dir.path());
    platform->select_driver(GetParam());
    if (!platform->open_window(64, 64, 0, 0)) return false;
    greys.clear();
    for (int level : kLevels) {
      greys.push_back(platform->load_image_png(
          vmtest::solid_png(8, 64, {static_cast<unsigned char>(level), static_cast<unsigned char>(level),
                                    static_cast<unsigned char>(level), 255}, false),
          0, 0, 0, 1, 1));
    }
    return true;
  }
  // Columns of grey, one level each, then a dark room's tint: dark red.
  void draw_scene() {
    platform->set_clear_color(40, 10, 10);
    platform->clear_screen();
    platform->set_blend(vaultmire::platform::Blend::Solid);
    for (std::size_t i = 0; i < greys.size(); ++i) platform->draw_image(greys[i], static_cast<float>(i * 8), 0, 0);
  }
  static int red_at(const Pixels& p, int x, int y) { return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]; }

  vmtest::TempDir dir;
  std::unique_ptr<vme2e::XSession> x;  // outlives the window shown on it
  std::unique_ptr<vaultmire::platform::SdlBackend> backend;
  std::unique_ptr<vaultmire::platform::Platform> platform;
  std::vector<int> greys;
};

TEST_P(SdlPicture, BrightnessOffIsTheFrameBitForBitAndItsStepsLiftTheDark) {
  draw_scene();
  const Pixels before = backend->read_window();
  ASSERT_EQ(before.width, 64);
  backend->set_picture({0, false});
  backend->present(60);
  draw_scene();
  EXPECT_EQ(backend->read_window().rgba, before.rgba) << "off: the window as without the setting";
  draw_scene();
  EXPECT_EQ(backend->read_window().rgba, backend->read_frame().rgba) << "off: the window shows the frame itself";

  int last_dark = 0;
  for (int step = 1; step <= vaultmire::platform::kBrightnessSteps; ++step) {
    SCOPED_TRACE(step);
    backend->set_picture({step, false});
    backend->present(60);  // taken from the next frame on
    draw_scene();
    const Pixels lifted = backend->read_window();
    const auto table = vaultmire::platform::lift_table(step);
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
      const int got = red_at(lifted, static_cast<int>(i) * 8 + 4, 10);
      EXPECT_NEAR(got, table[static_cast<std::size_t>(kLevels[i])], 2) << "level " << kLevels[i];
    }
    EXPECT_EQ(red_at(lifted, 4, 10), 0) << "black stays black";
    EXPECT_EQ(red_at(lifted, 44, 10), 255) << "white stays white";
    const int dark = red_at(lifted, 60, 10);  // the dark room's red, 40
    EXPECT_GT(dark, last_dark);
    last_dark = dark;
  }
  EXPECT_GE(last_dark, 70) << "step 3 lifts a dark room plainly";
}

// Offscreen, an OpenGL window reads back black once resized (its drawable
// keeps its first size there), so OpenGL is checked on a private X display.
TEST_P(SdlPicture, SharpScalingShowsAWholeMultipleWithNearestPixels) {
  if (GetParam() == Driver::OpenGL) {
    x = std::make_unique<vme2e::XSession>();
    ASSERT_TRUE(x->ok());
    const char* before = std::getenv("DISPLAY");
    const std::string display_before = before != nullptr ? before : "";
    setenv("DISPLAY", x->display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const bool opened = open();  // SDL holds its own connection from here
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (before != nullptr) {
      setenv("DISPLAY", display_before.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    ASSERT_TRUE(opened) << "no OpenGL window on " << x->display();
  }
  platform->set_fullscreen(false);
  SDL_SetWindowSize(backend->window(), 200, 150);
  for (const bool sharp : {false, true}) {
    SCOPED_TRACE(sharp);
    backend->set_picture({0, sharp});
    backend->present(60);  // the window's new size is taken at a present
    draw_scene();
    const Pixels shown = backend->read_window();
    ASSERT_EQ(shown.width, 200);
    ASSERT_EQ(shown.height, 150);
    // The frame's height fills 150 smoothed, or 128 (twice 64) sharp, centred;
    // the dark red beside the columns shows where.
    int first = -1, last = -1;
    for (int y = 0; y < 150; ++y) {
      if (red_at(shown, 150, y) == 0) continue;
      if (first < 0) first = y;
      last = y;
    }
    if (!sharp) {
      EXPECT_EQ(last - first + 1, 150);
      continue;
    }
    EXPECT_EQ(first, 11);
    EXPECT_EQ(last - first + 1, 128);
    // Columns of 8 become exactly 16 wide: nearest pixels, no blend at the edges.
    const int left = (200 - 128) / 2;
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
      for (int dx = 0; dx < 16; ++dx) {
        EXPECT_EQ(red_at(shown, left + static_cast<int>(i) * 16 + dx, 40), kLevels[i]) << i << " " << dx;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, SdlPicture, ::testing::Values(Driver::OpenGL, Driver::Direct3D7));

}  // namespace
