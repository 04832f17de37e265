/*
 * Supplies the shared layers of the ending screens. A screen tests the exit button first, passes
 * the result to asked_to_leave and later to draw_screen_front, and draws its own text between the
 * back and front layers.
 */
#include "ending/screen_frame.h"

#include "frontend/backdrop.h"
#include "shell/game.h"

namespace vaultmire::ending {

namespace {

using platform::Blend;

// The hit area is centred on this point: 256 + 512 / 2 = 512 and 506 + 48 / 2 = 530. Move both
// together.
constexpr int kExitX = 512, kExitY = 530;
// The button's hit area, with inclusive edges.
constexpr int kExitAreaX = 256, kExitAreaY = 506, kExitAreaW = 512, kExitAreaH = 48;

}  // namespace

bool over_exit_button(Game& game) {
  platform::Platform& p = game.platform;
  return shell::rects_overlap(p.mouse_x(), p.mouse_y(), 1, 1, kExitAreaX, kExitAreaY, kExitAreaW, kExitAreaH) == 1;
}

bool asked_to_leave(Game& game, bool over_exit) {
  // The mouse click is queried only when Escape was not hit and the pointer is over the button.
  return shell::key_hit(game, shell::kEscapeKey) == 1 || (over_exit && shell::mouse_hit(game, 1) == 1);
}

void draw_specks_background(Game& game) {
  platform::Platform& p = game.platform;
  frontend::draw_specks(game);
  // Without these resets, whatever is drawn next would take on the random alpha and angle of the
  // last speck.
  p.set_blend(Blend::Mask);
  p.set_alpha(1.0F);
  p.set_rotation(0);
}

void draw_screen_back(Game& game) {
  platform::Platform& p = game.platform;
  draw_specks_background(game);
  p.set_color(255, 255, 255);
  p.draw_image(game.assets.minimeny_png, 256, 192, 0);
}

void draw_screen_front(Game& game, bool over_exit) {
  platform::Platform& p = game.platform;
  p.draw_image(game.assets.exit_png, kExitX, kExitY, 0);
  if (over_exit) {
    p.set_blend(Blend::Alpha);
    p.draw_image(game.assets.splish_png, kExitX, kExitY, 0);
    p.set_blend(Blend::Mask);
  }
  frontend::draw_logo(game);
  frontend::draw_version(game);
}

}  // namespace vaultmire::ending
