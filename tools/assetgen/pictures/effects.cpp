// Light and shadow effects: the muzzle blast, the torch window, the menu
// highlights, the purple room's glow and the specks of the menu background.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "common/draw.h"
#include "common/noise.h"
#include "common/rng.h"
#include "pictures/groups.h"
#include "pictures/surface.h"

namespace assetgen {

namespace {

// Own-alpha pictures are drawn straight into a float image.
Pixels blast(std::uint64_t seed) {
  const int w = 69;
  const int h = 74;
  const int ss = 3;
  Rng rng(seed);
  Image img = paint(w * ss, h * ss, [&](cairo_t* cr) {
    cairo_scale(cr, ss, ss);
    const double cx = 34.5;
    const double cy = 37;
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // Outer fiery star with uneven spikes.
    for (int layer = 0; layer < 3; ++layer) {
      const int spikes = 9 + layer * 2;
      const double outer = 30 - layer * 8;
      const double inner = 9 - layer * 2;
      cairo_new_path(cr);
      for (int k = 0; k < spikes * 2; ++k) {
        const double a = k * M_PI / spikes + layer * 0.3;
        const double jitter = rng.uniform(0.55, 1.0);
        const double r = (k % 2 == 0) ? outer * jitter : inner;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a) * 1.05;
        if (k == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, outer);
      if (layer == 0) add_stops(g, {{0, 1.0, 0.6, 0.2, 0.9}, {0.5, 0.9, 0.3, 0.05, 0.55}, {1, 0.6, 0.1, 0.0, 0.0}});
      else if (layer == 1) add_stops(g, {{0, 1.0, 0.85, 0.5, 0.9}, {1, 1.0, 0.5, 0.1, 0.0}});
      else add_stops(g, {{0, 1.0, 1.0, 0.9, 1.0}, {1, 1.0, 0.8, 0.4, 0.0}});
      fill_with(cr, g);
    }
    // Hot core.
    cairo_arc(cr, cx, cy, 10, 0, 2 * M_PI);
    fill_with(cr, radial(cx, cy, 0, cx, cy, 10, {{0, 1, 1, 0.95, 1}, {1, 1, 0.8, 0.4, 0}}));
    // Sparks.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 14; ++i) {
      const double a = rng.uniform(0, 2 * M_PI);
      const double r0 = rng.uniform(14, 24);
      const double r1 = r0 + rng.uniform(3, 8);
      cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
      cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
      cairo_set_line_width(cr, rng.uniform(0.6, 1.3));
      cairo_set_source_rgba(cr, 1, 0.8, 0.4, 0.85);
      cairo_stroke(cr);
    }
  });
  return finish_alpha(downsample(img, ss));
}

// The torch window: black with alpha 217 at the border, clear in a central disc.
Pixels torch() {
  const int n = 124;
  Pixels px(n, n, 4);
  const float c = 62.0F;
  const float clear = 44.0F;  // fully clear inside this radius
  const float solid = 61.0F;  // fully 217 from here outward
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = static_cast<float>(x) + 0.5F - c;
      const float dy = static_cast<float>(y) + 0.5F - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      float t = std::clamp((d - clear) / (solid - clear), 0.0F, 1.0F);
      t = t * t * (3 - 2 * t);
      std::uint8_t* p = px.at(x, y);
      p[0] = p[1] = p[2] = 0;
      p[3] = static_cast<std::uint8_t>(std::lround(217.0F * t));
    }
  }
  return px;
}

// A soft smear of light behind a hovered menu item or launcher button.
Pixels highlight(std::uint64_t seed, Rgb colour, float strength) {
  const int w = 280;
  const int h = 48;
  const std::vector<float> streak = noise_field(seed, w, h, 28, 3, 3);
  const std::vector<float> blot = noise_field(seed + 1, w, h, 6, 2, 3);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5F - w / 2.0F) / (w / 2.0F);
      const float v = (static_cast<float>(y) + 0.5F - h / 2.0F) / (h / 2.0F);
      const float d = std::sqrt(u * u * 1.0F + v * v * 1.0F);
      float a = std::clamp(1.0F - d, 0.0F, 1.0F);
      a = a * a * (3 - 2 * a);
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      a *= 0.55F + 0.45F * streak[i] + 0.3F * (blot[i] - 0.5F);
      a = std::clamp(a * strength, 0.0F, 1.0F);
      float* p = img.at(x, y);
      p[0] = colour.r * a;
      p[1] = colour.g * a;
      p[2] = colour.b * a;
      p[3] = a;
    }
  }
  return finish_alpha(img);
}

// The purple room's glow, drawn added and ten times larger over a painting.
Pixels glow() {
  const int w = 17;
  const int h = 22;
  const int ss = 4;
  Image img = paint(w * ss, h * ss, [&](cairo_t* cr) {
    cairo_scale(cr, ss, ss);
    ellipse(cr, 8.5, 11, 8.5, 11);
    fill_with(cr, radial(8.5, 11, 0, 8.5, 11, 11, {{0, 0.85, 0.6, 1.0}, {0.5, 0.5, 0.25, 0.7}, {1, 0.08, 0.04, 0.12}}));
  });
  return finish_keyed(downsample(img, ss), Key::White, {0.05F, 0.03F, 0.08F});
}

// One speck of the menu background's flickering static.
Pixels speck() {
  Pixels px(4, 4, 3);
  const int v[4][4] = {{0, 90, 70, 0}, {100, 220, 190, 60}, {80, 200, 230, 90}, {0, 60, 100, 0}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = px.at(x, y);
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v[y][x]);
    }
  }
  return px;
}

}  // namespace

bool draw_effects(PictureWriter& out) {
  bool ok = true;
  ok = out.save("blast.png", blast(4001)) && ok;
  ok = out.save("x-flash.png", torch()) && ok;
  ok = out.save("splish.png", highlight(4003, {0.85F, 0.15F, 0.08F}, 0.75F)) && ok;
  ok = out.save("sm_splish.png", highlight(4004, {0.9F, 0.8F, 0.6F}, 0.5F)) && ok;
  ok = out.save("blight.png", glow()) && ok;
  ok = out.save("piste.png", speck()) && ok;
  return ok;
}

}  // namespace assetgen
