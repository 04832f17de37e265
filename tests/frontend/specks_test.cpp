// The specks background's flicker: every fifth frame a new background grey.
// The clear colour is seen through a backend that notes each clear and hands
// everything else to a headless one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "frontend/backdrop.h"
#include "shell/game.h"
#include "shell/platform/headless_backend.h"
#include "support/headless_game.h"
#include "support/media.h"

namespace vp = vaultmire::platform;

namespace {

// Checks the flicker and the spread of the specks background. The first test stacks a game on a
// platform on this backend, calls draw_specks and then clear_screen each frame, and reads the grey
// back from the newest noted clear. The second needs no clear colour, so it uses a plain headless
// game and inspects the recorded draws.
class ClearNoting final : public vp::Backend {
 public:
  std::vector<vp::Rgb> clears;
  vp::HeadlessBackend inner;

  bool open_window(const vp::WindowRequest& r) override { return inner.open_window(r); }
  void close_window() override { inner.close_window(); }
  void set_window_title(const std::string& t) override { inner.set_window_title(t); }
  bool mode_available(int w, int h, int d, int hz) override { return inner.mode_available(w, h, d, hz); }
  bool close_requested() override { return inner.close_requested(); }
  // Noted before it is passed on, so the last entry is the colour of the latest clear and the
  // inner backend still sees the call.
  void clear(vp::Rgb c) override {
    clears.push_back(c);
    inner.clear(c);
  }
  void present(int hz) override { inner.present(hz); }
  int upload_image(const vp::Pixels& px, bool f) override { return inner.upload_image(px, f); }
  void release_image(int t) override { inner.release_image(t); }
  void draw(const vp::DrawCall& c, int t) override { inner.draw(c, t); }
  void set_font(int t, int w, int h) override { inner.set_font(t, w, h); }
  int load_sound(std::span<const unsigned char> w, bool l) override { return inner.load_sound(w, l); }
  int play_sound(int s) override { return inner.play_sound(s); }
  int new_channel() override { return inner.new_channel(); }
  void stop_channel(int c) override { inner.stop_channel(c); }
  void pause_channel(int c) override { inner.pause_channel(c); }
  void resume_channel(int c) override { inner.resume_channel(c); }
  bool channel_playing(int c) override { return inner.channel_playing(c); }
  bool key_down(int vk) override { return inner.key_down(vk); }
  bool mouse_down(int b) override { return inner.mouse_down(b); }
  int mouse_x() override { return inner.mouse_x(); }
  int mouse_y() override { return inner.mouse_y(); }
  double now_ms() override { return inner.now_ms(); }
  void sleep_until(double ms) override { inner.sleep_until(ms); }
};

TEST(Specks, TheBackgroundGreyChangesEveryFifthFrameWithin1To35) {
  vmtest::TempDir dir;
  ClearNoting backend;
  // Locals are destroyed in reverse order, so the game goes before the platform, and the platform
  // before its backend and folder.
  vp::Platform platform(backend, dir.path());
  vaultmire::Game game(platform);
  // Black is a known start outside 1..35, so frames 1 to 4 can be told from a picked grey.
  platform.set_clear_color(0, 0, 0);
  std::vector<int> greys;
  for (int f = 1; f <= 60; ++f) {
    vaultmire::frontend::draw_specks(game);
    // The grey reaches the backend only with a clear, so each frame needs this call before the
    // list is read.
    platform.clear_screen();
    const vp::Rgb c = backend.clears.back();
    ASSERT_TRUE(c.r == c.g && c.g == c.b) << f;
    greys.push_back(c.r);
  }
  std::set<int> seen;
  for (int f = 1; f <= 60; ++f) {
    const int g = greys[static_cast<std::size_t>(f - 1)];
    // Frame f sits at index f - 1: frame 5 is greys[4] and is compared with greys[3]. Frame 1 has
    // no predecessor and takes the starting black.
    const int before = f == 1 ? 0 : greys[static_cast<std::size_t>(f - 2)];
    if (f < 5) {
      EXPECT_EQ(g, 0) << f;
    } else {
      EXPECT_GE(g, 1) << f;
      EXPECT_LE(g, 35) << f;
      seen.insert(g);
    }
    // Fifth frames are left out rather than required to differ, since a random pick may repeat the
    // old grey.
    if (f % 5 != 0) {
      EXPECT_EQ(g, before) << f;  // only a fifth frame sets a new grey
    }
  }
  // Sixty frames hold twelve picks, so a few repeats still leave more than three values.
  EXPECT_GT(seen.size(), 3U);  // the grey does change
  // Sixty is a multiple of five, so the counter has just wrapped.
  EXPECT_EQ(game.front.flicker, 0);
}

TEST(Specks, AShorterBandKeepsItsSpecksWithinIt) {
  vmtest::HeadlessGame hg;
  hg.game->assets.piste_png = hg.platform.load_image_png(vmtest::solid_png(8, 2, {9, 9, 9, 255}, false), 0, 0, 0, 1, 1);
  vaultmire::frontend::draw_specks(*hg.game, 336);
  ASSERT_EQ(hg.backend.drawing.size(), 1000U);
  // y grows downwards, so the largest y is the lowest speck.
  float lowest = 0;
  for (const vp::DrawCall& c : hg.backend.drawing) lowest = std::max(lowest, c.y);
  EXPECT_LE(lowest, 336.0F);
  // Guards against specks bunched near the top: spread evenly over 0 to 336, about a tenth of the
  // thousand would lie beyond 300.
  EXPECT_GT(lowest, 300.0F);
}

}  // namespace
