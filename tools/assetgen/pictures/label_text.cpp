/*
 * Turns a string into a worn, bevelled picture of lettering. Everything is worked out at three
 * times the output size: Cairo rasterises letters and drips into one coverage mask and the same
 * shapes plus a stroke into a second, noise eats into both, and a per-pixel pass shades the fill
 * over the outline before the result is scaled down. Tilt, jitter and drips come from one random
 * generator and the noise fields from the same seed, so the order of the draws is part of how a
 * picture looks. The short functions at the end supply ready-made settings.
 */
#include "pictures/label_text.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/noise.h"
#include "common/rng.h"

namespace assetgen {

namespace {

constexpr int kSS = 3;

// Single-channel coverage of whatever was filled on an A8-like ARGB surface.
std::vector<float> coverage(cairo_surface_t* s) {
  Image img = image_from_surface(s);
  std::vector<float> f(static_cast<std::size_t>(img.w) * img.h);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = img.p[i * 4 + 3];
  return f;
}

struct Placed {
  cairo_glyph_t glyph;
  double cx, cy;  // ink centre
  double tilt;    // radians
  double dy;      // vertical jitter
};

}  // namespace

Image draw_label(const Font& font, int w, int h, const std::string& text, const LabelStyle& st,
                 std::uint64_t seed) {
  const int W = w * kSS;
  const int H = h * kSS;
  Rng rng(seed);

  // Measure at a reference size, then scale the text to fit its box.
  cairo_surface_t* fill_s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(fill_s);
  cairo_set_font_face(cr, font.face());
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);

  const double ref = 100.0;
  cairo_set_font_size(cr, ref);
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "H", &cap);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  const double want_cap = st.height * H;
  // y_bearing is negative for ink above the baseline, hence the minus. A 30 pixel box with height
  // 0.72 gives H = 90 and a wanted cap height of 64.8; if "H" measured 72 at the reference size,
  // size would be 90.
  double size = ref * want_cap / -cap.y_bearing;
  // Room for the outline on both sides plus one output pixel each: 2 * 1.4 * 3 + 6 = 14.4 with the
  // default outline.
  const double border = 2.0 * st.outline_px * kSS + 2.0 * kSS;
  const double avail = W - 2.0 * st.margin_px * kSS - border;
  // Both limits can only shrink the text, so a long string gets smaller capitals than st.height
  // asks for.
  if (ext.width * size / ref > avail) size = ref * avail / ext.width;
  // Descenders must fit as well as the capitals.
  if (ext.height * size / ref > H - border) size = ref * (H - border) / ext.height;
  cairo_set_font_size(cr, size);
  cairo_text_extents(cr, text.c_str(), &ext);

  // Centre the ink of the whole text.
  const double ox = (W - ext.width) / 2.0 - ext.x_bearing;
  const double oy = (H - ext.height) / 2.0 - ext.y_bearing + st.baseline * H;
  const double ink_top = oy + ext.y_bearing;
  const double ink_h = ext.height;

  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  // The scaled font is borrowed from cr and must not be destroyed here; the glyph array is
  // allocated by Cairo and freed after the loop.
  cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
  cairo_scaled_font_text_to_glyphs(sf, ox, oy, text.c_str(), -1, &glyphs, &count, nullptr, nullptr, nullptr);
  std::vector<Placed> placed;
  for (int i = 0; i < count; ++i) {
    cairo_text_extents_t ge;
    cairo_glyph_extents(cr, &glyphs[i], 1, &ge);
    Placed p{};
    p.glyph = glyphs[i];
    p.cx = glyphs[i].x + ge.x_bearing + ge.width / 2;
    p.cy = glyphs[i].y + ge.y_bearing + ge.height / 2;
    // Both draws happen for each glyph even when a setting is zero, so changing tilt_deg leaves
    // the jitter values alone.
    const double t = rng.uniform(-1.0, 1.0);
    p.tilt = t * st.tilt_deg * M_PI / 180.0;
    const double j = rng.uniform(-1.0, 1.0);
    p.dy = j * st.jitter * H;
    placed.push_back(p);
  }
  cairo_glyph_free(glyphs);

  auto glyph_paths = [&](cairo_t* c) {
    for (const Placed& p : placed) {
      // Each letter turns about its own ink centre. The path is not part of Cairo's saved state,
      // so it survives the restore and the letters gather into one path.
      cairo_save(c);
      cairo_translate(c, p.cx, p.cy + p.dy);
      cairo_rotate(c, p.tilt);
      cairo_translate(c, -p.cx, -p.cy);
      cairo_glyph_path(c, &p.glyph, 1);
      cairo_restore(c);
    }
  };

  // The letters alone first, to find where drips can hang from.
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  glyph_paths(cr);
  cairo_fill(cr);
  const std::vector<float> letters = coverage(fill_s);

  // Drips: short runs hanging from the lowest ink of some letters.
  struct Drip {
    double x, y, len, r;
  };
  std::vector<Drip> drips;
  for (const Placed& p : placed) {
    // All four values are drawn before any test, so a skipped letter uses up as many as a dripping
    // one and later letters keep their drips.
    const double roll = rng.uniform();
    const double xo = rng.uniform(-0.3, 0.3);
    const double len = rng.uniform(0.25, 1.0);
    const double rr = rng.uniform(0.7, 1.2);
    if (roll >= st.drips) continue;
    cairo_text_extents_t ge;
    cairo_glyph_extents(cr, &p.glyph, 1, &ge);
    // Only letters drip: no runs from dots, commas or gaps.
    if (ge.width < 0.25 * size || ge.height < 0.4 * size) continue;
    const int col = static_cast<int>(p.cx + xo * ge.width);
    if (col < 0 || col >= W) continue;
    int bottom = -1;
    // The search covers the glyph's own ink box, shifted by its jitter and widened by four output
    // pixels because tilting moves the ink.
    const int y_lo = std::max(0, static_cast<int>(p.glyph.y + ge.y_bearing + p.dy - 4 * kSS));
    const int y_hi = std::min(H - 1, static_cast<int>(p.glyph.y + ge.y_bearing + ge.height + p.dy + 4 * kSS));
    for (int y = y_hi; y >= y_lo; --y) {
      if (letters[static_cast<std::size_t>(y) * W + col] > 0.6F) {
        bottom = y;
        break;
      }
    }
    // Only from the lower half of the letter, so runs start at its foot.
    if (bottom < 0 || bottom < p.cy + p.dy) continue;
    Drip d{};
    d.x = col + 0.5;
    d.r = rr * 0.035 * size;
    // Starting one radius above the lowest ink hides the flat top of the run inside the letter.
    d.y = bottom - d.r;
    const double room = H - 1.5 * kSS - d.y;
    // Leaves space for the bead below the run and 1.5 output pixels under that.
    d.len = std::min(len * st.drip_len * H, room - d.r);
    if (d.len < d.r * 2.5) continue;
    drips.push_back(d);
  }
  auto drip_paths = [&](cairo_t* c) {
    for (const Drip& d : drips) {
      // A run that narrows from the letter down to a round bead.
      cairo_move_to(c, d.x - d.r, d.y);
      cairo_curve_to(c, d.x - d.r * 0.5, d.y + d.len * 0.5, d.x - d.r * 0.55, d.y + d.len * 0.8, d.x - d.r * 0.9,
                     d.y + d.len);
      // With y pointing down, going from pi back to 0 passes through the bottom, so the bead
      // bulges downward.
      cairo_arc_negative(c, d.x, d.y + d.len, d.r * 0.9, M_PI, 0);
      cairo_curve_to(c, d.x + d.r * 0.55, d.y + d.len * 0.8, d.x + d.r * 0.5, d.y + d.len * 0.5, d.x + d.r, d.y);
      cairo_close_path(c);
    }
  };
  drip_paths(cr);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::vector<float> fill = coverage(fill_s);
  cairo_surface_destroy(fill_s);

  cairo_surface_t* line_s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* lc = cairo_create(line_s);
  cairo_set_font_face(lc, font.face());
  cairo_set_font_size(lc, size);
  cairo_set_source_rgba(lc, 1, 1, 1, 1);
  glyph_paths(lc);
  drip_paths(lc);
  cairo_fill_preserve(lc);
  // A stroke is centred on its path, so twice the width puts outline_px outside the letter; the
  // inner half lies under the fill.
  cairo_set_line_width(lc, 2.0 * st.outline_px * kSS);
  cairo_set_line_join(lc, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(lc);
  cairo_destroy(lc);
  std::vector<float> line = coverage(line_s);
  cairo_surface_destroy(line_s);

  // Erosion: chip the edges where a noise field is high, more near the edge.
  const std::vector<float> near = blur_field(fill, W, H, 1.6F * kSS);
  const std::vector<float> chips = noise_field(seed ^ 0x9E37U, W, H, std::max(4, w / 3), std::max(2, h / 3), 3);
  const std::vector<float> grain = noise_field(seed ^ 0x51EDU, W, H, std::max(8, w), std::max(4, h), 2);
  const std::vector<float> mottle = noise_field(seed ^ 0x7A3BU, W, H, std::max(3, w / 12), std::max(2, h / 10), 4);
  const std::vector<float> streak = noise_field(seed ^ 0x3C11U, W, H, std::max(8, w / 2), 2, 3);
  for (std::size_t i = 0; i < fill.size(); ++i) {
    const float edge = 1.0F - std::clamp((near[i] - 0.35F) / 0.55F, 0.0F, 1.0F);  // 1 at the edge
    // Erosion lowers the threshold the noise must pass: 1.0 at 0, 0.79 at 0.5 and 0.685 at 0.75.
    const float bite = (chips[i] * 0.7F + grain[i] * 0.3F) - (1.0F - 0.42F * st.erosion);
    if (bite > 0 && edge > 0) {
      const float cut = std::clamp(bite * 9.0F * edge, 0.0F, 1.0F);
      fill[i] *= 1.0F - cut;
      // The outline loses a little less than the fill, so a chip shows dark outline colour before
      // it turns transparent.
      line[i] *= 1.0F - cut * 0.85F;
    }
  }
  line = std::vector<float>(line);
  for (std::size_t i = 0; i < fill.size(); ++i) line[i] = std::max(line[i], fill[i]);

  // Bevel from the blurred fill, lit from above.
  const std::vector<float> soft = blur_field(fill, W, H, 1.2F * kSS);
  Image big(W, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * W + x;
      const float up = soft[static_cast<std::size_t>(std::max(0, y - kSS)) * W + x];
      const float dn = soft[static_cast<std::size_t>(std::min(H - 1, y + kSS)) * W + x];
      const float lf = soft[static_cast<std::size_t>(y) * W + std::max(0, x - kSS)];
      const float rt = soft[static_cast<std::size_t>(y) * W + std::min(W - 1, x + kSS)];
      const float light = (dn - up) * 0.8F + (rt - lf) * 0.3F;  // positive on top-left facing edges
      // Runs from 0 at the top of the ink to 1 at its bottom; drips hanging lower are clamped to
      // the bottom colour.
      const float t = std::clamp(static_cast<float>((y - ink_top) / ink_h), 0.0F, 1.0F);
      Rgb c{st.top.r + (st.bottom.r - st.top.r) * t, st.top.g + (st.bottom.g - st.top.g) * t,
            st.top.b + (st.bottom.b - st.top.b) * t};
      float k = 1.0F + st.texture * (mottle[i] - 0.5F) * 1.6F + st.texture * (grain[i] - 0.5F) * 0.5F;
      k *= 1.0F - 0.55F * std::clamp(st.emboss * -light * 1.5F, 0.0F, 1.0F);
      const float hi = std::clamp(st.emboss * light * 1.2F, 0.0F, 1.0F);
      Rgb f{c.r * k, c.g * k, c.b * k};
      if (st.rust > 0) {
        // Rust runs down from the top, dark pits here and there.
        const float r = std::clamp((streak[i] - 0.45F) * 3.0F, 0.0F, 1.0F) * st.rust;
        const Rgb rc{0.42F * k, 0.16F * k, 0.06F * k};
        f = {f.r + (rc.r - f.r) * r, f.g + (rc.g - f.g) * r, f.b + (rc.b - f.b) * r};
        const float pit = std::clamp((grain[i] - 0.78F) * 5.0F, 0.0F, 1.0F) * st.rust;
        f = {f.r * (1 - 0.7F * pit), f.g * (1 - 0.7F * pit), f.b * (1 - 0.7F * pit)};
      }
      // Applied after the rust so that the lit edges stay visible on it. Red moves furthest toward
      // white, which keeps the highlight warm.
      f = {f.r + (1.0F - f.r) * hi * 0.6F, f.g + (1.0F - f.g) * hi * 0.55F, f.b + (1.0F - f.b) * hi * 0.5F};
      const float a_fill = fill[i];
      const float a_line = line[i];
      float* o = big.at(x, y);
      // Outline underneath, fill over it.
      const float lo = a_line * (1 - a_fill);
      // Colours are stored multiplied by their coverage. With a fill of 0.5 over a full outline,
      // lo is 0.5 and alpha comes to 1.
      o[0] = f.r * a_fill + st.outline.r * lo;
      o[1] = f.g * a_fill + st.outline.g * lo;
      o[2] = f.b * a_fill + st.outline.b * lo;
      o[3] = a_fill + lo;
    }
  }
  return downsample(big, kSS);
}

}  // namespace assetgen

namespace assetgen {

LabelStyle menu_style() { return LabelStyle{}; }

LabelStyle bone_style() {
  // Fields left out keep the defaults of LabelStyle; those given must follow its declaration
  // order.
  return {.top = {0.86F, 0.82F, 0.70F}, .bottom = {0.52F, 0.46F, 0.36F}, .outline = {0.07F, 0.05F, 0.04F},
          .drips = 0.3F, .drip_len = 0.3F};
}

LabelStyle logo_style() {
  return {.top = {0.72F, 0.66F, 0.6F}, .bottom = {0.34F, 0.26F, 0.22F}, .outline = {0.06F, 0.03F, 0.02F},
          .outline_px = 2.0F, .erosion = 0.75F, .drips = 0.55F, .drip_len = 0.3F, .tilt_deg = 2.0F, .jitter = 0.03F,
          .height = 0.66F, .texture = 0.5F, .rust = 0.9F, .emboss = 1.0F};
}

}  // namespace assetgen
