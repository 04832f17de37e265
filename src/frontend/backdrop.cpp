/*
 * Draws the parts that menu screens share, passing draw settings from one call to the next.
 * draw_large_panel stacks the specks, the box and the logo, and resets rotation, blending and
 * alpha after the specks, which leave their last values set. The text helpers set no font or
 * position state, so colour, alpha and scale are the caller's to prepare.
 */
#include "frontend/backdrop.h"

#include "shell/colours.h"
#include "shell/game.h"

namespace vaultmire::frontend {

using platform::Blend;

void draw_specks(Game& game, int y_max) {
  platform::Platform& p = game.platform;
  p.set_rotation(0);
  p.set_blend(Blend::Alpha);
  for (int i = 0; i < 1000; ++i) {
    // The random numbers are drawn in this order so that a seed gives the same field.
    p.set_alpha(static_cast<float>(p.rand(1, 100)) / 100.0F);
    p.set_rotation(static_cast<float>(p.rand(1, 360)));
    const int y = p.rand(0, y_max);
    const int x = p.rand(0, 1024);
    p.draw_image(game.assets.piste_png, static_cast<float>(x), static_cast<float>(y), 0);
  }
  game.front.flicker += 1;
  // The counter runs 0 to 4, and the fifth call takes one more random number after the four of
  // each speck, so it too is part of the sequence a seed gives.
  if (game.front.flicker >= 5) {
    game.front.flicker = 0;
    const int grey = p.rand(1, 35);
    p.set_clear_color(grey, grey, grey);
  }
}

// Rotation is not set here: after draw_specks the caller must reset it, or the logo takes the last
// speck's angle.
void draw_logo(Game& game) {
  platform::Platform& p = game.platform;
  p.set_blend(Blend::Alpha);
  p.set_alpha(0.33F);
  p.set_scale(10, 10);
  p.draw_image(game.assets.titleback_png, 512, 80, 0);
  p.set_scale(1, 1);
  p.set_alpha(1.0F);
  p.set_blend(Blend::Mask);
  p.draw_image(game.assets.title_png, 512, 80, 0);
}

void draw_large_panel(Game& game) {
  constexpr float kBoxScale = 1.5F;  // the menu box, half as large again, under the logo
  constexpr int kBoxX = 128, kBoxY = 168;
  platform::Platform& p = game.platform;
  draw_specks(game);
  p.set_rotation(0);
  p.set_blend(Blend::Mask);
  p.set_alpha(1.0F);
  p.set_scale(kBoxScale, kBoxScale);
  p.draw_image(game.assets.minimeny_png, kBoxX, kBoxY, 0);
  p.set_scale(1, 1);
  draw_logo(game);
}

void set_heading_colour(Game& game) {
  const auto& orange = game.colour_table[7][shell::kBright];
  game.platform.set_color(orange[0], orange[1], orange[2]);
}

void draw_centred_text(Game& game, std::string_view text, int y) {
  platform::Platform& p = game.platform;
  // A text 200 pixels wide starts at 412; one wider than 1024 starts left of the screen.
  p.draw_text(text, static_cast<float>(512 - p.text_width(text) / 2), static_cast<float>(y));
}

void draw_version(Game& game) {
  game.platform.set_blend(Blend::Mask);
  game.platform.draw_text(kVersionText, 0, 754);
}

}  // namespace vaultmire::frontend
