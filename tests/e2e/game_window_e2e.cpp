// The real binary under Xvfb, driven like a player: it opens full screen,
// shows the frame, answers F12, and a window-close request ends it with code
// 0 after it has written api.dat beside itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#include "e2e/x_session.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;

namespace {

// Keys by X keysym name (no modifiers are involved).
constexpr const char* kEscape = "Escape";
constexpr const char* kK = "k";

class GameWindow : public ::testing::Test {
 protected:
  explicit GameWindow(const std::vector<std::string>& xvfb_options = {}) : x(xvfb_options) {}
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    fs::copy_file(VAULTMIRE_BINARY, dir.path() / "vaultmire");
  }
  std::unique_ptr<vme2e::Process> start_game(const std::vector<std::string>& extra_env = {},
                                             const std::vector<std::string>& args = {}) {
    // `extra_env` first: of two settings of one name, the first is read.
    std::vector<std::string> env = extra_env;
    env.insert(env.end(), {"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=disk",
                           "SDL_DISKAUDIOFILE=" + (dir.path() / "audio.raw").string()});
    std::vector<std::string> argv{(dir.path() / "vaultmire").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<vme2e::Process>(argv, x.env(env), dir.path() / "game.log");
  }
  std::string log_text() {
    std::ifstream log(dir.path() / "game.log");
    return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  }
  // The game's own lines on standard error (the GL stack says things too).
  std::vector<std::string> game_lines() {
    std::ifstream log(dir.path() / "game.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
      if (line.rfind("vaultmire:", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  // The launcher opens first, in the middle of the desktop; `clicks` are
  // points of its window clicked before Play. Returns the game window.
  std::string launch(const std::vector<std::string>& clicks = {}) {
    const std::string launcher = wait_for_launcher();
    if (launcher.empty()) return {};
    for (const std::string& xy : clicks) x.click(launcher, xy);
    x.click(launcher, "240 125");  // Play
    return x.wait_window("Vaultmire", 20);
  }
  std::vector<unsigned char> file(const std::string& name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // api.dat as an earlier run left it (OpenGL), so the run is no first start.
  void write_earlier_api_dat() {
    std::ofstream(dir.path() / "api.dat", std::ios::binary).write("\xB8\x08\0\0\0\0\0\0", 8);
  }
  // Lit pixels inside a box of the screen.
  int lit_in(const vme2e::XSession::Shot& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x1 = x0; x1 < x0 + w; ++x1) n += s.lit(x1, y) ? 1 : 0;
    return n;
  }

  // Pixels with a red-brown cast inside a box.
  int warm_in(const vme2e::XSession::Shot& s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x1 = x0; x1 < x0 + w; ++x1) {
        const unsigned char* p = &s.rgba[(static_cast<std::size_t>(y) * s.width + x1) * 4];
        n += p[0] > p[2] + 4 ? 1 : 0;
      }
    }
    return n;
  }

  // The launcher window once it shows its pictures: a click before its first
  // frame would fall between two polls.
  std::string wait_for_launcher() {
    const std::string launcher = x.wait_window("Vaultmire - Startup Menu", 15);
    if (launcher.empty()) return {};
    for (int i = 0; i < 120; ++i) {
      const auto shot = x.screenshot(dir.path() / "launcher.png");
      if (shot.width == 1280 && lit_in(shot, 400, 332, 480, 360) > 480 * 360 / 5) break;
      x.sh("sleep 0.25");
    }
    return launcher;
  }

  // Screenshots until the title menu shows (loading takes a moment, longer
  // under the sanitizers).
  vme2e::XSession::Shot wait_for_title() {
    vme2e::XSession::Shot shot;
    for (int i = 0; i < 120; ++i) {
      shot = x.screenshot(dir.path() / "title.png");
      if (shot.width == 1280 && warm_in(shot, 330, 280, 620, 460) > 620 * 460 / 2) break;
      x.sh("sleep 0.5");
    }
    return shot;
  }

  vme2e::XSession x;
  vmtest::TempDir dir;
};

// Where a point of the 1024 x 768 frame lies in the 1280 x 1024 window: the
// frame is scaled by 1.25 into 1280 x 960 with bars of 32 above and below.
std::string at(int x, int y) {
  return std::to_string(x * 5 / 4) + " " + std::to_string(32 + y * 5 / 4);
}

TEST_F(GameWindow, OpensFullScreenOnTheTitleMenuAndClosesCleanly) {
  auto game = start_game();
  const std::string window = launch();
  ASSERT_FALSE(window.empty()) << "no game window";
  wait_for_title();
  x.tap_key("F1");  // closes the how-to-play card of a first start
  const auto shot = wait_for_title();
  ASSERT_EQ(shot.width, 1280);
  EXPECT_EQ(x.sh_out("xdotool getwindowgeometry " + window + " | grep Geometry"), "  Geometry: 1280x1024");
  EXPECT_EQ(lit_in(shot, 0, 0, 1280, 32), 0) << "the bar above the frame is black";
  EXPECT_EQ(lit_in(shot, 0, 993, 1280, 31), 0) << "the bar below the frame is black";
  // The menu panel, brown and red, fills the middle of the frame; around it
  // lie grey specks.
  EXPECT_GT(warm_in(shot, 330, 280, 620, 460), 620 * 460 / 2) << "no menu panel";
  EXPECT_LT(warm_in(shot, 0, 600, 300, 300), 300 * 300 / 20) << "the background is grey";

  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
  // A first start: Xvfb's OpenGL is a software rasteriser (llvmpipe), so the
  // launcher offered the software driver and PLAY kept it.
  EXPECT_EQ(file("api.dat"), (std::vector<unsigned char>{0xB8, 0x08, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(file("keys.dat").size(), 0U) << "a close request writes no key bindings";
  // SDL's disk driver wrote what the mixer played: the launcher's laugh.
  const auto audio = file("audio.raw");
  const bool heard = std::any_of(audio.begin(), audio.end(), [](unsigned char b) { return b != 0; });
  EXPECT_TRUE(heard) << "no sound reached the device (" << audio.size() << " bytes)";
}

TEST_F(GameWindow, RebindingAKeyInTheOptionsIsKeptForTheNextRun) {
  auto game = start_game();
  const std::string window = launch();
  ASSERT_FALSE(window.empty()) << "no game window";
  wait_for_title();
  x.tap_key("F1");  // closes the how-to-play card of a first start
  x.click(window, at(512, 422));  // Options
  x.click(window, at(397, 306));  // player 1's first row: Left
  x.tap_key(kK);
  x.tap_key(kEscape);      // leaves the options and saves
  x.sh("sleep 0.3");
  const auto keys = file("keys.dat");
  ASSERT_EQ(keys.size(), 68U);
  EXPECT_EQ(keys[4], 'K') << "Left is now K";
  EXPECT_EQ(keys[8], 38) << "Up stays the arrow";
  x.tap_key(kEscape);  // Escape on the title menu ends the game
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));

  // The next run reads the file on its first title frame and keeps it.
  auto again = start_game();
  const std::string second = launch();
  ASSERT_FALSE(second.empty());
  wait_for_title();
  x.click(second, at(512, 422));
  x.tap_key(kEscape);
  x.sh("sleep 0.3");
  EXPECT_EQ(file("keys.dat")[4], 'K');
  x.tap_key(kEscape);
  EXPECT_EQ(again->wait_exit(30), std::optional<int>(0));
}

TEST_F(GameWindow, TheLauncherCentresItselfAndRemembersTheDriver) {
  auto game = start_game();
  const std::string launcher = wait_for_launcher();
  ASSERT_FALSE(launcher.empty()) << "no launcher";
  EXPECT_EQ(x.sh_out("xdotool getwindowgeometry " + launcher + " | grep -E 'Position|Geometry' | tr -s ' '"),
            " Position: 400,332 (screen: 0)\n Geometry: 480x360");
  // A first start on Xvfb's llvmpipe offers the software driver; the player
  // picks OpenGL all the same.
  x.click(launcher, "240 185");  // Graphics: OpenGL
  x.click(launcher, "240 125");  // Play
  ASSERT_FALSE(x.wait_window("Vaultmire", 20).empty());
  wait_for_title();
  EXPECT_EQ(file("api.dat"), (std::vector<unsigned char>{0xB8, 0x08, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));

  // Quitting from the launcher leaves the choice as it was.
  auto quitter = start_game();
  const std::string second = wait_for_launcher();
  ASSERT_FALSE(second.empty());
  x.click(second, "240 185");
  x.click(second, "240 305");  // Quit
  EXPECT_EQ(quitter->wait_exit(30), std::optional<int>(0));
  EXPECT_EQ(file("api.dat")[4], 0);
}

// A renderer and a window mode named on the command line are for this run:
// api.dat and window.dat stay as they were. With no sound device the game
// says so in one line of its own, and ALSA's own lines stay off the terminal.
TEST_F(GameWindow, CommandLineChoicesAreForThisRunAndNoSoundDeviceIsOneLine) {
  const std::vector<unsigned char> api{0xB8, 0x08, 0, 0, 0, 0, 0, 0};     // OpenGL
  const std::vector<unsigned char> window{0, 3, 0, 0, 1, 0, 0, 0};       // a window
  std::ofstream(dir.path() / "api.dat", std::ios::binary).write(reinterpret_cast<const char*>(api.data()), 8);
  std::ofstream(dir.path() / "window.dat", std::ios::binary).write(reinterpret_cast<const char*>(window.data()), 8);
  // ALSA with a device that exists on no machine: it cannot open, card or none.
  auto game = start_game({"SDL_AUDIODRIVER=alsa", "AUDIODEV=vaultmire_no_such_device"},
                         {"--renderer", "software", "--fullscreen"});
  const std::string shown = x.wait_window("Vaultmire", 30);
  ASSERT_FALSE(shown.empty()) << "no game window";
  wait_for_title();
  EXPECT_EQ(x.sh_out("xdotool getwindowgeometry " + shown + " | grep Geometry"), "  Geometry: 1280x1024")
      << "--fullscreen over window.dat's window";
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
  EXPECT_EQ(file("api.dat"), api);
  EXPECT_EQ(file("window.dat"), window);
  const auto lines = game_lines();
  ASSERT_EQ(lines.size(), 1U) << log_text();
  EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("playing without sound"), std::string::npos) << lines[0];
  EXPECT_EQ(log_text().find("ALSA lib"), std::string::npos) << log_text();
}

// The launcher's top-left corner on the screen, as the X server has it.
std::pair<int, int> window_corner(const vme2e::XSession& x, const std::string& window) {
  const std::string out = x.sh_out("xdotool getwindowgeometry --shell " + window + " | grep -E '^[XY]=' | cut -d= -f2");
  const auto nl = out.find('\n');
  if (nl == std::string::npos) return {-1, -1};
  return {std::stoi(out.substr(0, nl)), std::stoi(out.substr(nl + 1))};
}

// A drag moves the launcher exactly as far as the cursor moved, to the
// pixel, in one step or in many, and it stops when the cursor stops: on
// OpenGL, and on the software renderer that api.dat names for the second run.
TEST_F(GameWindow, TheLauncherFollowsADragAndStopsWithTheCursor) {
  for (const int driver : {0, 1}) {
    SCOPED_TRACE(driver == 0 ? "OpenGL" : "software");
    std::ofstream(dir.path() / "api.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(std::array<unsigned char, 8>{0xB8, 0x08, 0, 0, static_cast<unsigned char>(driver), 0, 0, 0}.data()), 8);
    auto game = start_game();
    const std::string launcher = wait_for_launcher();
    ASSERT_FALSE(launcher.empty()) << "no launcher";
    ASSERT_EQ(window_corner(x, launcher), std::make_pair(400, 332));
    const auto expect_near = [&](std::pair<int, int> want, const char* what) {
      const auto got = window_corner(x, launcher);
      EXPECT_NEAR(got.first, want.first, 0) << what;
      EXPECT_NEAR(got.second, want.second, 0) << what;
    };
    // The background below the Quit plate; the button held for the whole drag.
    x.sh("xdotool mousemove 420 672 sleep 0.3 mousedown 1 sleep 0.5");
    x.sh("xdotool mousemove 450 692 sleep 1.5");
    expect_near({430, 352}, "one step of (30, 20)");
    x.sh("sleep 1");
    expect_near({430, 352}, "still, after the cursor stopped");
    for (int i = 0; i < 10; ++i) x.sh("xdotool mousemove_relative -- 5 -3 sleep 0.1");
    x.sh("sleep 1.5");
    expect_near({480, 322}, "ten steps of (5, -3)");
    x.sh("sleep 1");
    expect_near({480, 322}, "still, after the small steps");
    x.sh("xdotool mouseup 1 sleep 0.3");
    x.click(launcher, "240 305");  // Quit still lies under the cursor's click
    EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
  }
}

// Pixels that differ between two screenshots inside a box.
int changed_in(const vme2e::XSession::Shot& a, const vme2e::XSession::Shot& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x1 = x0; x1 < x0 + w; ++x1) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x1) * 4;
      n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ? 1 : 0;
    }
  return n;
}

// A click acts where the cursor is, also when the window moved or opened
// under a still cursor, and a click or key tap shorter than a frame counts:
// the launcher flung 150 px by its background just left of Quit and clicked
// again without a move does not quit; Play, then a quick click on the title
// without a move toggles the players item now under the cursor; a quick
// Escape ends the game.
TEST_F(GameWindow, ClicksActWhereTheStillCursorIsAndShortPressesCount) {
  write_earlier_api_dat();  // not a first start: no how-to-play card over the title
  auto game = start_game();
  const std::string launcher = wait_for_launcher();
  ASSERT_FALSE(launcher.empty()) << "no launcher";
  x.sh("xdotool mousemove 480 637 sleep 0.3 mousedown 1 sleep 0.3 mousemove 630 637 sleep 1 mouseup 1 sleep 0.5");
  ASSERT_EQ(window_corner(x, launcher), std::make_pair(550, 332));
  x.sh("xdotool mousedown 1 sleep 0.3 mouseup 1 sleep 1");  // held over several frames
  EXPECT_FALSE(game->wait_exit(0.5).has_value()) << "the click acted on Quit, 150 px right of the cursor";
  x.click(launcher, "240 125");  // Play; the cursor stays there, over the title's players item
  const std::string window = x.wait_window("Vaultmire", 20);
  ASSERT_FALSE(window.empty()) << "no game window";
  const auto before = wait_for_title();
  x.sh("xdotool click 1 sleep 1");  // press and release within a few milliseconds
  const auto after = x.screenshot(dir.path() / "after.png");
  // The players item: (256, 320, 512, 48) of the frame.
  EXPECT_GT(changed_in(before, after, 320, 432, 640, 60), 500) << "the players item did not change";
  x.sh("xdotool key Escape");
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0)) << "a quick Escape on the title ends the game";
}

class BareDisplay : public GameWindow {
 protected:
  BareDisplay() : GameWindow({"-screen", "0", "1920x1080x24"}) {}
};

// Full screen with no window manager on a 1920 x 1080 display, on both
// drivers: the whole frame shows, scaled by 1.40625 between bars of 240 px,
// and a click on Options lands (Escape then saves keys.dat).
TEST_F(BareDisplay, FullScreenWithoutAWindowManagerShowsTheWholeFrame) {
  x.stop_window_manager();
  write_earlier_api_dat();  // not a first start: no how-to-play card over the title
  for (const char* renderer : {"opengl", "software"}) {
    SCOPED_TRACE(renderer);
    fs::remove(dir.path() / "keys.dat");
    vme2e::Process game({(dir.path() / "vaultmire").string(), "--renderer", renderer},
                        x.env({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}), dir.path() / "game.log");
    ASSERT_FALSE(x.wait_window("Vaultmire", 30).empty()) << "no game window";
    vme2e::XSession::Shot shot;
    for (int i = 0; i < 120; ++i) {
      shot = x.screenshot(dir.path() / "bare.png");
      if (shot.width == 1920 && warm_in(shot, 611, 279, 697, 517) > 697 * 517 / 2) break;
      x.sh("sleep 0.5");
    }
    ASSERT_EQ(shot.width, 1920);
    EXPECT_GT(warm_in(shot, 611, 279, 697, 517), 697 * 517 / 2) << "the menu panel lies in the middle";
    EXPECT_EQ(lit_in(shot, 0, 0, 240, 1080), 0) << "the bar left of the frame is black";
    EXPECT_EQ(lit_in(shot, 1680, 0, 240, 1080), 0) << "the bar right of the frame is black";
    EXPECT_GT(lit_in(shot, 240, 0, 1440, 1080), 1000) << "the frame's specks reach its edges";
    x.sh("xdotool mousemove 960 593 sleep 0.3 click 1 sleep 0.5");  // Options at (512, 422) of the frame
    x.tap_key(kEscape);
    x.sh("sleep 0.5");
    EXPECT_EQ(file("keys.dat").size(), 68U) << "the click on Options landed";
    x.tap_key(kEscape);
    EXPECT_EQ(game.wait_exit(30), std::optional<int>(0));
  }
}

TEST_F(GameWindow, WithoutADisplayItSaysSoInOneLineAndExitsWithCode1) {
  vme2e::Process game({(dir.path() / "vaultmire").string()}, {"PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"},
                      dir.path() / "game.log");
  EXPECT_EQ(game.wait_exit(15), std::optional<int>(1));
  const auto lines = game_lines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
  EXPECT_FALSE(fs::exists(dir.path() / "api.dat"));
}

// With the GL drivers hidden, OpenGL fails inside SDL with an X error. The
// launcher falls back to software; the player picks OpenGL anyway and the
// game window falls back too; the game runs and remembers software.
TEST_F(GameWindow, HiddenGLDriversFallBackToSoftwareOnBothWindows) {
  auto game = start_game({"LIBGL_DRIVERS_PATH=/nonexistent"});
  const std::string launcher = wait_for_launcher();
  ASSERT_FALSE(launcher.empty()) << "no launcher";
  x.click(launcher, "240 185");  // Graphics: back to OpenGL
  x.click(launcher, "240 125");  // Play
  // The failed GL attempt comes first: give a loaded machine time.
  ASSERT_FALSE(x.wait_window("Vaultmire", 45).empty());
  const auto shot = wait_for_title();
  EXPECT_GT(warm_in(shot, 330, 280, 620, 460), 620 * 460 / 2) << "no title menu";
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
  const auto lines = game_lines();
  ASSERT_EQ(lines.size(), 2U) << "one line for each window";
  for (const std::string& line : lines) EXPECT_NE(line.find("trying the software renderer"), std::string::npos) << line;
  EXPECT_EQ(file("api.dat"), (std::vector<unsigned char>{0xB8, 0x08, 0, 0, 1, 0, 0, 0}));
}

class WithoutGlx : public GameWindow {
 protected:
  WithoutGlx() : GameWindow({"-extension", "GLX"}) {}
};

// An X server without GLX: the game starts on software, says so once, and
// the next start goes straight to software without a word.
TEST_F(WithoutGlx, TheGameRunsOnSoftwareAndTheNextStartTriesItFirst) {
  auto game = start_game();
  ASSERT_FALSE(launch().empty()) << "no game window";
  wait_for_title();
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
  const auto lines = game_lines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find("GLX"), std::string::npos) << lines[0];
  EXPECT_EQ(file("api.dat")[4], 1);

  auto again = start_game();
  const std::string launcher = wait_for_launcher();
  ASSERT_FALSE(launcher.empty());
  x.click(launcher, "240 305");  // Quit
  EXPECT_EQ(again->wait_exit(30), std::optional<int>(0));
  EXPECT_TRUE(game_lines().empty());
}

}  // namespace
