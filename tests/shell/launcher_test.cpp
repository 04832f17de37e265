// The launcher window, driven frame by frame by a script on the headless
// backend.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"

using namespace vaultmire;
using platform::HeadlessBackend;

namespace {

// Runs the launcher, and in some tests the whole start-up, against a headless backend that calls a
// script with its running frame count. The script plays the user: it sets mouse, cursor and keys
// for the launcher to read next, and can inspect the frame just drawn. The launcher ends by
// returning the chosen driver or by throwing ProgramEnded, and the test then looks at the recorded
// windows, sounds, standard error and api.dat. A script has to be installed before the launcher is
// run, since that call returns only once the launcher has ended.
class Launcher : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  Game& game = *hg.game;

  // Presses the left button at (x, y) in `frame` and lets go in the next.
  static void click_at(HeadlessBackend& b, int frame, int now, int x, int y) {
    // Meant to be called in every frame; it acts only in `frame` and the one after. The mouse
    // position is relative to the window and the cursor position to the desktop, and both are set
    // so that they agree.
    if (now == frame) {
      b.mouse_at_x = x;
      b.mouse_at_y = y;
      b.cursor_x = b.window_x + x;
      b.cursor_y = b.window_y + y;
      b.buttons_held[1] = true;
    }
    if (now == frame + 1) b.buttons_held[1] = false;
  }
  // Runs `script` with frames counted from now; a launcher that never
  // decides is closed after 2000 frames rather than hanging the test.
  void script(std::function<void(HeadlessBackend&, int)> fn) {
    // The backend's count runs on from one launcher run to the next, so the base is subtracted to
    // let each script count from its own start. Both values are captured by copy because the
    // script outlives this call.
    const int base = hg.backend.present_count;
    hg.backend.script = [fn, base](HeadlessBackend& b, int n) {
      fn(b, n - base);
      if (n - base > 2000) b.close_request = true;
    };
  }
  std::vector<platform::DrawCall> draws_of(int image) {
    std::vector<platform::DrawCall> out;
    for (const auto& c : hg.backend.last_frame())
      if (c.image == image) out.push_back(c);
    return out;
  }
};

TEST_F(Launcher, OpensCentredBorderlessAndPlaysWithTheShownDriver) {
  script([](HeadlessBackend& b, int n) {
    // Two clicks on Graphics toggle the driver and toggle it back, so Play starts OpenGL. The
    // clicks are three frames apart, which leaves the button up between them.
    click_at(b, 5, n, 240, 185);   // Graphics
    click_at(b, 8, n, 240, 185);   // Graphics again
    click_at(b, 11, n, 240, 125);  // Play
  });
  EXPECT_EQ(shell::run_launcher(game), shell::kPlayOpenGL);
  ASSERT_FALSE(hg.backend.windows.empty());
  const auto& w = hg.backend.windows.front();
  EXPECT_EQ(w.width, 480);
  EXPECT_EQ(w.height, 360);
  EXPECT_EQ(w.depth, 0);
  EXPECT_EQ(w.title, "Vaultmire - Startup Menu");
  // Centred: (1280 - 480) / 2 = 400 and (1024 - 360) / 2 = 332.
  EXPECT_EQ(hg.backend.window_x, 400);  // a 1280 x 1024 desktop
  EXPECT_EQ(hg.backend.window_y, 332);
  EXPECT_FALSE(hg.backend.window_open) << "the launcher closes its window";
  EXPECT_EQ(hg.platform.file_kind("api.dat"), 0) << "api.dat is written only when the game starts";
  EXPECT_EQ(game.assets.launcher.sm_back_png, 0) << "its pictures are freed";
  int laughs = 0;
  for (const auto& e : hg.backend.sounds) laughs += e.op == platform::SoundEvent::Op::Play ? 1 : 0;
  EXPECT_EQ(laughs, 1);
}

TEST_F(Launcher, GraphicsTogglesTheDriverThatPlayStarts) {
  script([](HeadlessBackend& b, int n) {
    // One toggle leads from OpenGL to Direct3D 7. Both clicks land far from the middle points used
    // elsewhere, so they also check the size of the click boxes: (379, 144) is 139 right of and 19
    // below Play's (240, 125).
    click_at(b, 5, n, 120, 170);  // inside Graphics' box, near its corner
    click_at(b, 8, n, 379, 144);  // Play's far corner
  });
  EXPECT_EQ(shell::run_launcher(game), shell::kPlayDirect3D7);
}

TEST_F(Launcher, QuittingLeavesApiDatAsItWas) {
  // The length is given because the data contains zero bytes, which would end a plain string
  // early. Byte 4 holds the driver, here 1 for Direct3D 7. The temporary stream closes at the end
  // of the statement, so the file is complete before the launcher runs.
  std::ofstream(hg.settings.path() / "api.dat", std::ios::binary).write("\xB8\x08\0\0\x01\0\0\0", 8);
  for (const auto& quit : {std::pair{240, 305}, std::pair{460, 10}}) {  // Quit, the close box
    script([quit](HeadlessBackend& b, int n) {
      // Changes the driver before quitting, so a launcher that saved on each toggle would be
      // caught by the check of byte 4.
      click_at(b, 3, n, 240, 185);
      click_at(b, 6, n, quit.first, quit.second);
    });
    EXPECT_THROW(shell::run_launcher(game), platform::ProgramEnded);
    std::ifstream in(hg.settings.path() / "api.dat", std::ios::binary);
    // Zeroed first, so a missing or shortened file reads as 0 and fails the check.
    char bytes[8] = {};
    in.read(bytes, 8);
    EXPECT_EQ(bytes[4], 1);
  }
  // Escape is the third way out and ends the program in the same way.
  script([](HeadlessBackend& b, int n) {
    if (n == 4) b.keys_held = {27};
  });
  EXPECT_THROW(shell::run_launcher(game), platform::ProgramEnded);
}

TEST_F(Launcher, TheEyesOpenOnlyFrom150OfEvery300Frames) {
  struct Case {
    int counter, frame;
  };
  // The eyes open in steps of three frames, at 150, 153 and 156, stay at picture 3 up to 169, and
  // close through 2 at 170 and 1 at 175. From 176 they are shut again.
  for (const Case c : {Case{1, 0}, {149, 0}, {150, 1}, {153, 2}, {156, 3}, {169, 3}, {170, 2}, {175, 1}, {176, 0},
                       {300, 0}}) {
    EXPECT_EQ(shell::eye_frame_for(c.counter), c.frame) << c.counter;
  }
  int eyes_seen = 0;
  script([this, &eyes_seen](HeadlessBackend& b, int n) {
    // Looked up inside the script because the pictures are there only while the launcher runs.
    const auto& eyes = game.assets.launcher.launcher_eyes_img;
    for (const auto& call : b.last_frame()) {
      if (call.image == eyes[1] || call.image == eyes[2] || call.image == eyes[3]) {
        EXPECT_GE(n, 150) << "eyes in frame " << n;
        ++eyes_seen;
      }
    }
    // Pressing at 160 leaves enough frames after 150 for the eight eye pictures required below.
    // The release never comes, as click_at is called in this one frame only; the press alone
    // chooses Play.
    if (n == 160) click_at(b, 160, n, 240, 125);
  });
  EXPECT_EQ(shell::run_launcher(game), shell::kPlayOpenGL);
  EXPECT_GE(eyes_seen, 8);
}

TEST_F(Launcher, DraggingTheBackgroundMovesTheWindowButAControlNever) {
  script([](HeadlessBackend& b, int n) {
    if (n == 3) {  // press on the background
      b.mouse_at_x = 20;
      b.mouse_at_y = 20;
      b.buttons_held[1] = true;
    }
    if (n == 4) {  // the cursor moves with the button held
      b.mouse_at_x = 50;
      b.mouse_at_y = 30;
    }
    if (n == 5) {
      EXPECT_EQ(b.window_x, 430);
      EXPECT_EQ(b.window_y, 342);
      b.buttons_held[1] = false;
    }
    if (n == 6) {  // a press on Quit's plate's edge would quit, never drag
      b.mouse_at_x = 240;
      b.mouse_at_y = 185;
      b.buttons_held[1] = true;
    }
    if (n == 7) b.buttons_held[1] = false;
    if (n == 8) {
      EXPECT_EQ(b.window_x, 430) << "a click on a control does not drag";
    }
    if (n == 10) click_at(b, 10, n, 240, 125);
  });
  shell::run_launcher(game);
}

// A window manager that keeps the window on the desktop: the launcher takes
// the place it was given, so the window follows the cursor back at once.
TEST_F(Launcher, ADragClampedAtTheDesktopEdgeFollowsTheCursorBack) {
  hg.backend.keep_on_desktop = true;
  script([](HeadlessBackend& b, int n) {
    const auto cursor_at = [&b](int x, int y) {
      b.cursor_x = x;
      b.cursor_y = y;
      b.mouse_at_x = x - b.window_x;
      b.mouse_at_y = y - b.window_y;
    };
    if (n == 3) {
      cursor_at(420, 352);  // the background, 20 px into the window
      b.buttons_held[1] = true;
    }
    if (n >= 4 && n <= 6) cursor_at(1300, 352);  // far past the right edge
    if (n == 7) {
      EXPECT_EQ(b.window_x, 800) << "the window manager keeps it on the desktop";
      cursor_at(720, 352);
    }
    if (n == 8) {
      EXPECT_EQ(b.window_x, 700) << "the anchor is back under the cursor";
      b.buttons_held[1] = false;
    }
    if (n == 10) click_at(b, 10, n, 240, 125);
  });
  EXPECT_EQ(shell::run_launcher(game), shell::kPlayOpenGL);
}

TEST_F(Launcher, TheHighlightHidesAsSoonAsTheCursorLeaves) {
  script([this](HeadlessBackend& b, int n) {
    if (n == 2) {
      b.mouse_at_x = 240;
      b.mouse_at_y = 125;
      b.cursor_x = b.window_x + 240;
      b.cursor_y = b.window_y + 125;
    }
    if (n == 3) {
      const auto splish = draws_of(game.assets.launcher.sm_splish_png);
      ASSERT_EQ(splish.size(), 1U);
      EXPECT_FLOAT_EQ(splish[0].y, 125);
      // The window's columns are 0 to 479, so 480 is the first one outside. As the window mouse
      // still reads (240, 125), only the desktop cursor can tell the launcher that the pointer has
      // left.
      b.cursor_x = b.window_x + 480;  // just off the right edge; the game's mouse stays put
    }
    if (n == 4) {
      const auto splish = draws_of(game.assets.launcher.sm_splish_png);
      ASSERT_EQ(splish.size(), 1U);
      // The highlight is still drawn once but parked far above the window, so the test checks its
      // place and not its absence.
      EXPECT_FLOAT_EQ(splish[0].y, -1000);
      click_at(b, 4, n, 240, 125);
    }
  });
  EXPECT_EQ(shell::run_launcher(game), shell::kPlayOpenGL);
}

// Lines the game said on standard error while `fn` ran.
template <typename F>
std::vector<std::string> lines_said(F fn) {
  ::testing::internal::CaptureStderr();
  // Must not throw: the capture would then stay on and disturb the next one.
  fn();
  std::istringstream said(::testing::internal::GetCapturedStderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(said, line);) lines.push_back(line);
  return lines;
}

TEST_F(Launcher, NoWindowAtAllFailsWithOneLineForEachRenderer) {
  // With both drivers failing, start_up returns false after one line for OpenGL and one for the
  // software renderer, in that order.
  hg.backend.failing_drivers = {platform::Driver::OpenGL, platform::Driver::Direct3D7};
  const auto lines = lines_said([&] { EXPECT_FALSE(shell::start_up(game)); });
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_NE(lines[0].find("OpenGL renderer does not start"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("software renderer does not start either"), std::string::npos) << lines[1];
}

TEST_F(Launcher, WithoutADisplayOneLineSaysSoAndNoRendererIsTried) {
  hg.backend.no_display = true;
  const auto lines = lines_said([&] { EXPECT_FALSE(shell::start_up(game)); });
  // Exactly one line shows that the display is checked before the renderers, which would each add
  // their own.
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
}

TEST_F(Launcher, ABrokenOpenGLFallsBackToSoftwareWhichPlayStartsAndTheNextRunTriesFirst) {
  hg.backend.failing_drivers = {platform::Driver::OpenGL};
  script([](HeadlessBackend& b, int n) { click_at(b, 5, n, 240, 125); });  // Play
  const auto lines = lines_said([&] { EXPECT_TRUE(shell::start_up(game)); });
  ASSERT_EQ(lines.size(), 1U) << "one line for the launcher's fallback, none for the game window";
  EXPECT_NE(lines[0].find("trying the software renderer"), std::string::npos) << lines[0];
  // Only windows that opened are listed: the launcher's and the game's. The failed OpenGL attempt
  // leaves no entry.
  ASSERT_EQ(hg.backend.windows.size(), 2U);
  EXPECT_EQ(hg.backend.windows[0].driver, platform::Driver::Direct3D7) << "the launcher, on software";
  EXPECT_EQ(hg.backend.windows[1].driver, platform::Driver::Direct3D7) << "the game window follows it";
  EXPECT_EQ(game.graphics_mode, 1);
  std::ifstream api(hg.settings.path() / "api.dat", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(api), {}};
  EXPECT_EQ(bytes, std::string("\xB8\x08\0\0\x01\0\0\0", 8)) << "the driver that worked is remembered";

  // The next start opens the launcher with it straight away.
  vmtest::HeadlessGame next;
  // A new game with its own settings folder gets nothing but api.dat, so the driver it starts with
  // can come only from that file.
  std::filesystem::copy_file(hg.settings.path() / "api.dat", next.settings.path() / "api.dat");
  next.backend.failing_drivers = {platform::Driver::OpenGL};
  next.backend.script = [](HeadlessBackend& b, int n) { click_at(b, 5, n, 240, 125); };
  // Silence is the proof here: trying OpenGL first would have failed and printed the fallback
  // line.
  EXPECT_TRUE(lines_said([&] { EXPECT_TRUE(shell::start_up(*next.game)); }).empty());
  EXPECT_EQ(next.backend.windows.front().driver, platform::Driver::Direct3D7);
}

TEST(FirstStart, MesasSoftwareRasterisersAreToldFromHardware) {
  struct Case {
    const char* gl_renderer;
    bool software;
  };
  for (const Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true},
                       {"Software Rasterizer", true}, {"swrast", true}, {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
                       {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
                       {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                       {"", false}}) {
    EXPECT_EQ(shell::is_software_rasteriser(c.gl_renderer), c.software) << c.gl_renderer;
  }
}

// With no api.dat yet, the launcher opens on the software driver where
// OpenGL is a software rasteriser; the player may still pick OpenGL, and an
// api.dat there is obeyed.
TEST_F(Launcher, AFirstStartOnASoftwareRasteriserOpensOnTheSoftwareDriver) {
  struct Case {
    const char* what;
    const char* api_dat;  // nullptr: none yet
    std::optional<std::string> gl_renderer;
    int opens_on;  // driver_choice: the label's frame and the launcher window's driver
  };
  const Case cases[] = {
      {"first start on llvmpipe", nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", 1},
      {"first start on a graphics card", nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 0},
      {"first start where OpenGL gives no answer", nullptr, std::nullopt, 0},
      {"api.dat says OpenGL on llvmpipe", "\xB8\x08\0\0\0\0\0\0", "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
      {"a foreign api.dat on llvmpipe", "\x01\0\0\0\x01\0\0\0", "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vmtest::HeadlessGame g;
    if (c.api_dat != nullptr) std::ofstream(g.settings.path() / "api.dat", std::ios::binary).write(c.api_dat, 8);
    g.backend.gl_renderer_name = c.gl_renderer;
    int label = -1;
    g.backend.script = [&](HeadlessBackend& b, int n) {
      for (const auto& call : b.last_frame())
        if (call.image == g.game->assets.launcher.sm_driver_png && n == 3) label = call.frame;
      click_at(b, 4, n, 240, 125);  // Play
    };
    EXPECT_EQ(shell::run_launcher(*g.game), c.opens_on == 1 ? shell::kPlayDirect3D7 : shell::kPlayOpenGL);
    EXPECT_EQ(label, c.opens_on) << "the driver label";
    ASSERT_FALSE(g.backend.windows.empty());
    EXPECT_EQ(g.backend.windows.front().driver, c.opens_on == 1 ? platform::Driver::Direct3D7 : platform::Driver::OpenGL);
  }
  // The player picks OpenGL anyway: the game starts on it and api.dat keeps it.
  hg.backend.gl_renderer_name = "llvmpipe (LLVM 15.0.6, 256 bits)";
  script([](HeadlessBackend& b, int n) {
    click_at(b, 3, n, 240, 185);  // Graphics
    click_at(b, 6, n, 240, 125);  // Play
  });
  ASSERT_TRUE(shell::start_up(game));
  EXPECT_EQ(hg.backend.windows.back().driver, platform::Driver::OpenGL);
  std::ifstream api(hg.settings.path() / "api.dat", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(api), {}), std::string("\xB8\x08\0\0\0\0\0\0", 8));
}

}  // namespace

namespace {

// The launcher by keyboard: Down chooses Play first, Up Quit; Enter or Space
// presses. Holds `key` in frame `frame` and lets it go in the next.
void tap_at(HeadlessBackend& b, int frame, int now, int key) {
  if (now == frame) b.keys_held.insert(key);
  if (now == frame + 1) b.keys_held.erase(key);
}

TEST_F(Launcher, TheKeysChooseAndPressPlayGraphicsAndQuit) {
  // The cursor lies outside the window all along: the keys point for it.
  hg.backend.cursor_x = hg.backend.cursor_y = 5;
  script([](HeadlessBackend& b, int n) {
    tap_at(b, 5, n, 40);   // Down: Play
    tap_at(b, 8, n, 39);   // Right: Graphics
    tap_at(b, 11, n, 13);  // Enter: the software driver
    tap_at(b, 14, n, 38);  // Up: Play
    tap_at(b, 17, n, 32);  // Space
  });
  EXPECT_EQ(shell::run_launcher(game), shell::kPlayDirect3D7);
  EXPECT_FALSE(hg.platform.pointer_steered()) << "the game window starts with the mouse's pointer";

  vmtest::HeadlessGame other;
  other.backend.script = [](HeadlessBackend& b, int n) {
    tap_at(b, 5, n, 38);  // Up: Quit, the last
    tap_at(b, 8, n, 13);
    if (n > 2000) b.close_request = true;
  };
  EXPECT_THROW(shell::run_launcher(*other.game), platform::ProgramEnded);
  EXPECT_EQ(other.platform.file_kind("api.dat"), 0);
}

TEST_F(Launcher, ChosenByKeysTheHighlightShowsWhereverTheCursorIs) {
  hg.backend.cursor_x = hg.backend.cursor_y = 5;  // outside the window
  script([](HeadlessBackend& b, int n) {
    tap_at(b, 5, n, 40);
    tap_at(b, 8, n, 40);
    if (n == 12) b.close_request = true;
  });
  EXPECT_THROW(shell::run_launcher(game), platform::ProgramEnded);
  const auto splish = draws_of(game.assets.launcher.sm_splish_png);
  ASSERT_EQ(splish.size(), 1U);
  EXPECT_EQ(splish[0].y, 185) << "Graphics, chosen by Down twice";
}

}  // namespace
