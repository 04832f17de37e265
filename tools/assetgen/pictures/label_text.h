// The game's label typeface: glyph outlines of the committed serif font,
// wobbled and tilted per letter, eroded at the edges, with drips under the
// letters, a gradient fill and a dark outline.
#pragma once

#include <cstdint>
#include <string>

#include "common/font.h"
#include "common/image.h"

namespace assetgen {

struct LabelStyle {
  Rgb top{0.78F, 0.12F, 0.08F};     // fill colour at the top of the letters
  Rgb bottom{0.36F, 0.03F, 0.02F};  // and at the baseline
  Rgb outline{0.09F, 0.02F, 0.02F};
  float outline_px = 1.4F;   // outline width in output pixels
  float erosion = 0.5F;      // 0 = clean edges, 1 = heavily chipped
  float drips = 0.5F;        // chance per letter of a drip
  float drip_len = 0.45F;    // longest drip as a fraction of the text height
  float tilt_deg = 3.0F;     // largest tilt of a letter
  float jitter = 0.04F;      // largest vertical offset of a letter, fraction of the height
  float height = 0.72F;      // cap height of the text as a fraction of the box height
  float margin_px = 4.0F;    // free border left and right
  float texture = 0.35F;     // strength of the mottled fill texture
  float rust = 0.0F;         // streaks of rust and pitting over the fill (logo)
  float emboss = 0.6F;       // strength of the top-lit bevel
  float baseline = 0.0F;     // extra downward shift of the text, fraction of the box height
};

// Draws `text` centred in a w x h picture (transparent elsewhere), 3x
// supersampled and downsampled; alpha is the coverage.
Image draw_label(const Font& font, int w, int h, const std::string& text, const LabelStyle& style,
                 std::uint64_t seed);

}  // namespace assetgen

namespace assetgen {

// Styles shared by the pictures that carry lettering.
LabelStyle menu_style();      // blood-red menu lettering
LabelStyle bone_style();      // pale bone lettering of the launcher
LabelStyle logo_style();      // rusted steel of the game's name

}  // namespace assetgen
