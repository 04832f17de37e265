// A newcomer's first start with the real binary under Xvfb and openbox,
// driven like a player with the keyboard alone: the launcher and the menus by
// arrows and Enter, the how-to-play card a first start opens, and the options
// naming keys as the keyboard layout does (setxkbmap), read off the screen
// with the game's own font.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "e2e/x_session.h"
#include "platform/png_decode.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;
using Shot = vme2e::XSession::Shot;

namespace {

const unsigned char* pixel(const Shot& s, int x, int y) {
  return &s.rgba[(static_cast<std::size_t>(y) * s.width + x) * 4];
}

// Pixels with a red-brown cast inside a box: the menu panel's wood.
int warm_in(const Shot& s, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += pixel(s, x, y)[0] > pixel(s, x, y)[2] + 4 ? 1 : 0;
  return n;
}

// Full screen, the frame is scaled by 1.25 below a bar of 32. The title's
// panel spans frame x 256..768; the card's box, half as large again, also
// covers frame x 140..250 beside it, where the title shows only specks.
bool card_shown(const Shot& s) { return warm_in(s, 175, 420, 137, 300) > 137 * 300 / 2; }
bool panel_shown(const Shot& s) { return warm_in(s, 400, 420, 480, 300) > 480 * 300 / 2; }
// The same panel in a window at the frame's own size.
bool panel_in(const Shot& s) { return s.width == 1024 && warm_in(s, 300, 250, 400, 300) > 400 * 300 / 2; }

// Pixels brighter than black inside a box: the launcher's pictures.
int lit_in(const Shot& s, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += s.lit(x, y) ? 1 : 0;
  return n;
}

class Newcomer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    fs::copy_file(VAULTMIRE_BINARY, dir.path() / "vaultmire");
  }
  void start(const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv{(dir.path() / "vaultmire").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    game = std::make_unique<vme2e::Process>(argv, x.env({"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"}),
                                            dir.path() / "game.log");
  }
  // Taps each key in turn (X keysym names).
  void keys(std::initializer_list<const char*> taps) const {
    for (const char* k : taps) x.tap_key(k);
  }
  std::vector<unsigned char> file(const std::string& name) const {
    std::ifstream in(dir.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Screenshots until `ready` holds (loading takes a while under the
  // sanitizers); returns the last one.
  template <typename Ready>
  Shot wait_for(Ready ready) const {
    Shot shot;
    for (int i = 0; i < 120; ++i) {
      shot = x.screenshot(dir.path() / "shot.png");
      if (shot.width == 1280 && ready(shot)) break;
      x.sh("sleep 0.5");
    }
    return shot;
  }

  // The game window's own pixels, the frame at 1:1 in a window.
  Shot window_shot(const std::string& window) const {
    const fs::path png = dir.path() / "window.png";
    x.sh("import -window " + window + " png24:" + png.string() + " 2>/dev/null");
    std::ifstream in(png, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Shot shot;
    if (auto decoded = vaultmire::platform::decode_png(bytes)) {
      shot.width = decoded->pixels.width;
      shot.height = decoded->pixels.height;
      shot.rgba = std::move(decoded->pixels.rgba);
    }
    return shot;
  }

  vme2e::XSession x;
  vmtest::TempDir dir;
  std::unique_ptr<vme2e::Process> game;
};

TEST_F(Newcomer, AFirstStartByKeyboardAloneMeetsTheCardAndReachesEveryMenu) {
  start();
  const std::string launcher = x.wait_window("Vaultmire - Startup Menu", 15);
  ASSERT_FALSE(launcher.empty()) << "no launcher";
  // Keys pressed before its first frame would fall before the first poll.
  wait_for([](const Shot& s) { return lit_in(s, 400, 332, 480, 360) > 480 * 360 / 5; });
  // Down chooses Play, Right moves on to Graphics, Enter switches from the
  // software driver a first start on Xvfb's llvmpipe offers to OpenGL; Up
  // goes back to Play and Space presses it.
  keys({"Down", "Right", "Return", "Up", "space"});
  ASSERT_FALSE(x.wait_window("Vaultmire", 30).empty()) << "no game window";
  Shot shot = wait_for(card_shown);
  EXPECT_TRUE(card_shown(shot)) << "the first start shows the how-to-play card";
  EXPECT_EQ(file("api.dat"), (std::vector<unsigned char>{0xB8, 0x08, 0, 0, 0, 0, 0, 0})) << "Graphics by keyboard";

  keys({"Escape"});  // closes the card, and only the card
  shot = wait_for([](const Shot& s) { return !card_shown(s); });
  EXPECT_FALSE(card_shown(shot));
  EXPECT_TRUE(panel_shown(shot)) << "the title menu, still running";

  // Up chooses Exit game, the last; Up again is Options.
  keys({"Up", "Up", "Return"});
  x.sh("sleep 0.5");
  keys({"Up", "Return"});  // the options' last item: Exit, which saves keys.dat
  x.sh("sleep 0.5");
  EXPECT_EQ(file("keys.dat").size(), 68U) << "the options were opened and left by keys";
  keys({"F1"});
  EXPECT_TRUE(card_shown(wait_for(card_shown))) << "F1 opens the card again on the title";
  keys({"F1", "Escape"});  // closed by F1; then Escape on the title ends the game
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
}

// Whether the glyph of `c` from the game's font is drawn in white with its
// top-left corner at (x, y) of the screenshot: where the glyph is solid the
// pixel is bright, where it is clear the pixel is not (its soft edge between
// is left out).
bool shows_glyph(const Shot& s, const vaultmire::platform::Pixels& font, unsigned char c, int x, int y) {
  const int gx = (c % 16) * 8, gy = (c / 16) * 16;
  for (int j = 0; j < 16; ++j) {
    for (int i = 0; i < 8; ++i) {
      const int alpha = font.rgba[(static_cast<std::size_t>(gy + j) * font.width + gx + i) * 4 + 3];
      const unsigned char* p = pixel(s, x + i, y + j);
      const int least = std::min({p[0], p[1], p[2]});
      if (alpha >= 160 && least < 150) return false;
      if (alpha < 32 && least >= 100) return false;
    }
  }
  return true;
}

TEST_F(Newcomer, OptionsNameTheKeysAsTheKeyboardLayoutDoes) {
  std::ofstream(dir.path() / "api.dat", std::ios::binary).write("\xB8\x08\0\0\1\0\0\0", 8);
  // Player 2's Left on the key that is Y on a US keyboard and Z on a German one.
  std::ofstream keys_dat(dir.path() / "keys.dat", std::ios::binary);
  for (const int v : {41, 37, 38, 39, 40, 163, 161, 13, 189, 89, 87, 68, 83, 81, 220, 9, 20}) keys_dat.write(reinterpret_cast<const char*>(&v), 4);
  keys_dat.close();
  std::ifstream font_file(fs::path(VAULTMIRE_SOURCE_DIR) / "assets/font.png", std::ios::binary);
  const std::vector<unsigned char> font_png{std::istreambuf_iterator<char>(font_file), std::istreambuf_iterator<char>()};
  const auto font = vaultmire::platform::decode_png(font_png);
  ASSERT_TRUE(font);

  start({"--window", "--renderer", "software"});  // the frame at 1:1
  const std::string window = x.wait_window("Vaultmire", 30);
  ASSERT_FALSE(window.empty());
  for (int i = 0; i < 120 && !panel_in(window_shot(window)); ++i) x.sh("sleep 0.5");  // the title menu
  keys({"Up", "Up", "Return"});  // Options
  // The first letter of each name: 14 label characters after the row's x.
  const auto name_at = [](int column_x, int action) {
    return std::make_pair(column_x + 14 * 8, 300 + (action - 1) * 20);
  };
  struct Layout {
    const char* name;
    unsigned char change_char, p2_left, p2_up;
  };
  for (const Layout l : {Layout{"us", '/', 'Y', 'W'}, Layout{"de", '-', 'Z', 'W'}, Layout{"fr", '!', 'Y', 'Z'}}) {
    SCOPED_TRACE(l.name);
    ASSERT_EQ(x.sh(std::string("setxkbmap ") + l.name), 0);
    bool all = false;
    Shot shot;
    for (int i = 0; i < 20 && !all; ++i) {
      x.sh("sleep 0.3");
      shot = window_shot(window);
      if (shot.width != 1024 || shot.height != 768) continue;
      const auto [cx, cy] = name_at(287, 8);
      const auto [lx, ly] = name_at(519, 1);
      const auto [ux, uy] = name_at(519, 2);
      all = shows_glyph(shot, font->pixels, l.change_char, cx, cy) && shows_glyph(shot, font->pixels, l.p2_left, lx, ly) &&
            shows_glyph(shot, font->pixels, l.p2_up, ux, uy);
    }
    EXPECT_TRUE(all) << "player 1's Change char, player 2's Left and Up";
    // And not another layout's name (the table's "-" where the layout is US).
    const auto [cx, cy] = name_at(287, 8);
    EXPECT_FALSE(shows_glyph(shot, font->pixels, l.change_char == '/' ? '-' : '/', cx, cy));
    const auto [ax, ay] = name_at(287, 1);
    EXPECT_TRUE(shows_glyph(shot, font->pixels, 'A', ax, ay)) << "ARROW LEFT on every layout";
  }
  ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
  EXPECT_EQ(game->wait_exit(30), std::optional<int>(0));
}

}  // namespace
