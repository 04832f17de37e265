// From the launcher's choice to the first title frame.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"

using vaultmire::platform::Driver;
using namespace vaultmire::shell;

namespace {

// Checks the step from a chosen driver to a running game window, and the small api.dat file that
// remembers the driver. Most tests adjust the headless backend's modes or failing drivers, call
// start_game_window and then read the recorded windows, the graphics mode and the file. The
// remaining ones call read_api_settings or save_api_settings directly on files they have written.
// Backend changes have to come before the start call, which does all its work at once.
class StartUp : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;

  // A missing file gives an empty vector, so tests that look at byte 4 rely on a start that has
  // written the file.
  std::vector<unsigned char> api_dat() {
    std::ifstream in(hg.settings.path() / "api.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Replaces any earlier content; an empty vector leaves a file of no bytes.
  void write_api(std::vector<unsigned char> bytes) {
    std::ofstream(hg.settings.path() / "api.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(StartUp, OpenGLOpensFullScreenAt60AndNamesTheWindowAfterwards) {
  ASSERT_TRUE(start_game_window(game, kPlayOpenGL));
  // A single window means that OpenGL opened at the first attempt.
  ASSERT_EQ(hg.backend.windows.size(), 1U);
  const auto& w = hg.backend.windows[0];
  EXPECT_EQ(w.width, 1024);
  EXPECT_EQ(w.height, 768);
  EXPECT_EQ(w.depth, 32);
  EXPECT_EQ(w.hertz, 60);
  EXPECT_EQ(w.driver, Driver::OpenGL);
  EXPECT_EQ(hg.backend.title, "Vaultmire");
  // The mode is 0 for OpenGL, 1 for Direct3D 7 at 60 Hz and 2 for Direct3D 7 without that mode, as
  // the tests below show.
  EXPECT_EQ(game.graphics_mode, 0);
  EXPECT_EQ(game.game_state, 0);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(game.crew.crew_table[c].face, c);
  EXPECT_EQ(api_dat(), (std::vector<unsigned char>{0xB8, 0x08, 0, 0, 0, 0, 0, 0}));  // 2232, OpenGL
}

TEST_F(StartUp, TheLoadingPictureIsShownCentredBeforeAnythingElse) {
  ASSERT_TRUE(start_game_window(game, kPlayOpenGL));
  ASSERT_FALSE(hg.backend.presented.empty());
  const auto& first = hg.backend.presented.front().draws;
  ASSERT_EQ(first.size(), 1U);
  EXPECT_EQ(first[0].image, game.assets.loading_png);
  // Centred on 1024 by 768: (1024 - 252) / 2 = 386 and (768 - 48) / 2 = 360.
  EXPECT_EQ(first[0].dest, (vaultmire::platform::Rect{386, 360, 252, 48}));
}

TEST_F(StartUp, Direct3D7WithoutThe60HzModeRunsAtTheDisplayRateOnTheTicker) {
  // With no modes listed, 60 Hz is not on offer, so the window is opened with rate 0.
  hg.backend.modes.clear();
  ASSERT_TRUE(start_game_window(game, kPlayDirect3D7));
  EXPECT_EQ(hg.backend.windows[0].driver, Driver::Direct3D7);
  EXPECT_EQ(hg.backend.windows[0].hertz, 0);
  EXPECT_EQ(game.graphics_mode, 2);
  // The file records the driver only; modes 1 and 2 both belong to driver 1.
  EXPECT_EQ(api_dat()[4], 1);
}

TEST_F(StartUp, Direct3D7WithThe60HzMode) {
  ASSERT_TRUE(start_game_window(game, kPlayDirect3D7));
  EXPECT_EQ(hg.backend.windows[0].hertz, 60);
  EXPECT_EQ(game.graphics_mode, 1);
}

TEST_F(StartUp, AMissingRendererFallsBackToTheOtherAndNoneFails) {
  hg.backend.failing_drivers = {Driver::OpenGL};
  ASSERT_TRUE(start_game_window(game, kPlayOpenGL));
  EXPECT_EQ(hg.backend.windows.back().driver, Driver::Direct3D7);
  EXPECT_EQ(api_dat()[4], 1) << "the renderer that worked is the one remembered";

  // A second game has its own settings folder, so the file saved by the first start cannot hide
  // one written here.
  vmtest::HeadlessGame none;
  none.backend.failing_drivers = {Driver::OpenGL, Driver::Direct3D7};
  EXPECT_FALSE(start_game_window(*none.game, kPlayOpenGL));
  EXPECT_EQ(none.platform.file_kind("api.dat"), 0);  // nothing written for a game that never started
}

TEST_F(StartUp, ApiDatOfEveryShapeGivesAValidDriver) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int driver;
  };
  // Anything but a complete, valid file gives 0, OpenGL. The foreign mark and the cut-short file
  // both carry a 1 in the driver byte, so a reader that skipped the mark or the length would
  // return 1 and fail.
  const Case cases[] = {
      {"Direct3D 7", {0xB8, 0x08, 0, 0, 1, 0, 0, 0}, 1},
      {"OpenGL", {0xB8, 0x08, 0, 0, 0, 0, 0, 0}, 0},
      {"foreign mark", {0xB9, 0x08, 0, 0, 1, 0, 0, 0}, 0},
      {"cut short", {0xB8, 0x08, 0, 0, 1}, 0},
      {"driver out of range", {0xB8, 0x08, 0, 0, 7, 0, 0, 0}, 0},
      {"empty", {}, 0},
  };
  for (const Case& c : cases) {
    write_api(c.bytes);
    EXPECT_EQ(read_api_settings(game), c.driver) << c.what;
  }
  // The file has to go before a directory can take its name. Both a missing file and a directory
  // in its place must fall back to 0.
  std::filesystem::remove(hg.settings.path() / "api.dat");
  EXPECT_EQ(read_api_settings(game), 0);
  std::filesystem::create_directory(hg.settings.path() / "api.dat");
  EXPECT_EQ(read_api_settings(game), 0);
}

TEST_F(StartUp, ASaveOfApiDatKilledAtAnyStepLeavesTheOldFileOrTheNew) {
  // The two files differ only in byte 4, so any other content seen during the save is a partial
  // write.
  const std::vector<unsigned char> old_file{0xB8, 0x08, 0, 0, 1, 0, 0, 0};
  const std::vector<unsigned char> new_file{0xB8, 0x08, 0, 0, 0, 0, 0, 0};
  write_api(old_file);
  std::vector<std::string> steps;
  // The hook runs inside the save and reads api.dat as it is on disk at that moment.
  hg.platform.on_file_step = [&](std::string_view step) {
    steps.emplace_back(step);
    // What a kill at this step leaves behind.
    const auto now = api_dat();
    EXPECT_TRUE(now == old_file || now == new_file) << "at step " << step << ": " << now.size() << " bytes";
  };
  save_api_settings(game, 0);
  EXPECT_EQ(api_dat(), new_file);
  // Guards the hook itself: if it were never called, the checks inside it would pass without
  // having looked at anything.
  EXPECT_GE(steps.size(), 4U) << "create, writes, sync, rename";
}

}  // namespace
