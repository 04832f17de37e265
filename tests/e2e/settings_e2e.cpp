// Settings with the real binary under Xvfb, driven like a player: F10 opens
// it over the title and over play, the keys change a value, Escape closes it
// and settings.cfg holds the value; with captions on, the launcher's laugh
// shows its caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "e2e/x_session.h"
#include "platform/png_decode.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;

namespace {

class SettingsE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    fs::copy_file(VAULTMIRE_BINARY, dir.path() / "vaultmire");
    // An earlier run's api.dat: no how-to-play card over the title.
    std::ofstream(dir.path() / "api.dat", std::ios::binary).write("\xB8\x08\0\0\0\0\0\0", 8);
  }
  std::string start() {
    std::vector<std::string> argv{(dir.path() / "vaultmire").string(), "--renderer", "software", "--window"};
    game = std::make_unique<vme2e::Process>(argv, x.env({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}),
                                            dir.path() / "game.log");
    return x.wait_window("Vaultmire", 30);
  }
  // Pixels of the chosen row's blue bar about the first row (the window at 1:1;
  // the window manager may report the frame's corner a little off the client's).
  int blue_bar(int wx, int wy) {
    const auto s = x.screenshot(dir.path() / "shot.png");
    int n = 0;
    for (int y = wy + 190; y < wy + 260 && y < s.height; ++y)
      for (int x1 = wx + 300; x1 < wx + 720 && x1 < s.width; ++x1) {
        const unsigned char* p = &s.rgba[(static_cast<std::size_t>(y) * s.width + x1) * 4];
        n += p[2] > 80 && p[0] < 40 && p[1] < 40 ? 1 : 0;
      }
    return n;
  }
  // Waits until the bar is (or is not) there.
  bool bar_shown(int wx, int wy, bool shown) {
    for (int i = 0; i < 40; ++i) {
      if ((blue_bar(wx, wy) > 1500) == shown) return true;
      x.sh("sleep 0.25");
    }
    return false;
  }
  std::string log() const {
    std::ifstream in(dir.path() / "game.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string saved() const {
    std::ifstream in(dir.path() / "settings.cfg");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  vme2e::XSession x;
  vmtest::TempDir dir;
  std::unique_ptr<vme2e::Process> game;
};

TEST_F(SettingsE2e, F10OpensAndEscapeClosesOverTheTitleAndOverPlay) {
  const std::string window = start();
  ASSERT_FALSE(window.empty()) << "no game window: " << log();
  const std::string geometry =
      x.sh_out("xdotool getwindowgeometry --shell " + window + " | grep -E '^[XY]=' | cut -d= -f2 | tr '\\n' ' '");
  const int wx = std::stoi(geometry), wy = std::stoi(geometry.substr(geometry.find(' ') + 1));
  x.sh("sleep 2");
  x.tap_key("F10");
  x.tap_key("Down");  // Master volume, chosen: its bar shows
  ASSERT_TRUE(bar_shown(wx, wy, true)) << "Settings did not open over the title";
  x.tap_key("Left");
  x.tap_key("Escape");
  ASSERT_TRUE(bar_shown(wx, wy, false)) << "Escape did not close Settings";
  EXPECT_NE(saved().find("master_volume = 90"), std::string::npos) << saved();

  x.click(window, "512 266");  // New game
  x.sh("sleep 2");
  x.tap_key("F10");
  x.tap_key("Down");
  ASSERT_TRUE(bar_shown(wx, wy, true)) << "Settings did not open over play";
  x.tap_key("Left");
  x.tap_key("F10");
  ASSERT_TRUE(bar_shown(wx, wy, false)) << "F10 did not close Settings";
  EXPECT_NE(saved().find("master_volume = 80"), std::string::npos) << saved();
  EXPECT_FALSE(game->wait_exit(0.5).has_value()) << "the Escape that closed Settings left play alone";
}

// The launcher's pixels that are nearly white in the band between its heading
// and its Play button, where the laugh's caption goes; -1 without a picture.
int white_in_caption_band(const vme2e::XSession& x, const std::string& window, const fs::path& png) {
  x.sh("import -window " + window + " png24:" + png.string() + " 2>/dev/null");
  std::ifstream in(png, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto decoded = vaultmire::platform::decode_png(bytes);
  if (!decoded || decoded->pixels.width != 480 || decoded->pixels.height != 360) return -1;
  int n = 0;
  for (int y = 70; y < 100; ++y)
    for (int x1 = 120; x1 < 360; ++x1) {
      const unsigned char* p = &decoded->pixels.rgba[(static_cast<std::size_t>(y) * 480 + x1) * 4];
      n += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
  return n;
}

TEST_F(SettingsE2e, WithCaptionsOnTheLaunchersLaughIsCaptioned) {
  std::ofstream(dir.path() / "settings.cfg") << "captions = 1\n";
  std::vector<std::string> argv{(dir.path() / "vaultmire").string()};
  game = std::make_unique<vme2e::Process>(argv, x.env({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}),
                                          dir.path() / "game.log");
  const std::string launcher = x.wait_window("Vaultmire - Startup Menu", 15);
  ASSERT_FALSE(launcher.empty()) << "no launcher: " << log();
  // The caption stays 120 launcher frames: look until it has been seen and gone.
  int most = 0, last = -1;
  for (int i = 0; i < 40 && (most < 60 || last != 0); ++i) {
    last = white_in_caption_band(x, launcher, dir.path() / "launcher.png");
    most = std::max(most, last);
    x.sh("sleep 0.1");
  }
  EXPECT_GE(most, 60) << "the caption's white letters";
  EXPECT_EQ(last, 0) << "gone after its two seconds";
  x.tap_key("Escape");
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
}

}  // namespace
