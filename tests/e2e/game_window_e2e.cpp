// The real binary under Xvfb, driven like a player: it opens full screen,
// shows the frame, answers F12, and a window-close request ends it with code
// 0 after it has written api.dat beside itself.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e/x_session.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;

namespace {

constexpr int kF12Keycode = 96;  // evdev 88 + 8

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    fs::copy_file(VAULTMIRE_BINARY, dir.path() / "vaultmire");
  }
  std::unique_ptr<vme2e::Process> start_game() {
    return std::make_unique<vme2e::Process>(
        std::vector<std::string>{(dir.path() / "vaultmire").string()},
        x.env({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (dir.path() / "audio.raw").string()}),
        dir.path() / "game.log");
  }
  std::vector<unsigned char> file(const std::string& name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Lit pixels inside a box of the screen.
  int lit_in(const vme2e::XSession::Shot& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x1 = x0; x1 < x0 + w; ++x1) n += s.lit(x1, y) ? 1 : 0;
    return n;
  }

  vme2e::XSession x;
  vmtest::TempDir dir;
};

TEST_F(GameWindow, OpensFullScreenAnswersF12AndClosesCleanly) {
  auto game = start_game();
  const std::string window = x.wait_window("Vaultmire", 15);
  ASSERT_FALSE(window.empty()) << "no game window";
  // Full screen on the 1280 x 1024 desktop.
  x.sh("sleep 1");
  EXPECT_EQ(x.sh_out("xdotool getwindowgeometry " + window + " | grep Geometry"), "  Geometry: 1280x1024");

  // The 1024 x 768 frame is scaled by 1.25 into 1280 x 960 with bars of 32
  // above and below; F12 prints the frame rate at (16, 16) of the frame.
  const auto before = x.screenshot(dir.path() / "before.png");
  ASSERT_EQ(before.width, 1280);
  EXPECT_EQ(lit_in(before, 0, 32, 200, 100), 0);
  x.tap_key(kF12Keycode);
  x.sh("sleep 0.5");
  const auto overlay = x.screenshot(dir.path() / "overlay.png");
  EXPECT_GT(lit_in(overlay, 18, 52, 40, 45), 10) << "no frame-rate overlay";
  EXPECT_EQ(lit_in(overlay, 0, 0, 1280, 32), 0) << "the bar above the frame is black";
  x.tap_key(kF12Keycode);
  x.sh("sleep 0.5");
  EXPECT_EQ(lit_in(x.screenshot(dir.path() / "after.png"), 18, 52, 40, 45), 0) << "F12 again hides it";

  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(10), std::optional<int>(0));
  EXPECT_EQ(file("api.dat"), (std::vector<unsigned char>{0xB8, 0x08, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(fs::exists(dir.path() / "audio.raw")) << "the sound device was not opened";
}

TEST_F(GameWindow, WithoutADisplayItSaysSoAndFails) {
  vme2e::Process game({(dir.path() / "vaultmire").string()}, {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                      dir.path() / "game.log");
  const auto rc = game.wait_exit(15);
  ASSERT_TRUE(rc.has_value());
  EXPECT_NE(*rc, 0);
  std::ifstream log(dir.path() / "game.log");
  const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("cannot open the game window"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(dir.path() / "api.dat"));
}

}  // namespace
