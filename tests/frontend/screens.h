// A headless game with the game's pictures loaded, for driving the title
// menu and the options screen frame by frame. Pictures the art set does not
// have yet get small stand-ins, so every slot the menus draw has a handle.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "shell/assets.h"
#include "shell/frame_loop.h"
#include "support/headless_game.h"
#include "support/media.h"

namespace vmtest {

using vaultmire::platform::DrawCall;

class Screens : public ::testing::Test {
 protected:
  Screens() {
    hg.platform.open_window(1024, 768, 32, 60);
    vaultmire::shell::load_game_assets(game);
    auto& a = game.assets;
    stand_in(a.piste_png, 8, 2, false);
    stand_in(a.keyback_png, 221, 20, false);
    stand_in(a.minimeny_png, 512, 384, false);
    for (int* slot : {&a.newgame_png, &a.exitgame_png, &a.options_png, &a.exit_png}) stand_in(*slot, 300, 40, true);
    stand_in(a.titleback_png, 100, 12, true);
    stand_in(a.title_png, 600, 120, true);
    stand_in(a.splish_png, 512, 48, true);
    if (a.players_png == 0) {
      a.players_png = hg.platform.load_image_png(solid_png(188, 60, {90, 90, 90, 255}, false), 188, 30, 0, 2, 1);
      hg.platform.center_handle(a.players_png);
    }
  }

  // Nothing held for one poll: every key and button is armed.
  void arm() {
    hg.backend.keys_held.clear();
    hg.backend.buttons_held = {};
    vaultmire::shell::input_update(game);
  }
  void frame() { vaultmire::shell::run_frame(game); }
  void move_to(int x, int y) {
    hg.backend.mouse_at_x = x;
    hg.backend.mouse_at_y = y;
  }
  // One frame with the left button down at (x, y), then the button is let go.
  void click(int x, int y) {
    move_to(x, y);
    hg.backend.buttons_held[1] = true;
    frame();
    hg.backend.buttons_held[1] = false;
  }
  // One frame with `keys` held, then they are let go.
  void press(std::set<int> keys) {
    hg.backend.keys_held = std::move(keys);
    frame();
    hg.backend.keys_held.clear();
  }

  std::vector<DrawCall> draws_of(int image) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : hg.backend.last_frame()) {
      if (c.kind == DrawCall::Kind::Image && c.image == image) out.push_back(c);
    }
    return out;
  }
  bool drew_text(const std::string& text) const {
    for (const std::string& t : hg.texts()) {
      if (t == text) return true;
    }
    return false;
  }

  std::filesystem::path keys_path() const { return hg.settings.path() / "keys.dat"; }
  std::vector<unsigned char> keys_bytes() const {
    std::ifstream in(keys_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write_keys(const std::vector<int>& ints) const {
    std::ofstream out(keys_path(), std::ios::binary | std::ios::trunc);
    for (const int v : ints) {
      const auto u = static_cast<unsigned>(v);
      const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF),
                         static_cast<char>(u >> 16 & 0xFF), static_cast<char>(u >> 24 & 0xFF)};
      out.write(b, 4);
    }
  }

  HeadlessGame hg;
  vaultmire::Game& game = *hg.game;

 private:
  void stand_in(int& slot, int w, int h, bool centred) {
    if (slot != 0) return;
    slot = hg.platform.load_image_png(solid_png(w, h, {90, 90, 90, 255}, false), 0, 0, 0, 1, 1);
    if (centred) hg.platform.center_handle(slot);
  }
};

// A 68-byte keys.dat as the game writes it.
inline std::vector<int> keys_file(const vaultmire::frontend::KeyBindings& b) {
  std::vector<int> ints{41};
  for (int p = 1; p <= 2; ++p) ints.insert(ints.end(), b[p].begin(), b[p].end());
  return ints;
}

}  // namespace vmtest
