// The desktop comforts with the real binary under Xvfb and openbox, driven
// like a player: Alt+Enter between full screen and a window (a menu click
// still lands, a storm of presses toggles once each), PrintScreen and F11
// saving the frame, and keys let go while another window has the focus
// reading up when the game has it again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e/x_session.h"
#include "platform/png_decode.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;

namespace {

class DesktopE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    fs::copy_file(VAULTMIRE_BINARY, dir.path() / "vaultmire");
    fs::create_directories(dir.path() / "pictures");
    // api.dat as an earlier run left it (OpenGL): not a first start, so no
    // how-to-play card covers the title menu.
    std::ofstream(dir.path() / "api.dat", std::ios::binary).write("\xB8\x08\0\0\0\0\0\0", 8);
  }
  // The game window straight away, on OpenGL.
  std::string start(const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{(dir.path() / "vaultmire").string(), "--renderer", "opengl"};
    argv.insert(argv.end(), args.begin(), args.end());
    game = std::make_unique<vme2e::Process>(
        argv, x.env({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy", "XDG_PICTURES_DIR=" + (dir.path() / "pictures").string()}),
        dir.path() / "game.log");
    return x.wait_window("Vaultmire", 30);
  }
  std::pair<int, int> size_of(const std::string& window) const {
    const std::string out = x.sh_out("xdotool getwindowgeometry --shell " + window + " | grep -E '^(WIDTH|HEIGHT)=' | cut -d= -f2");
    const auto nl = out.find('\n');
    if (nl == std::string::npos) return {-1, -1};
    return {std::stoi(out.substr(0, nl)), std::stoi(out.substr(nl + 1))};
  }
  // The warm title panel covers the middle of the frame, wherever it lies.
  static int warm_in(const vme2e::XSession::Shot& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h && y < s.height; ++y)
      for (int x1 = x0; x1 < x0 + w && x1 < s.width; ++x1) {
        const unsigned char* p = &s.rgba[(static_cast<std::size_t>(y) * s.width + x1) * 4];
        n += p[0] > p[2] + 4 ? 1 : 0;
      }
    return n;
  }
  bool wait_for_title(int x0, int y0, int scale_num = 5, int scale_den = 4) {
    for (int i = 0; i < 120; ++i) {
      const auto shot = x.screenshot(dir.path() / "title.png");
      const int w = 496 * scale_num / scale_den, h = 368 * scale_num / scale_den;
      if (warm_in(shot, x0 + 264 * scale_num / scale_den, y0 + 224 * scale_num / scale_den, w, h) > w * h / 2) return true;
      x.sh("sleep 0.5");
    }
    return false;
  }
  std::vector<unsigned char> file(const fs::path& f) const {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void alt_enter() const { x.sh("xdotool keydown Alt_L sleep 0.1 keydown Return sleep 0.3 keyup Return sleep 0.1 keyup Alt_L sleep 1.5"); }

  vme2e::XSession x;
  vmtest::TempDir dir;
  std::unique_ptr<vme2e::Process> game;
};

TEST_F(DesktopE2e, AltEnterGivesAWindowWhereMenuClicksStillLandAndIsRemembered) {
  const std::string window = start();
  ASSERT_FALSE(window.empty()) << "no game window";
  ASSERT_TRUE(wait_for_title(0, 32)) << "no title menu full screen";
  EXPECT_EQ(size_of(window), std::make_pair(1280, 1024));
  alt_enter();
  EXPECT_EQ(size_of(window), std::make_pair(1024, 768)) << "a window at the frame's own size";
  EXPECT_EQ(file(dir.path() / "window.dat"), (std::vector<unsigned char>{0, 3, 0, 0, 1, 0, 0, 0}));
  // The window's frame at 1:1: Options at (512, 422) of the frame, then
  // Escape leaves the options and saves keys.dat.
  x.click(window, "512 422");
  x.tap_key("Escape");
  x.sh("sleep 0.5");
  EXPECT_EQ(file(dir.path() / "keys.dat").size(), 68U) << "the click on Options landed";
  alt_enter();
  EXPECT_EQ(size_of(window), std::make_pair(1280, 1024)) << "full screen again";
  EXPECT_EQ(file(dir.path() / "window.dat")[4], 0);
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));

  // --window starts in a window, over what window.dat says.
  const std::string again = start({"--window"});
  ASSERT_FALSE(again.empty());
  x.sh("sleep 2");
  EXPECT_EQ(size_of(again), std::make_pair(1024, 768));
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
  EXPECT_EQ(file(dir.path() / "window.dat")[4], 0) << "--window is for that run only";
  EXPECT_EQ(file(dir.path() / "api.dat"), (std::vector<unsigned char>{0xB8, 8, 0, 0, 0, 0, 0, 0}))
      << "--renderer is for the run only";
}

TEST_F(DesktopE2e, PrintScreenSavesTheFrameNamedByTheTime) {
  x.stop_window_manager();  // openbox takes PrintScreen for its own screenshots
  const std::string window = start({"--window"});
  ASSERT_FALSE(window.empty()) << "no game window";
  x.sh("sleep 2");
  const std::string geometry = x.sh_out("xdotool getwindowgeometry --shell " + window + " | grep -E '^[XY]=' | cut -d= -f2 | tr '\\n' ' '");
  const int wx = std::stoi(geometry), wy = std::stoi(geometry.substr(geometry.find(' ') + 1));
  ASSERT_TRUE(wait_for_title(wx, wy, 1, 1));
  // A new game, paused, so the frame stands still; the keys go to the window
  // under the pointer.
  x.click(window, "512 266");  // New game
  x.sh("sleep 2");
  x.tap_key("Pause");
  x.sh("sleep 1");
  x.tap_key("Print");
  x.sh("sleep 1");
  std::vector<fs::path> shots;
  for (const auto& e : fs::directory_iterator(dir.path() / "pictures" / "Vaultmire")) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1U);
  EXPECT_EQ(shots[0].filename().string().rfind("Vaultmire 20", 0), 0U) << shots[0];
  const auto png = vaultmire::platform::decode_png(file(shots[0]));
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->pixels.width, 1024);
  ASSERT_EQ(png->pixels.height, 768);
  // The screen shows the same frame at 1:1.
  const auto screen = x.screenshot(dir.path() / "screen.png");
  int same = 0, total = 0;
  for (int y = 0; y < 768; y += 3)
    for (int x1 = 0; x1 < 1024; x1 += 3) {
      const unsigned char* a = &png->pixels.rgba[(static_cast<std::size_t>(y) * 1024 + x1) * 4];
      const unsigned char* b = &screen.rgba[(static_cast<std::size_t>(y + wy) * screen.width + x1 + wx) * 4];
      same += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12 ? 1 : 0;
      ++total;
    }
  EXPECT_GT(same, total * 99 / 100);
  const auto log = file(dir.path() / "game.log");
  EXPECT_NE(std::string(log.begin(), log.end()).find(shots[0].string()), std::string::npos) << "one line names the file";
  // A burst of 39 more presses, faster than the frames: every one is a file.
  x.sh("xdotool key --delay 15 --repeat 39 Print");
  std::size_t saved = 0;
  for (int i = 0; i < 60 && saved < 40; ++i) {
    x.sh("sleep 0.5");
    saved = static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path() / "pictures" / "Vaultmire"), {}));
  }
  EXPECT_EQ(saved, 40U);
  // Nothing else to do: the game is killed with the test's X session.
}

// Under openbox, which keeps PrintScreen for itself, F11 (tapped quickly)
// saves the frame; a storm of Alt+Enter presses toggles once for each press,
// and the next single one toggles again.
TEST_F(DesktopE2e, F11SavesAScreenshotAndEveryAltEnterOfAStormToggles) {
  const std::string window = start();
  ASSERT_FALSE(window.empty()) << "no game window";
  ASSERT_TRUE(wait_for_title(0, 32));
  x.sh("xdotool key F11 sleep 1.5");
  std::vector<fs::path> shots;
  if (fs::exists(dir.path() / "pictures" / "Vaultmire"))
    for (const auto& e : fs::directory_iterator(dir.path() / "pictures" / "Vaultmire")) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1U) << "F11 saved no picture";
  const auto png = vaultmire::platform::decode_png(file(shots[0]));
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->pixels.width, 1024);
  // Seven presses a millisecond apart, Alt held throughout: SDL alone would
  // take some for Enter's auto-repeat.
  x.sh("xdotool keydown Alt_L sleep 0.1 key --delay 1 Return Return Return Return Return Return Return sleep 0.1 keyup Alt_L sleep 2");
  EXPECT_EQ(size_of(window), std::make_pair(1024, 768)) << "an odd number of presses ends in a window";
  EXPECT_EQ(file(dir.path() / "window.dat"), (std::vector<unsigned char>{0, 3, 0, 0, 1, 0, 0, 0}));
  alt_enter();
  EXPECT_EQ(size_of(window), std::make_pair(1280, 1024)) << "the next press toggles too";
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
}

// In play, Right held turns the view. Let go while another window has the
// focus, it must read up once the game has the focus back: the view stands.
TEST_F(DesktopE2e, AKeyLetGoWhileAwayReadsUpOnReturn) {
  const std::string window = start();
  ASSERT_FALSE(window.empty()) << "no game window";
  ASSERT_TRUE(wait_for_title(0, 32));
  x.click(window, "640 364");  // New game, the middle of its row (512, 266 of the frame)
  x.sh("sleep 2");
  vme2e::Process other({"/usr/bin/xmessage", "-geometry", "+0+0", "elsewhere"}, x.env());
  const std::string away = x.wait_window("xmessage", 10);
  ASSERT_FALSE(away.empty());
  x.sh("xdotool windowactivate --sync " + window + " sleep 0.5 keydown Right sleep 1");
  x.sh("xdotool windowactivate --sync " + away + " sleep 0.5 keyup Right sleep 0.5");
  x.sh("xdotool windowactivate --sync " + window + " sleep 1.5");
  const auto a = x.screenshot(dir.path() / "a.png");
  x.sh("sleep 1");
  const auto b = x.screenshot(dir.path() / "b.png");
  int differ = 0;
  for (int y = 32 + 60; y < 32 + 380; y += 2)  // the room strip
    for (int x1 = 0; x1 < 1280; x1 += 2) {
      const std::size_t i = (static_cast<std::size_t>(y) * 1280 + x1) * 4;
      differ += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ? 1 : 0;
    }
  EXPECT_LT(differ, 200) << "the view still turns: Right is stuck down";
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
}

}  // namespace
