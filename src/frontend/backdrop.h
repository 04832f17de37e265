// What the menu screens share: the flickering specks, the logo and the
// version text.
#pragma once

#include <string_view>

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

// The release's version comes from the build (the project's one version).
inline constexpr std::string_view kVersionText = "Version " VAULTMIRE_VERSION;

// 1000 specks of piste.png at random alpha, angle and place (y from 0 to
// `y_max`), then one step of the flicker counter: every fifth call the clear
// colour becomes a random grey 1..35, seen from the next frame on. Leaves
// alpha blending and the last speck's alpha and rotation in force.
void draw_specks(Game& game, int y_max = 768);

// The logo over its faint, ten times enlarged band; ends with masked
// blending, alpha 1 and scale 1.
void draw_logo(Game& game);

// The large panel of the screens that stand over the title (the how-to-play
// card, Settings): the specks, the menu box at one and a half times its size
// and the logo; ends as draw_logo does.
void draw_large_panel(Game& game);

// The headings' orange, as the text colour.
void set_heading_colour(Game& game);

// "Version 1.02" in the bottom-left corner, with masked blending.
void draw_version(Game& game);

// A line of text centred on the screen's middle, its top at `y`.
void draw_centred_text(Game& game, std::string_view text, int y);

}  // namespace vaultmire::frontend
