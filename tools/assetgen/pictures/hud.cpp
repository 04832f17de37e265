// Bars, panels, gauges, selection frames, minimap pieces and crosshairs.
// Pictures the game tints are drawn light grey so the tint shows.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "common/draw.h"
#include "common/noise.h"
#include "pictures/groups.h"
#include "pictures/surface.h"

namespace assetgen {

namespace {

void base(Surface& s, std::uint64_t seed, float grey) {
  s.colour([grey](cairo_t* cr) { paint_rgb(cr, grey, grey * 0.98, grey * 0.95); });
  s.mottle(seed, 0.2F, 8, 6);
  s.mottle(seed + 1, 0.08F, 40, 30);
}

void rivets(Surface& s, float x0, float y0, float x1, float y1, float step) {
  const float len = std::hypot(x1 - x0, y1 - y0);
  const int n = std::max(1, static_cast<int>(len / step));
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    s.dome(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.6F, 0.45F);
  }
}

LightSetup dim_light() { return {.ambient = 0.3F, .diffuse = 0.8F}; }

// The small light marks the game tints: lit from the front, casting no shadow.
LightSetup marker_light() { return {.ambient = 0.6F, .shadow_len = 0}; }

// Colour as drawn, no shading at all.
LightSetup unlit() { return {.ambient = 1.0F, .diffuse = 0.0F, .specular = 0.0F}; }

// A recessed face window with a bevelled frame around it.
void face_socket(Surface& s, float x, float y, float w, float h) {
  s.relief([=](cairo_t* cr) { rounded_rect(cr, x - 8, y - 8, w + 16, h + 16, 5); }, 1.6F, 2.5F);
  s.relief([=](cairo_t* cr) { rect(cr, x - 1, y - 1, w + 2, h + 2); }, 1.6F, 1.0F, Raise::Sub);
  s.colour([=](cairo_t* cr) {
    rect(cr, x, y, w, h);
    fill_rgb(cr, 0.05, 0.05, 0.05);
  });
  for (float cx : {x - 4, x + w + 4}) {
    for (float cy : {y - 4, y + h + 4}) s.dome(cx, cy, 1.8F, 0.5F);
  }
}

// The dark inset behind a panel's texts and gauges.
void text_inset(Surface& s, float x, float y, float w, float h) {
  s.relief([=](cairo_t* cr) { rounded_rect(cr, x, y, w, h, 4); }, 0.6F, 1.5F, Raise::Sub);
  s.colour([=](cairo_t* cr) {
    rounded_rect(cr, x, y, w, h, 4);
    fill_rgba(cr, 0.04, 0.04, 0.045, 0.85);
  });
}

Pixels lowbar(std::uint64_t seed) {
  Surface s(1024, 446);
  base(s, seed, 0.28F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 1024, 446); }, 0.6F, 0);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 1024, 10); }, 1.3F, 1.5F);
  s.colour([](cairo_t* cr) { hazard_stripes(cr, 0, 10, 1024, 6, 10, 0.7, kPanelStripes); });
  s.relief([](cairo_t* cr) { rect(cr, 509, 16, 6, 430); }, 1.3F, 1.5F);
  // Panel origins inside the picture: the game draws faces and texts there.
  const float ox[2] = {100, 600};
  const float oy[2] = {78, 278};
  for (float x : ox) {
    for (float y : oy) {
      s.relief([=](cairo_t* cr) { rounded_rect(cr, x - 30, y - 28, 390, 184, 8); }, 0.95F, 3.0F);
      face_socket(s, x, y, 128, 128);
      text_inset(s, x + 142, y - 6, 200, 142);
      rivets(s, x - 22, y - 20, x + 352, y - 20, 25);
      rivets(s, x - 22, y + 148, x + 352, y + 148, 25);
    }
  }
  for (int i = 0; i < 14; ++i) s.rust_run(40 + i * 73.0F, 6, 25, 2, 0.35F);
  s.streaks(seed + 3, 0.35F);
  s.stains(seed + 4, 14, 0.45F);
  s.edge_wear(0.3F);
  s.roughen(seed + 5, 0.06F, 200, 90);
  return finish_opaque(s.render(dim_light()), Key::White);
}

Pixels lowbar2(std::uint64_t seed) {
  Surface s(1024, 200);
  base(s, seed, 0.28F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 1024, 200); }, 0.6F, 0);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 1024, 8); }, 1.3F, 1.5F);
  s.relief([](cairo_t* cr) { rect(cr, 509, 8, 6, 192); }, 1.3F, 1.5F);
  const float ox[2] = {105, 605};
  const float oy[2] = {18, 108};
  for (float x : ox) {
    for (float y : oy) {
      // The face frame starts at the panel origin, 128 x 72; the face is
      // drawn in it at half size, 64 x 64 at (x + 32, y + 4).
      s.relief([=](cairo_t* cr) { rounded_rect(cr, x - 26, y - 7, 366, 86, 6); }, 0.95F, 2.5F);
      s.relief([=](cairo_t* cr) { rounded_rect(cr, x, y, 128, 72, 5); }, 1.6F, 2.0F);
      for (float cx : {x + 8, x + 120}) {
        for (float cy : {y + 8, y + 64}) s.dome(cx, cy, 1.8F, 0.5F);
      }
      s.relief([=](cairo_t* cr) { rect(cr, x + 31, y + 3, 66, 66); }, 1.6F, 0.8F, Raise::Sub);
      s.colour([=](cairo_t* cr) {
        rect(cr, x + 32, y + 4, 64, 64);
        fill_rgb(cr, 0.05, 0.05, 0.05);
      });
      text_inset(s, x + 143, y - 3, 196, 78);
    }
  }
  s.streaks(seed + 3, 0.35F);
  s.stains(seed + 4, 8, 0.45F);
  s.edge_wear(0.3F);
  s.roughen(seed + 5, 0.06F, 200, 40);
  return finish_opaque(s.render(dim_light()), Key::White);
}

Pixels topbar(std::uint64_t seed) {
  Surface s(1024, 38);
  base(s, seed, 0.3F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 1024, 38); }, 0.8F, 0);
  s.relief([](cairo_t* cr) { rect(cr, 0, 31, 1024, 7); }, 1.4F, 1.2F);
  s.colour([](cairo_t* cr) { hazard_stripes(cr, 0, 32, 1024, 5, 8, 0.6, kPanelStripes); });
  s.relief([](cairo_t* cr) { rect(cr, 0, 3, 1024, 2); }, 0.3F, 0.5F, Raise::Sub);
  // Socket for the facing indicator at the middle.
  s.relief([](cairo_t* cr) { cairo_arc(cr, 512, 20, 19, 0, 2 * M_PI); }, 1.7F, 2.5F);
  s.relief([](cairo_t* cr) { cairo_arc(cr, 512, 20, 15, 0, 2 * M_PI); }, 1.0F, 1.0F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    cairo_arc(cr, 512, 20, 15, 0, 2 * M_PI);
    fill_rgb(cr, 0.04, 0.04, 0.04);
  });
  rivets(s, 10, 17, 480, 17, 30);
  rivets(s, 544, 17, 1014, 17, 30);
  s.streaks(seed + 3, 0.3F);
  s.stains(seed + 4, 10, 0.4F);
  s.edge_wear(0.3F);
  return finish_opaque(s.render(dim_light()), Key::White);
}

Pixels gauge() {
  // Light grey so the red-to-green tint shows; segments and a glassy top.
  Surface s(124, 12);
  s.colour([](cairo_t* cr) {
    paint_with(cr, linear(0, 0, 0, 12, {{0, 0.95, 0.95, 0.95}, {0.45, 0.82, 0.82, 0.82}, {1, 0.55, 0.55, 0.55}}));
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    for (int i = 1; i < 12; ++i) {
      rect(cr, i * 10.33 - 0.5, 0, 1, 12);
      cairo_fill(cr);
    }
    rect(cr, 0, 1.5, 124, 1.2);
    fill_rgba(cr, 1, 1, 1, 0.6);
  });
  return finish_opaque(s.render(unlit()), Key::White);
}

Pixels gaugeslot(std::uint64_t seed) {
  Surface s(132, 16);
  base(s, seed, 0.35F);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 0, 0, 132, 16, 3); }, 1.0F, 1.5F);
  s.relief([](cairo_t* cr) { rect(cr, 3, 1.5, 126, 13); }, 0.8F, 0.8F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    rect(cr, 3.5, 2, 125, 12);
    fill_rgb(cr, 0.05, 0.05, 0.05);
  });
  return keyed_surface(s, [](cairo_t* cr) { rounded_rect(cr, 0, 0, 132, 16, 3); }, Key::White, dim_light());
}

// Corner brackets and thin edges of a selection frame, light grey for the tint.
Pixels selection_frame(int w, int h, float arm, float thick) {
  Surface s(w, h);
  base(s, 77, 0.82F);
  const Draw shape = [=](cairo_t* cr) {
    const double W = w;
    const double H = h;
    const double a = arm;
    const double t = thick;
    // Four L-shaped corners.
    for (int cx = 0; cx < 2; ++cx) {
      for (int cy = 0; cy < 2; ++cy) {
        const double x = cx == 0 ? 0 : W - a;
        const double y = cy == 0 ? 0 : H - t;
        rect(cr, x, y, a, t);
        const double x2 = cx == 0 ? 0 : W - t;
        const double y2 = cy == 0 ? 0 : H - a;
        rect(cr, x2, y2, t, a);
      }
    }
    // Thin edges joining them.
    rect(cr, a, 1, W - 2 * a, 1.6);
    rect(cr, a, H - 2.6, W - 2 * a, 1.6);
    rect(cr, 1, a, 1.6, H - 2 * a);
    rect(cr, W - 2.6, a, 1.6, H - 2 * a);
  };
  s.relief(shape, 1.0F, 1.0F);
  return keyed_surface(s, shape, Key::White, {.ambient = 0.55F, .diffuse = 0.6F, .shadow_len = 0});
}

Pixels charback(std::uint64_t seed) {
  Surface s(362, 89);
  base(s, seed, 0.26F);
  const Draw shape = [](cairo_t* cr) { rounded_rect(cr, 0, 0, 362, 89, 7); };
  s.relief(shape, 1.0F, 2.5F);
  text_inset(s, 172, 6, 184, 77);
  s.streaks(seed + 2, 0.3F);
  return keyed_surface(s, shape, Key::White, dim_light());
}

Pixels spot() {
  // A small light pin marking a crew member in the room.
  Surface s(15, 16);
  base(s, 5, 0.85F);
  const Draw shape = [](cairo_t* cr) {
    cairo_move_to(cr, 7.5, 15.5);
    cairo_curve_to(cr, 2, 9, 0.8, 7, 0.8, 5.5);
    cairo_arc(cr, 7.5, 5.8, 6.7, M_PI, 2 * M_PI);
    cairo_curve_to(cr, 14.2, 7, 13, 9, 7.5, 15.5);
    cairo_close_path(cr);
  };
  s.relief(shape, 1.0F, 2.5F);
  s.colour([](cairo_t* cr) {
    cairo_arc(cr, 7.5, 5.8, 2.3, 0, 2 * M_PI);
    fill_rgb(cr, 0.25, 0.25, 0.25);
  });
  return keyed_surface(s, shape, Key::White, marker_light());
}

Pixels faceborder(int w, int h, float frame, std::uint64_t seed) {
  Surface s(w, h);
  base(s, seed, 0.42F);
  const double f = frame;
  const Draw shape = [=](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rect(cr, 0, 0, w, h);
    rounded_rect(cr, f, f, w - 2 * f, h - 2 * f, f * 0.8);
  };
  s.relief(shape, 1.2F, 2.0F);
  const float half = static_cast<float>(f) * 0.5F;
  for (float c : {half, static_cast<float>(w) - half}) {
    for (float d : {half, static_cast<float>(h) - half}) s.dome(c, d, 1.8F, 0.5F);
  }
  s.streaks(seed + 2, 0.3F);
  s.edge_wear(0.4F);
  return keyed_surface(s, shape, Key::White);
}

// Distance from (x, y) to the border of a w x h rounded rectangle of corner
// radius r, measured inward.
float inset_of(float x, float y, float w, float h, float r) {
  const float cx = std::clamp(x, r, w - r);
  const float cy = std::clamp(y, r, h - r);
  const float in_corner = std::hypot(x - cx, y - cy);
  if (in_corner > 0) return r - in_corner;
  return std::min({x, y, w - x, h - y});
}

Pixels shader(std::uint64_t seed) {
  // Two uses: pulsed over a crew face in danger, tinted by the room light,
  // and stretched over the whole screen as the pale veil of the end screens.
  // A near-white glowing frame round a mid-grey centre: the pulse lights a
  // bright ring inside the face border in any room colour, and the veil
  // stays pale. Faint scan lines in the centre only.
  Image img(128, 128);
  const std::vector<float> grain = noise_field(seed, 128, 128, 16, 16, 3);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float d = inset_of(static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F, 128, 128, 12);
      const float t = std::clamp((d - 13.0F) / 17.0F, 0.0F, 1.0F);
      const float glow = 1.0F - t * t * (3 - 2 * t);
      const float scan = y % 3 == 0 ? 0.88F : 1.0F;
      const float centre = 0.56F * scan * (0.94F + 0.12F * grain[static_cast<std::size_t>(y) * 128 + x]);
      float* p = img.at(x, y);
      p[0] = centre + (0.965F - centre) * glow;
      p[1] = centre + (0.955F - centre) * glow;
      p[2] = centre * 1.03F + (0.93F - centre * 1.03F) * glow;
      p[3] = 1.0F;
    }
  }
  return finish_opaque(img, Key::White);
}

Pixels splitter(std::uint64_t seed) {
  Surface s(1024, 10);
  base(s, seed, 0.3F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 1024, 10); }, 1.0F, 1.5F);
  s.colour([](cairo_t* cr) { hazard_stripes(cr, 0, 3, 1024, 4, 7, 0.7, kPanelStripes); });
  s.relief([](cairo_t* cr) { rect(cr, 0, 3, 1024, 4); }, 0.2F, 0.4F, Raise::Sub);
  return finish_opaque(s.render(dim_light()), Key::White);
}

Pixels indback(std::uint64_t seed) {
  Surface s(64, 42);
  base(s, seed, 0.3F);
  const Draw shape = [](cairo_t* cr) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 64, 0);
    cairo_line_to(cr, 56, 36);
    cairo_curve_to(cr, 54, 41, 50, 42, 46, 42);
    cairo_line_to(cr, 18, 42);
    cairo_curve_to(cr, 14, 42, 10, 41, 8, 36);
    cairo_close_path(cr);
  };
  s.relief(shape, 1.0F, 2.0F);
  s.relief([](cairo_t* cr) { cairo_arc(cr, 32, 20, 17, 0, 2 * M_PI); }, 0.7F, 1.5F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    cairo_arc(cr, 32, 20, 16, 0, 2 * M_PI);
    fill_rgb(cr, 0.04, 0.04, 0.04);
  });
  return keyed_surface(s, shape, Key::White, dim_light());
}

// The facing marks point west unturned: the game turns them by 0, 90, 180
// or 270 degrees for walls 1 (west) to 4 (south). Both are drawn pointing up
// and turned a quarter anticlockwise about `(cx, cy)`; the path keeps the
// turn after the transform is restored.
void pointing_west(cairo_t* cr, double cx, double cy, const Draw& upward) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -M_PI / 2);
  cairo_translate(cr, -cx, -cy);
  upward(cr);
  cairo_restore(cr);
}

// An arrowhead pointing up from `tip` on the line x = cx: wings `half_w` to
// either side at height `wing`, the notch between them at `notch`.
struct Arrowhead {
  double cx, tip, half_w, wing, notch;
};
constexpr Arrowhead kNeedle{16, 2, 7, 20, 16.5};  // the facing indicator's
constexpr Arrowhead kYou{10, 2, 6.5, 17, 13};      // the minimap's player mark

void arrowhead(cairo_t* cr, const Arrowhead& a) {
  polygon(cr, {{a.cx, a.tip}, {a.cx + a.half_w, a.wing}, {a.cx, a.notch}, {a.cx - a.half_w, a.wing}});
}

// Its right half, lit where the left lies in shade.
void right_half(cairo_t* cr, const Arrowhead& a) {
  polygon(cr, {{a.cx, a.tip}, {a.cx + a.half_w, a.wing}, {a.cx, a.notch}});
}

Pixels indicator() {
  // A compass needle in a thin ring; light for any tint.
  Surface s(32, 32);
  base(s, 9, 0.8F);
  const Draw shape = [](cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    pointing_west(cr, 16, 16, [](cairo_t* c) { arrowhead(c, kNeedle); });
    cairo_new_sub_path(cr);
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    cairo_arc_negative(cr, 16, 16, 12, 2 * M_PI, 0);
    cairo_close_path(cr);
  };
  s.relief(shape, 1.0F, 1.2F);
  s.colour([](cairo_t* cr) {
    pointing_west(cr, 16, 16, [](cairo_t* c) { right_half(c, kNeedle); });
    fill_rgb(cr, 0.6, 0.6, 0.6);
  });
  return keyed_surface(s, shape, Key::White, marker_light());
}

Pixels flat_keyed(int w, int h, const Draw& shape, const Draw& colour, Rgb backdrop = {0.1F, 0.1F, 0.1F}) {
  Image img = paint(w * 4, h * 4, [&](cairo_t* cr) {
    cairo_scale(cr, 4, 4);
    cairo_push_group(cr);
    colour(cr);
    cairo_pop_group_to_source(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    cairo_paint(cr);
    cairo_restore(cr);
  });
  return finish_keyed(downsample(img, 4), Key::White, backdrop);
}

Pixels mm_room() {
  Surface s(20, 20);
  base(s, 21, 0.8F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 20, 20); }, 1.0F, 2.0F);
  s.relief([](cairo_t* cr) { rect(cr, 4, 4, 12, 12); }, 0.15F, 1.0F, Raise::Sub);
  return finish_opaque(s.render(marker_light()), Key::White);
}

Pixels mm_ladder(bool up) {
  const Draw arrow = [up](cairo_t* cr) {
    cairo_save(cr);
    if (!up) {
      cairo_translate(cr, 0, 20);
      cairo_scale(cr, 1, -1);
    }
    polygon(cr, {{10, 2.5}, {17, 10}, {12.8, 10}, {12.8, 17.5}, {7.2, 17.5}, {7.2, 10}, {3, 10}});
    cairo_restore(cr);
  };
  return flat_keyed(
      20, 20,
      [&](cairo_t* cr) {
        arrow(cr);
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
      },
      [&](cairo_t* cr) {
        paint_rgb(cr, 0.08, 0.08, 0.08);
        arrow(cr);
        fill_rgb(cr, up ? 0.95 : 0.85, up ? 0.92 : 0.85, up ? 0.85 : 0.9);
      });
}

Pixels mm_door(int w, int h) {
  Pixels px(w, h, 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = px.at(x, y);
      const bool edge = (w > h) ? (x == 0 || x == w - 1) : (y == 0 || y == h - 1);
      p[0] = p[1] = edge ? 150 : 215;
      p[2] = edge ? 140 : 200;
    }
  }
  return px;
}

Pixels mm_back(std::uint64_t seed) {
  Surface s(78, 78);
  base(s, seed, 0.18F);
  const Draw shape = [](cairo_t* cr) { rounded_rect(cr, 0, 0, 78, 78, 6); };
  s.relief(shape, 1.0F, 2.0F);
  s.relief([](cairo_t* cr) { rect(cr, 5, 5, 68, 68); }, 0.4F, 1.0F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.3, 0.45, 0.4, 0.25);
    cairo_set_line_width(cr, 0.5);
    for (int i = 1; i < 10; ++i) {
      cairo_move_to(cr, 5 + i * 6.8, 5);
      cairo_line_to(cr, 5 + i * 6.8, 73);
      cairo_move_to(cr, 5, 5 + i * 6.8);
      cairo_line_to(cr, 73, 5 + i * 6.8);
    }
    cairo_stroke(cr);
  });
  return keyed_surface(s, shape, Key::White, dim_light());
}

Pixels mm_you() {
  const Draw arrow = [](cairo_t* cr) {
    pointing_west(cr, 10, 10, [](cairo_t* c) { arrowhead(c, kYou); });
  };
  return flat_keyed(
      20, 20,
      [&](cairo_t* cr) {
        arrow(cr);
        cairo_set_line_width(cr, 2.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
      },
      [&](cairo_t* cr) {
        paint_rgb(cr, 0.1, 0.06, 0.02);
        arrow(cr);
        fill_with(cr, linear(2, 0, 17, 0, {{0, 1.0, 0.9, 0.4}, {1, 0.95, 0.6, 0.1}}));  // bright at the tip
      });
}

Pixels crosshair(bool second) {
  // A light reticle: ring, four ticks, an open centre. Player 2's has a
  // second inner ring so the two can be told apart when tinted alike.
  const Draw shape = [second](cairo_t* cr) {
    cairo_set_line_width(cr, 1.9);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 15.5, 15.5, 10, 0, 2 * M_PI);
    cairo_stroke(cr);
    if (second) {
      cairo_set_line_width(cr, 1.3);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 15.5, 15.5, 5.5, 0, 2 * M_PI);
      cairo_stroke(cr);
    } else {
      cairo_arc(cr, 15.5, 15.5, 1.6, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_set_line_width(cr, 2.4);
    cairo_move_to(cr, 15.5, 0.5);
    cairo_line_to(cr, 15.5, 8.5);
    cairo_move_to(cr, 15.5, 22.5);
    cairo_line_to(cr, 15.5, 30.5);
    cairo_move_to(cr, 0.5, 15.5);
    cairo_line_to(cr, 8.5, 15.5);
    cairo_move_to(cr, 22.5, 15.5);
    cairo_line_to(cr, 30.5, 15.5);
    cairo_stroke(cr);
  };
  return flat_keyed(31, 31, shape, [](cairo_t* cr) {
    paint_rgb(cr, 0.94, 0.94, 0.94);
  });
}

Pixels minimeny(std::uint64_t seed) {
  Surface s(512, 384);
  base(s, seed, 0.22F);
  s.colour([](cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.1, 0.35);
    cairo_paint(cr);
  });
  const Draw shape = [](cairo_t* cr) { rounded_rect(cr, 0, 0, 512, 384, 18); };
  s.relief(shape, 1.2F, 3.0F);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 18, 18, 476, 348, 10); }, 0.5F, 2.5F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    rounded_rect(cr, 18, 18, 476, 348, 10);
    fill_with(cr, radial(256, 192, 40, 256, 192, 300, {{0, 0.02, 0.02, 0.02, 0.55}, {1, 0.02, 0.02, 0.02, 0.2}}));
  });
  rivets(s, 30, 9, 482, 9, 24);
  rivets(s, 30, 375, 482, 375, 24);
  rivets(s, 9, 30, 9, 354, 24);
  rivets(s, 503, 30, 503, 354, 24);
  for (int i = 0; i < 16; ++i) s.rust_run(30 + i * 30.0F, 11, 40, 2.0F, 0.45F);
  s.streaks(seed + 3, 0.5F);
  s.stains(seed + 4, 14, 0.5F);
  s.edge_wear(0.4F);
  s.roughen(seed + 5, 0.08F, 100, 80);
  return keyed_surface(s, shape, Key::White, dim_light());
}

Pixels keyback(std::uint64_t seed) {
  // The options row highlight is tinted blue (cyan while a key is awaited)
  // over a dark panel, with white key names on it: a light steel bar, so
  // the tint shows strongly, yet dark enough under the text; a bright top
  // edge and a darker lower lip give it body.
  Surface s(221, 19);
  s.colour([](cairo_t* cr) {
    paint_with(cr, linear(0, 0, 0, 19, {{0, 0.85, 0.86, 0.88}, {0.5, 0.64, 0.66, 0.68}, {1, 0.42, 0.44, 0.47}}));
  });
  s.mottle(seed, 0.08F, 12, 2);
  const Draw shape = [](cairo_t* cr) { rounded_rect(cr, 0, 0, 221, 19, 4); };
  s.relief(shape, 1.0F, 2.0F);
  return keyed_surface(s, shape, Key::White, {.ambient = 0.45F, .shadow_len = 0});
}

Pixels titleback(std::uint64_t seed) {
  // A dark band, drawn ten times larger behind the logo at low alpha.
  Surface s(102, 8);
  s.colour([](cairo_t* cr) {
    paint_with(cr, linear(0, 0, 0, 8, {{0, 0.12, 0.03, 0.03}, {0.5, 0.22, 0.05, 0.04}, {1, 0.1, 0.02, 0.02}}));
  });
  s.mottle(seed, 0.3F, 10, 2);
  return finish_opaque(s.render(unlit()), Key::White);
}

}  // namespace

bool draw_hud(PictureWriter& out) {
  bool ok = true;
  ok = out.save("lowbar.png", lowbar(3001)) && ok;
  ok = out.save("lowbar2.png", lowbar2(3002)) && ok;
  ok = out.save("topbar.png", topbar(3003)) && ok;
  ok = out.save("gauge.png", gauge()) && ok;
  ok = out.save("gaugeslot.png", gaugeslot(3005)) && ok;
  ok = out.save("selecta.png", selection_frame(370, 170, 40, 5)) && ok;
  ok = out.save("chartab.png", selection_frame(362, 89, 28, 4)) && ok;
  ok = out.save("charback.png", charback(3008)) && ok;
  ok = out.save("spot.png", spot()) && ok;
  ok = out.save("faceborder.png", faceborder(128, 128, 9, 3010)) && ok;
  ok = out.save("facebord.png", faceborder(76, 77, 6, 3011)) && ok;
  ok = out.save("shader.png", shader(3012)) && ok;
  ok = out.save("splitter.png", splitter(3013)) && ok;
  ok = out.save("indback.png", indback(3014)) && ok;
  ok = out.save("indicator.png", indicator()) && ok;
  ok = out.save("mm_room.png", mm_room()) && ok;
  ok = out.save("mm_up.png", mm_ladder(true)) && ok;
  ok = out.save("mm_down.png", mm_ladder(false)) && ok;
  ok = out.save("mm_vert.png", mm_door(14, 2)) && ok;
  ok = out.save("mm_hori.png", mm_door(2, 14)) && ok;
  ok = out.save("mm_back.png", mm_back(3020)) && ok;
  ok = out.save("mm_you.png", mm_you()) && ok;
  ok = out.save("crosshair.png", crosshair(false)) && ok;
  ok = out.save("crosshair2.png", crosshair(true)) && ok;
  ok = out.save("minimeny.png", minimeny(3024)) && ok;
  ok = out.save("keyback.png", keyback(3025)) && ok;
  ok = out.save("titleback.png", titleback(3026)) && ok;
  return ok;
}

}  // namespace assetgen
