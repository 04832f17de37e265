// Settings with the real binary under Xvfb, driven like a player: F10 opens
// it over the title and over play, the keys change a value, Escape closes it
// and settings.cfg holds the value.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e/x_session.h"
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

}  // namespace
