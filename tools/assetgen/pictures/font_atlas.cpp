// font.png: the game's built-in text font, one 8 x 16 cell per Latin-1 code.
#include <cairo.h>

#include <string>

#include "common/font.h"
#include "common/image.h"
#include "pictures/groups.h"

namespace assetgen {

namespace {

// Renders single characters with cairo into a 16 by 16 grid of cells and saves the sheet with the
// glyph shapes held in alpha alone. The main loop skips codes that drawn() rejects, passes the
// rest through utf8() because cairo takes UTF-8 text, and the finished surface is then converted
// to pixels.
constexpr int kCellW = 8;
constexpr int kCellH = 16;
constexpr double kPixelSize = 13.0;
constexpr double kBaseline = 13.0;  // from the top of the cell; accents above capitals and descenders both fit

std::string utf8(int code) {
  std::string s;
  if (code < 0x80) {
    s += static_cast<char>(code);
  } else {
    // Two bytes are enough for codes below 0x800: 233 (0xE9) becomes 0xC3 0xA9.
    s += static_cast<char>(0xC0 | (code >> 6));
    s += static_cast<char>(0x80 | (code & 0x3F));
  }
  return s;
}

// Control codes, 127 and 128 to 159 are left out; their cells stay fully transparent, so the other
// codes keep their places.
bool drawn(int code) { return (code >= 32 && code <= 126) || (code >= 160 && code <= 255); }

}  // namespace

bool draw_font_atlas(PictureWriter& out) {
  Font font("DejaVuSansMono.ttf");
  if (!loaded(font)) return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16 * kCellW, 16 * kCellH);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_face(cr, font.face());
  cairo_set_font_size(cr, kPixelSize);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (int code = 0; code < 256; ++code) {
    if (!drawn(code)) continue;
    // Code 65 lands in column 1, row 4, so its cell starts at (8, 64).
    const int cx = code % 16 * kCellW;
    const int cy = code / 16 * kCellH;
    const std::string text = utf8(code);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Clips only ever shrink, so without this save and the restore below the second cell would
    // have nothing left to draw in.
    cairo_save(cr);
    cairo_rectangle(cr, cx, cy, kCellW, kCellH);
    cairo_clip(cr);
    // Centre the advance in the cell on whole pixels so stems stay sharp.
    const double pad = static_cast<double>(static_cast<int>((kCellW - ext.x_advance) / 2.0 + 0.5));
    // A glyph wider than the cell starts at the left edge and loses its excess on the right.
    cairo_move_to(cr, cx + (pad > 0 ? pad : 0), cy + kBaseline);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  Image img = image_from_surface(surface);
  cairo_surface_destroy(surface);
  Pixels px(img.w, img.h, 4);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      std::uint8_t* o = px.at(x, y);
      // Colour is white even where alpha is 0, so smoothed edges carry no dark fringe.
      o[0] = o[1] = o[2] = 255;
      o[3] = to_byte(img.at(x, y)[3]);
    }
  }
  return out.save("font.png", px);
}

}  // namespace assetgen
