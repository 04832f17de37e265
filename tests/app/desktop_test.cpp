// What the desktop port adds around the frame loop, through whole frames on
// the headless backend: play waits while the window has no focus or the
// Pause key holds it, the cursor hides in play, the pads press the players'
// keys, the window mode is remembered, and a screenshot is saved.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/desktop.h"
#include "platform/png_decode.h"
#include "platform/screenshot.h"
#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/desktop_game.h"
#include "support/headless_game.h"

using namespace vaultmire;
using platform::PadLayout;

namespace {

// kShootKey is player 1's shooting key, the one pad button A is later expected to press.
// kShootSlot is the place of shooting in a player's row of key_bindings, where the slots count
// from 1: slot 1 is Left.
constexpr int kShootKey = 163, kPauseKey = 19, kShootSlot = 5;

class Desktop : public vmtest::DesktopGame {
 protected:
  // Looks through the draw calls of the latest frame alone, so it has to be asked before another
  // frame is run. The text must match exactly.
  bool paused_text_shown() const {
    for (const auto& call : hg.backend.last_frame())
      if (call.kind == platform::DrawCall::Kind::Text && call.text == app::kPausedText) return true;
    return false;
  }
  // Looked up anew at each call through player_crew[1], so it follows player 1 if the controlled
  // member changes.
  crew::CrewMember& me() { return game.crew.crew_table[game.crew.player_crew[1]]; }
};

TEST_F(Desktop, ThePauseKeyHoldsPlayAndKeysPressedMeanwhileAreNeverHits) {
  ASSERT_TRUE(started);
  new_game();
  const int frames = game.crew.play_frames;
  frame({kPauseKey});
  EXPECT_TRUE(paused_text_shown());
  EXPECT_TRUE(hg.backend.sound_held);
  const int presents = hg.backend.present_count;
  // Read after the pausing frame, so that whatever that frame did to the ammo does not count
  // against the press made while paused.
  const int ammo = me().ammo;
  frame({});
  frame({kShootKey});  // pressed while paused, and held on
  frame({kShootKey});
  // Four frames have run since the count was read, the pausing one and three held ones, and
  // together they add a single play frame.
  EXPECT_EQ(game.crew.play_frames, frames + 1) << "no play frame runs while paused";
  EXPECT_EQ(hg.backend.present_count, presents + 3) << "the held picture is shown every frame";
  EXPECT_TRUE(paused_text_shown());
  // The Pause key was up in the three frames before, so this is a new press and ends the pause.
  // The shoot key stays in the set through every frame from its first press on: letting it go and
  // pressing it again in play would be a real shot.
  frame({kShootKey, kPauseKey});
  frame({kShootKey});  // still held from before: no hit
  EXPECT_FALSE(hg.backend.sound_held);
  EXPECT_EQ(game.crew.play_frames, frames + 2) << "play goes on where it stopped";
  EXPECT_EQ(me().ammo, ammo) << "the press made while paused is not a shot";
  EXPECT_FALSE(paused_text_shown());
}

TEST_F(Desktop, PlayWaitsWhileTheWindowHasNoFocus) {
  ASSERT_TRUE(started);
  // In the menus focus does not matter.
  hg.backend.focused = false;
  // One unfocused frame at the title must not set holding. Focus is given back before the new
  // game, so that play starts unheld.
  frame();
  EXPECT_FALSE(desktop.state.holding);
  hg.backend.focused = true;
  new_game();
  const int frames = game.crew.play_frames;
  hg.backend.focused = false;
  for (int i = 0; i < 30; ++i) frame();
  // Thirty unfocused frames add one play frame, not thirty.
  EXPECT_EQ(game.crew.play_frames, frames + 1);
  EXPECT_TRUE(hg.backend.sound_held);
  hg.backend.focused = true;
  // Of these two frames with the focus back, one adds to the play count: it goes from frames + 1
  // to frames + 2.
  frame();
  frame();
  EXPECT_EQ(game.crew.play_frames, frames + 2);
  EXPECT_FALSE(hg.backend.sound_held);
}

TEST_F(Desktop, APauseKeyBoundByAPlayerIsThePlayersKey) {
  ASSERT_TRUE(started);
  game.front.key_bindings[2][5] = kPauseKey;  // player 2 shoots with it
  new_game();
  frame({kPauseKey});
  EXPECT_FALSE(desktop.state.holding);
}

// "Paused" covers neither player's resting crosshair, the facing indicators
// nor the splitter, with one player and with two.
TEST_F(Desktop, PausedCoversNoCrosshairAndNoIndicator) {
  ASSERT_TRUE(started);
  for (const int players : {1, 2}) {
    SCOPED_TRACE(players);
    // Set before new_game, so that the game starts with this many views. Each pass has to begin at
    // the title, which the key presses at the end of the loop see to.
    game.players = players;
    new_game();
    frame({kPauseKey});
    ASSERT_TRUE(paused_text_shown());
    platform::Rect paused{};
    std::vector<platform::Rect> marks;
    // Image ids of everything the text must keep clear of. The draw calls are matched against them
    // by id.
    const std::set<int> covered{game.assets.crosshair_img[1], game.assets.crosshair_img[2], game.assets.indicator_png,
                                game.assets.splitter_png};
    for (const auto& call : hg.backend.last_frame()) {
      if (call.kind == platform::DrawCall::Kind::Text && call.text == app::kPausedText) paused = call.dest;
      if (call.kind == platform::DrawCall::Kind::Image && covered.count(call.image) == 1) marks.push_back(call.dest);
    }
    // One view gives 1 crosshair + 1 indicator = 2 marks, two views give 2 x 2 + 2 splitter draws
    // = 6. Without this minimum the overlap loop would pass on an empty list.
    EXPECT_GE(marks.size(), players == 1 ? 2U : 6U) << "a crosshair and an indicator a view (and the splitter twice)";
    for (const platform::Rect& m : marks) {
      // One pixel more for the text's shadow.
      EXPECT_EQ(shell::rects_overlap(paused.x, paused.y, paused.w + 1, paused.h + 1, m.x, m.y, m.w, m.h), 0)
          << m.x << "," << m.y << " " << m.w << "x" << m.h;
    }
    // Pause is let go before it is pressed again, since a key held on is no new press. The empty
    // frames after Escape and Y serve the same end, and let the title come up before the next
    // pass.
    frame({});
    frame({kPauseKey});
    frame({27});  // Escape, then Y: back to the title
    frame({});
    frame({89});
    frame({});
    ASSERT_EQ(game.game_state, 0);
  }
}

// The backend hears which keys the game takes: the players' bindings, and
// every key while Options waits for one.
TEST_F(Desktop, TheBackendKnowsTheKeysTheGameTakes) {
  ASSERT_TRUE(started);
  game.front.key_bindings[2][kShootSlot] = 164;  // player 2 shoots with ALT
  frame();
  EXPECT_TRUE(hg.backend.game_keys.test(164));
  EXPECT_TRUE(hg.backend.game_keys.test(13)) << "player 1's Use ladder";
  EXPECT_FALSE(hg.backend.game_keys.test(122)) << "F11 is nobody's";
  // Eight keys for each of two players, all different. ALT takes the place of player 2's former
  // shoot key, so the number stays 16; two actions sharing a key would lower it.
  EXPECT_EQ(hg.backend.game_keys.count(), 16U);
  // Sets the capture up directly instead of clicking through the menu: action 1 of player 1, which
  // is Left.
  game.game_state = 5;  // Options, a row clicked
  game.front.options.capture_action = 1;
  game.front.options.capture_player = 1;
  frame();
  EXPECT_TRUE(hg.backend.game_keys.all()) << "a key capture takes every key";
  frame({122});  // F11 bound to player 1's Left
  EXPECT_EQ(game.front.key_bindings[1][1], 122);
  // The key went to the binding in the frame before; another frame is run before asking for the
  // set the backend was told, now back to the bindings alone.
  frame();
  EXPECT_TRUE(hg.backend.game_keys.test(122));
  EXPECT_FALSE(hg.backend.game_keys.all());
}

TEST_F(Desktop, TheCursorHidesInPlayAndThePadsFollowTheScreen) {
  ASSERT_TRUE(started);
  frame();
  EXPECT_TRUE(hg.backend.cursor_shown) << "title menu";
  EXPECT_TRUE(hg.backend.pad_layouts[0].pointer);
  EXPECT_EQ(hg.backend.pad_layouts[0].keys[PadLayout::Start], 27);
  new_game();
  EXPECT_FALSE(hg.backend.cursor_shown) << "play";
  // These refer to the backend's own layouts, which later frames change, so the play layouts are
  // checked before Escape is pressed.
  const auto& p1 = hg.backend.pad_layouts[0];
  const auto& p2 = hg.backend.pad_layouts[1];
  EXPECT_FALSE(p1.pointer);
  EXPECT_EQ(p1.keys[PadLayout::Left], 37);
  EXPECT_EQ(p1.keys[PadLayout::A], 163) << "A shoots";
  EXPECT_EQ(p1.keys[PadLayout::Y], 189) << "Y changes member";
  EXPECT_EQ(p2.keys[PadLayout::Up], 87) << "the second pad is player 2's";
  EXPECT_EQ(p2.keys[PadLayout::X], 9) << "X uses the ladder";
  frame({27});  // Escape: the quit screen
  frame();
  ASSERT_EQ(game.game_state, 4);
  // The state is already the quit screen here; one more frame runs before the cursor and the pads
  // are checked against it.
  frame();
  EXPECT_TRUE(hg.backend.cursor_shown) << "end screen";
  EXPECT_EQ(hg.backend.pad_layouts[0].keys[PadLayout::A], 89) << "A answers Y";
  EXPECT_EQ(hg.backend.pad_layouts[0].keys[PadLayout::B], 78) << "B answers N";
}

TEST_F(Desktop, TheWindowModeIsRememberedAndADamagedFileMeansFullScreen) {
  ASSERT_TRUE(started);
  EXPECT_TRUE(hg.backend.full_screen) << "no window.dat: full screen";
  // Changed on the backend, not through the game, so the next frame has to notice the difference
  // and write the file itself.
  hg.backend.full_screen = false;  // Alt+Enter
  frame();
  {
    std::ifstream in(hg.settings.path() / "window.dat", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, (std::vector<char>{0, 3, 0, 0, 1, 0, 0, 0}));
  }
  struct Case {
    std::vector<char> bytes;
    bool fullscreen;
  };
  // The fifth byte holds the choice: 1 is a window, 0 full screen. A 7 there, a file of five bytes
  // and a different first byte are all refused, and full screen is used.
  for (const Case& c : {Case{{0, 3, 0, 0, 1, 0, 0, 0}, false}, Case{{0, 3, 0, 0, 0, 0, 0, 0}, true},
                        Case{{0, 3, 0, 0, 7, 0, 0, 0}, true}, Case{{0, 3, 0, 0, 1}, true}, Case{{9, 3, 0, 0, 1, 0, 0, 0}, true}}) {
    std::ofstream(hg.settings.path() / "window.dat", std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    // Put back before each case, so a window in the first case can come only from the file, and no
    // case inherits the result of the one before.
    hg.backend.full_screen = true;
    desktop.window_opened(game);
    EXPECT_EQ(hg.backend.full_screen, c.fullscreen) << c.bytes.size() << " bytes";
  }
  desktop.state.asked_fullscreen = true;  // --fullscreen wins over the file
  // The length is given because the text contains zero bytes, which would otherwise end it at
  // once. The file asks for a window, so full screen afterwards shows that the option won.
  std::ofstream(hg.settings.path() / "window.dat", std::ios::binary).write("\0\3\0\0\1\0\0\0", 8);
  hg.backend.full_screen = true;
  desktop.window_opened(game);
  EXPECT_TRUE(hg.backend.full_screen);
}

TEST_F(Desktop, PrintScreenSavesTheFrameAndNeverOverwrites) {
  ASSERT_TRUE(started);
  hg.platform.set_screenshot_dir(hg.settings.path() / "shots");
  auto& frame_px = hg.backend.frame_pixels;
  frame_px.width = 1024;
  frame_px.height = 768;
  frame_px.rgba.assign(1024 * 768 * 4, 255);
  frame_px.rgba[0] = 10;  // the top-left pixel (10, 255, 255)
  for (int i = 0; i < 2; ++i) {
    hg.backend.screenshot_request = 1;
    frame();
  }
  // Saving goes on beside the frame loop, so the folder is read only after the pending files are
  // finished.
  hg.platform.finish_screenshots();
  std::vector<std::filesystem::path> shots;
  for (const auto& e : std::filesystem::directory_iterator(hg.settings.path() / "shots")) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 2U) << "two shots in one second get two names";
  // A directory is listed in no fixed order; sorting makes the chosen file the same on every run.
  // Both shots show the same picture.
  std::sort(shots.begin(), shots.end());
  std::ifstream in(shots[0], std::ios::binary);
  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  const auto png = platform::decode_png(bytes);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->pixels.width, 1024);
  EXPECT_EQ(png->pixels.height, 768);
  // Red 10 beside green 255 in the first pixel shows that the channel order and the top-left
  // origin survive the trip through the file.
  EXPECT_EQ(png->pixels.rgba[0], 10);
  EXPECT_EQ(png->pixels.rgba[1], 255);
}

// A burst of presses faster than the frames keeps every press: one file each,
// each name its own, saved off the frame loop.
TEST_F(Desktop, ABurstOfScreenshotsKeepsEveryPress) {
  ASSERT_TRUE(started);
  hg.platform.set_screenshot_dir(hg.settings.path() / "burst");
  hg.backend.frame_pixels = {1024, 768, std::vector<unsigned char>(1024 * 768 * 4, 90)};
  hg.backend.screenshot_request = 30;  // thirty presses within one frame
  frame();
  for (int i = 0; i < 10; ++i) {
    hg.backend.screenshot_request = 1;
    frame();
  }
  hg.platform.finish_screenshots();
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(hg.settings.path() / "burst"))
    names.insert(e.path().filename().string());
  // 30 presses in one frame and 10 single ones make 40 files. A reused name would overwrite a file
  // and leave fewer.
  EXPECT_EQ(names.size(), 40U);
}

TEST(ScreenshotDir, PicturesFolderThenUserDirsThenHomeThenSettings) {
  // The arguments are the picture folder from the environment, the text of user-dirs.dirs, the
  // home folder and the settings folder. Picture folders get a Vaultmire folder beneath them; the
  // settings folder is used as it is.
  EXPECT_EQ(platform::screenshot_dir("/p", "", "/h", "/s"), "/p/Vaultmire");
  // A relative picture folder is passed over, and with no user-dirs text the choice falls to
  // Pictures in the home folder.
  EXPECT_EQ(platform::screenshot_dir("rel", "", "/h", "/s"), "/h/Pictures/Vaultmire");
  EXPECT_EQ(platform::screenshot_dir(nullptr, "", nullptr, "/s"), "/s");
  EXPECT_EQ(platform::screenshot_dir(nullptr, "", "home", "/s"), "/s") << "a relative HOME is no home";
  // A German desktop's user-dirs.dirs, as xdg-user-dirs writes it.
  const std::string german =
      "# This file is written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
      "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(platform::screenshot_dir(nullptr, german, "/home/a", "/s"), "/home/a/Bilder/Vaultmire");
  EXPECT_EQ(platform::screenshot_dir("/p", german, "/home/a", "/s"), "/p/Vaultmire") << "the environment first";
  struct Case {
    const char* text;
    const char* home;
    std::optional<std::filesystem::path> pictures;
  };
  // Leading blanks and escaped quotes are accepted, and the last of two settings wins. A relative
  // path, $HOME with a relative home, a longer name such as $HOMEX, a commented line and an
  // unclosed quote each give no folder.
  const Case cases[] = {
      {"XDG_PICTURES_DIR=\"/srv/Fotos\"\n", "/h", "/srv/Fotos"},
      {"  XDG_PICTURES_DIR=\"$HOME/Mes \\\"images\\\"\"", "/h", "/h/Mes \"images\""},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/h", "/h"},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "rel", std::nullopt},
      {"XDG_PICTURES_DIR=\"Bilder\"\n", "/h", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEX/b\"\n", "/h", std::nullopt},
      {"#XDG_PICTURES_DIR=\"/x\"\nXDG_MUSIC_DIR=\"/m\"\n", "/h", std::nullopt},
      {"XDG_PICTURES_DIR=\"/unclosed\n", "/h", std::nullopt},
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/h", "/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::pictures_dir_of_user_dirs(c.text, c.home), c.pictures) << c.text;
}

// A picture folder that cannot be made is reported with its real cause.
TEST(ScreenshotDir, AFolderThatCannotBeMadeSaysWhy) {
  vmtest::TempDir dir;
  // A plain file stands where the parent folder should be, so no folder can be made beneath it.
  std::ofstream(dir.path() / "file") << "x";
  const platform::Pixels frame{4, 4, std::vector<unsigned char>(64, 200)};
  testing::internal::CaptureStderr();
  EXPECT_TRUE(platform::save_screenshots(frame, dir.path() / "file" / "Vaultmire", std::tm{}).empty());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot make the picture folder"), std::string::npos) << said;
  // The parent does exist, as a file, so a message about something missing would name the wrong
  // cause, such as a later failure to write into the folder that was not made.
  EXPECT_EQ(said.find("No such file"), std::string::npos) << said;
}

}  // namespace
