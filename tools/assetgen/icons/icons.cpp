#include "icons/icons.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/draw.h"
#include "common/image.h"
#include "common/noise.h"
#include "common/relief.h"
#include "common/rng.h"

namespace assetgen {

namespace {

// How much of the hatch a size can carry. Lengths are fractions of the icon's
// width, so one drawing serves every size.
struct Detail {
  int ss = 4;            // drawn this many times larger, then averaged down
  int bolts = 0;         // bolt heads round the collar
  int lugs = 0;          // locking lugs bridging collar and hatch
  bool hatch_rivets = false;
  float radius = 0.48F;  // the outer edge of the collar
  float collar_in = 0.34F;
  float outline = 0.06F;  // dark rim round the whole icon
  float slit_w = 0.62F, slit_h = 0.22F;
  float eye_w = 0.54F, eye_h = 0.17F;
  float pupil_w = 0.05F;
  float grime = 1.0F;    // rust and dirt, 0 none
  float glow = 1.0F;     // green light spilt on the hatch
};

Detail detail_for(int size) {
  if (size <= 16) {
    // Three shapes only: a light ring, a dark disc, a bright eye with a pupil.
    return {.ss = 8, .radius = 0.5F, .collar_in = 0.31F, .outline = 0.07F, .slit_w = 0.84F, .slit_h = 0.4F,
            .eye_w = 0.8F, .eye_h = 0.36F, .pupil_w = 0.13F, .grime = 0.2F, .glow = 0.5F};
  }
  if (size <= 32) {
    return {.ss = 8, .bolts = 6, .radius = 0.5F, .collar_in = 0.33F, .outline = 0.05F, .slit_w = 0.7F,
            .slit_h = 0.3F, .eye_w = 0.66F, .eye_h = 0.3F, .pupil_w = 0.09F, .grime = 0.45F, .glow = 0.7F};
  }
  if (size <= 48) {
    return {.ss = 6, .bolts = 8, .lugs = 4, .radius = 0.49F, .collar_in = 0.34F, .outline = 0.035F,
            .slit_w = 0.64F, .slit_h = 0.24F, .eye_w = 0.6F, .eye_h = 0.26F, .pupil_w = 0.07F, .grime = 0.7F};
  }
  if (size <= 64) {
    return {.ss = 4, .bolts = 10, .lugs = 4, .hatch_rivets = true, .radius = 0.485F, .collar_in = 0.345F,
            .outline = 0.03F, .slit_w = 0.62F, .slit_h = 0.22F, .eye_w = 0.58F, .eye_h = 0.25F,
            .pupil_w = 0.055F, .grime = 0.85F};
  }
  return {.ss = size >= 256 ? 3 : 4, .bolts = 12, .lugs = 4, .hatch_rivets = true, .radius = 0.48F,
          .collar_in = 0.35F, .outline = 0.018F, .slit_w = 0.6F, .slit_h = 0.2F, .eye_w = 0.57F,
          .eye_h = 0.24F, .pupil_w = 0.045F};
}

constexpr float kCentre = 0.5F;
constexpr std::uint64_t kSeed = 0x7a017;

// An almond (an eye's outline) centred on the icon, in unit coordinates.
void almond(cairo_t* cr, double w, double h) {
  const double x0 = kCentre - w / 2;
  const double x1 = kCentre + w / 2;
  const double k = h * 2.0 / 3.0;  // a cubic's bulge is 3/4 of its control offset
  cairo_move_to(cr, x0, kCentre);
  cairo_curve_to(cr, x0 + w * 0.25, kCentre - k, x1 - w * 0.25, kCentre - k, x1, kCentre);
  cairo_curve_to(cr, x1 - w * 0.25, kCentre + k, x0 + w * 0.25, kCentre + k, x0, kCentre);
  cairo_close_path(cr);
}

// The viewing slot cut across the hatch: a bar with round ends.
void slot(cairo_t* cr, double w, double h) {
  const double r = h / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, kCentre + w / 2 - r, kCentre, r, -M_PI / 2, M_PI / 2);
  cairo_arc(cr, kCentre - w / 2 + r, kCentre, r, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void circle(cairo_t* cr, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, kCentre, kCentre, r, 0, 2 * M_PI);
}

// Coverage of a shape drawn in unit coordinates on an n x n field.
Field unit_mask(int n, const std::function<void(cairo_t*)>& shape) {
  return mask(n, n, [&](cairo_t* cr) {
    cairo_scale(cr, n, n);
    shape(cr);
    cairo_fill(cr);
  });
}

Image unit_paint(int n, const std::function<void(cairo_t*)>& draw) {
  return paint(n, n, [&](cairo_t* cr) {
    cairo_scale(cr, n, n);
    draw(cr);
  });
}

// Where the bolts and lugs sit, evenly round the collar, the first at the top.
float ring_angle(int i, int count, float offset = 0.0F) {
  return static_cast<float>(2 * M_PI) * (static_cast<float>(i) + offset) / static_cast<float>(count) -
         static_cast<float>(M_PI / 2);
}

float collar_mid(const Detail& d) { return (d.radius - d.outline * 0.5F + d.collar_in) * 0.5F; }

// A round head (bolt, rivet) added to the height field; unit coordinates.
void dome(Field& f, float ux, float uy, float ur, float height) {
  const float n = static_cast<float>(f.w);
  const float cx = ux * n, cy = uy * n, r = ur * n;
  const int x0 = std::max(0, static_cast<int>(cx - r - 1)), x1 = std::min(f.w - 1, static_cast<int>(cx + r + 1));
  const int y0 = std::max(0, static_cast<int>(cy - r - 1)), y1 = std::min(f.h - 1, static_cast<int>(cy + r + 1));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5F - cx) / r;
      const float dy = (static_cast<float>(y) + 0.5F - cy) / r;
      const float q = 1.0F - dx * dx - dy * dy;
      if (q > 0) f.at(x, y) += height * std::sqrt(q);
    }
  }
}

// The raised collar, a groove, the hatch a little lower, and the slot sunk
// into the hatch behind a lip. `px` is one output pixel in unit lengths.
void add_collar_and_slot(Field& h, const Detail& d, float px) {
  const int n = h.w;
  const float bevel_w = 0.018F * static_cast<float>(n);
  const Field collar = unit_mask(n, [&](cairo_t* cr) {
    circle(cr, d.radius);
    circle(cr, d.collar_in);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  });
  raise_max(h, bevel(collar, bevel_w), 1.0F);
  const float groove = std::max(0.012F, 0.5F * px);
  const Field hatch = unit_mask(n, [&](cairo_t* cr) { circle(cr, d.collar_in - groove); });
  raise_max(h, bevel(hatch, bevel_w * 1.5F), 0.7F);
  const float lip_w = std::max(0.035F, 0.8F * px);
  const Field lip = unit_mask(n, [&](cairo_t* cr) { slot(cr, d.slit_w + 2 * lip_w, d.slit_h + 2 * lip_w); });
  raise_add(h, bevel(lip, bevel_w), 0.25F);
  const Field slit = unit_mask(n, [&](cairo_t* cr) { slot(cr, d.slit_w, d.slit_h); });
  for (std::size_t i = 0; i < h.v.size(); ++i) h.v[i] = h.v[i] * (1.0F - slit.v[i]) + 0.05F * slit.v[i];
}

// Locking lugs bridging the collar and the hatch, between the bolts.
void add_lugs(Field& h, const Detail& d) {
  const int n = h.w;
  for (int i = 0; i < d.lugs; ++i) {
    const float a = ring_angle(i, d.lugs, 0.5F);
    const Field lug = unit_mask(n, [&](cairo_t* cr) {
      cairo_save(cr);
      cairo_translate(cr, kCentre + std::cos(a) * d.collar_in, kCentre + std::sin(a) * d.collar_in);
      cairo_rotate(cr, a);
      rect(cr, -0.05, -0.035, 0.1, 0.07);
      cairo_restore(cr);
    });
    raise_max(h, bevel(lug, 0.0144F * static_cast<float>(n)), 1.15F);
  }
}

// Bolt heads round the collar and, on the big icons, rivets round the hatch.
void add_bolts(Field& h, const Detail& d, float px) {
  const float mid = collar_mid(d);
  const float bolt_r = std::max(0.026F, 0.6F * px) * (d.bolts > 10 ? 1.0F : 1.3F);
  for (int i = 0; i < d.bolts; ++i) {
    const float a = ring_angle(i, d.bolts, d.lugs > 0 ? 0.0F : 0.5F);
    dome(h, kCentre + std::cos(a) * mid, kCentre + std::sin(a) * mid, bolt_r, 0.55F);
  }
  if (!d.hatch_rivets) return;
  for (int i = 0; i < 16; ++i) {
    const float a = ring_angle(i, 16, 0.5F);
    const float r = d.collar_in * 0.86F;
    const float y = kCentre + std::sin(a) * r;
    if (std::fabs(y - kCentre) < d.slit_h) continue;  // the slot's lip is there
    dome(h, kCentre + std::cos(a) * r, y, 0.011F, 0.25F);
  }
}

Field hatch_height(int n, const Detail& d) {
  const float px = static_cast<float>(d.ss) / static_cast<float>(n);
  Field h(n, n);
  add_collar_and_slot(h, d, px);
  add_lugs(h, d);
  add_bolts(h, d, px);
  // Pitting and dents.
  if (d.grime > 0.5F) raise_add(h, noise_as_field(kSeed, n, n, 24, 24, 4), 0.05F * d.grime);
  return h;
}

// Rust weeping down from a point, as a soft vertical smear.
void rust_streak(cairo_t* cr, double x, double y, double w, double len, double alpha) {
  cairo_move_to(cr, x - w * 0.5, y);
  cairo_curve_to(cr, x - w * 0.4, y + len * 0.5, x - w * 0.2, y + len * 0.8, x, y + len);
  cairo_curve_to(cr, x + w * 0.2, y + len * 0.8, x + w * 0.4, y + len * 0.5, x + w * 0.5, y);
  cairo_close_path(cr);
  fill_with(cr, linear(0, y, 0, y + len,
      {{0, 0.42, 0.17, 0.05, alpha}, {0.5, 0.33, 0.14, 0.05, alpha * 0.6}, {1, 0.25, 0.12, 0.05, 0}}));
}

// Colours before lighting: cold steel, rust eating in from patches and
// running down from the bolts and the slit, dirt gathering low.
Image hatch_albedo(int n, const Detail& d) {
  Image img = unit_paint(n, [&](cairo_t* cr) {
    paint_rgb(cr, 0.46, 0.48, 0.5);
    circle(cr, d.collar_in);
    fill_rgb(cr, 0.33, 0.35, 0.37);
    slot(cr, d.slit_w, d.slit_h);
    fill_rgb(cr, 0.02, 0.015, 0.02);
    if (d.grime <= 0.0F) return;
    Rng rng(kSeed + 1);
    const float mid = collar_mid(d);
    for (int i = 0; i < d.bolts; ++i) {
      const float a = ring_angle(i, d.bolts, d.lugs > 0 ? 0.0F : 0.5F);
      const double len = rng.uniform(0.04, 0.11) * d.grime;
      rust_streak(cr, kCentre + std::cos(a) * mid, kCentre + std::sin(a) * mid, 0.03, len, 0.75);
    }
    // Under the slit the rust runs long, as if something leaks out of it.
    for (int i = 0; i < 5; ++i) {
      const double x = kCentre + (i - 2) * d.slit_w * 0.16 + rng.uniform(-0.01, 0.01);
      const double len = rng.uniform(0.08, 0.2) * d.grime;
      rust_streak(cr, x, kCentre + d.slit_h * 0.45, 0.035, len, 0.8);
    }
    // Soot and old stains on the hatch.
    for (int i = 0; i < 7; ++i) {
      const double a = rng.uniform(0, 2 * M_PI);
      const double r = rng.uniform(0.05, d.collar_in * 0.9);
      const double size = rng.uniform(0.04, 0.11);
      const double x = kCentre + std::cos(a) * r;
      const double y = kCentre + std::sin(a) * r;
      paint_with(cr, radial(x, y, 0, x, y, size, {{0, 0.12, 0.09, 0.07, 0.45 * d.grime}, {1, 0.12, 0.09, 0.07, 0}}));
    }
    paint_with(cr, linear(0, 0.45, 0, 1, {{0, 0.1, 0.08, 0.06, 0}, {1, 0.1, 0.08, 0.06, 0.55 * d.grime}}));
  });
  if (d.grime <= 0.0F) return img;
  // Rust patches where the noise runs high, worst at the bottom.
  const std::vector<float> rust = noise_field(kSeed + 2, n, n, 5, 5, 5);
  const std::vector<float> fine = noise_field(kSeed + 3, n, n, 40, 40, 3);
  for (int y = 0; y < n; ++y) {
    const float low = static_cast<float>(y) / static_cast<float>(n);
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      const float t = std::clamp((rust[i] + 0.25F * low - 0.55F) * 4.0F, 0.0F, 1.0F) * d.grime;
      float* p = img.at(x, y);
      const float f = 0.85F + 0.3F * fine[i];
      const float rr = 0.45F * f, rg = 0.2F * f, rb = 0.08F * f;
      p[0] = p[0] * (1 - t * 0.85F) + rr * t * 0.85F;
      p[1] = p[1] * (1 - t * 0.85F) + rg * t * 0.85F;
      p[2] = p[2] * (1 - t * 0.85F) + rb * t * 0.85F;
      const float grain = 0.92F + 0.16F * fine[i] * d.grime;
      for (int c = 0; c < 3; ++c) p[c] *= grain;
    }
  }
  return img;
}

// Bare steel shines a little; rust is dull.
Field hatch_gloss(const Image& albedo) {
  Field g(albedo.w, albedo.h);
  for (int y = 0; y < albedo.h; ++y) {
    for (int x = 0; x < albedo.w; ++x) {
      const float* p = albedo.at(x, y);
      const float rusty = std::clamp((p[0] - p[2]) * 4.0F, 0.0F, 1.0F);
      g.at(x, y) = 0.55F * (1.0F - rusty) + 0.05F;
    }
  }
  return g;
}

Image lit_hatch(int n, const Detail& d) {
  const Field height = hatch_height(n, d);
  const Image albedo = hatch_albedo(n, d);
  LightSetup light;
  const float fn = static_cast<float>(n);
  light.height_scale = 0.045F * fn;
  light.lx = -0.45F;
  light.ly = -0.65F;
  light.lz = 0.62F;
  light.ambient = 0.38F;
  light.diffuse = 0.85F;
  light.specular = 0.5F;
  light.shininess = 20.0F;
  light.ao_radius = 0.025F * fn;
  light.ao_strength = 1.2F;
  light.shadow_len = std::max(4.0F, 0.035F * fn);
  light.shadow_strength = 0.6F;
  return shade(height, albedo, hatch_gloss(albedo), light);
}

// Where a point lies against the eye: `q` is the distance from the centre in
// iris radii, `a` the angle.
struct EyePoint {
  float q, a;
};

EyePoint eye_point(int x, int y, int n, float iris_r) {
  const float ux = (static_cast<float>(x) + 0.5F) / static_cast<float>(n) - kCentre;
  const float uy = (static_cast<float>(y) + 0.5F) / static_cast<float>(n) - kCentre;
  return {std::hypot(ux, uy) / iris_r, std::atan2(uy, ux)};
}

// The iris: hot yellow round the pupil, acid green further out, streaked
// like a reptile's, with a dark ring at its edge; outside it a murky,
// bloodshot white. Colour only; the lids' shape cuts it out.
Rgb iris_colour(const EyePoint& e, const Noise& noise, const Detail& d) {
  constexpr float kTwoPi = static_cast<float>(2 * M_PI);
  if (e.q > 1.0F) {
    // Dark red veins in a dull, yellowed white that fades into the lids.
    const float vein = std::pow(noise.value(e.a / kTwoPi * 40.0F + 0.3F, e.q * 3.0F, 40), 5.0F) * d.grime * 2.5F;
    const float fade = std::clamp(1.5F - e.q * 0.6F, 0.25F, 0.8F);
    const float v = std::clamp(vein, 0.0F, 1.0F);
    return {(0.42F - 0.1F * v) * fade, (0.4F - 0.3F * v) * fade, (0.16F - 0.1F * v) * fade};
  }
  const float streak = noise.value(e.a / kTwoPi * 64.0F, e.q * 2.0F, 64) * 0.6F +
                       noise.value(e.a / kTwoPi * 24.0F + 7.0F, e.q * 5.0F, 24) * 0.4F;
  const float t = e.q;
  Rgb c{1.0F - 0.35F * t, 1.0F - 0.05F * t, 0.62F - 0.5F * t};
  const float s = 1.0F - d.grime * 0.45F * streak;
  const float ring = std::clamp((t - 0.78F) * 4.5F, 0.0F, 1.0F) * 0.7F;
  const float k = s * (1.0F - ring);
  return {c.r * k, c.g * k, c.b * k};
}

// Wet lids filling the slot round the eye, the eye with its slit pupil and a
// glint. Painted over the lit hatch, unlit: it makes its own light.
Image eye_layer(int n, const Detail& d) {
  Image lids = unit_paint(n, [&](cairo_t* cr) {
    slot(cr, d.slit_w * 0.97, d.slit_h * 0.94);
    fill_with(cr, radial(kCentre, kCentre, 0, kCentre, kCentre, d.slit_w * 0.5,
        {{0, 0.3, 0.08, 0.1}, {0.7, 0.16, 0.04, 0.06}, {1, 0.04, 0.01, 0.02}}));
  });
  // The eye may be taller than the slot: the slot's edges hide its top and bottom.
  const Field ball = unit_mask(n, [&](cairo_t* cr) {
    almond(cr, d.eye_w, d.eye_h);
    cairo_clip(cr);
    slot(cr, d.slit_w * 0.97, d.slit_h * 0.94);
  });
  // Deep in the lids the eye darkens: a soft inner shadow from its own outline.
  const Field inner = blurred(ball, 0.012F * static_cast<float>(n));
  const Noise noise(kSeed + 4);
  const float iris_r = d.eye_w * 0.32F;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float cover = ball.at(x, y);
      if (cover <= 0.0F) continue;
      const EyePoint e = eye_point(x, y, n, iris_r);
      const Rgb c = iris_colour(e, noise, d);
      const float shadow = 0.35F + 0.65F * std::clamp((inner.at(x, y) - 0.35F) * 2.0F, 0.0F, 1.0F);
      float* p = lids.at(x, y);
      p[0] = p[0] * (1 - cover) + c.r * shadow * cover;
      p[1] = p[1] * (1 - cover) + c.g * shadow * cover;
      p[2] = p[2] * (1 - cover) + c.b * shadow * cover;
      p[3] = std::max(p[3], cover);
    }
  }
  return lids;
}

// The pupil and the wet glint go on last, crisp.
void pupil_and_glint(cairo_t* cr, const Detail& d) {
  almond(cr, d.eye_w, d.eye_h);
  cairo_clip(cr);
  slot(cr, d.slit_w * 0.97, d.slit_h * 0.94);
  cairo_clip(cr);
  ellipse(cr, kCentre, kCentre, d.pupil_w * 0.5, d.eye_h * 0.5);
  fill_rgb(cr, 0.03, 0.02, 0.0);
  if (d.grime < 0.6F) return;  // too small to be anything but a speck
  cairo_save(cr);
  cairo_translate(cr, kCentre - d.eye_w * 0.15, kCentre - d.eye_h * 0.2);
  cairo_rotate(cr, -0.3);
  cairo_scale(cr, d.eye_w * 0.05, d.eye_h * 0.09);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  fill_rgba(cr, 1, 1, 0.92, 0.9);
}

// Ooze leaking from under the slot and running down the hatch: dark and
// wet, with a thin highlight on its left flank.
void drip(cairo_t* cr, double x, double w, double len, const Detail& d) {
  const double top = kCentre + d.slit_h * 0.42;
  const double bulb = top + len;
  cairo_move_to(cr, x - w * 1.6, top);
  cairo_curve_to(cr, x - w * 0.5, top + len * 0.35, x - w * 0.45, bulb - w * 1.4, x - w, bulb);
  cairo_arc_negative(cr, x, bulb, w, M_PI, 0);
  cairo_curve_to(cr, x + w * 0.45, bulb - w * 1.4, x + w * 0.5, top + len * 0.35, x + w * 1.6, top);
  cairo_close_path(cr);
  fill_with(cr, linear(x - w, 0, x + w, 0,
      {{0, 0.2, 0.32, 0.08, 0.95}, {0.45, 0.06, 0.11, 0.03, 0.95}, {1, 0.02, 0.04, 0.01, 0.95}}));
  // The wet glint on the bulb.
  cairo_arc(cr, x - w * 0.35, bulb - w * 0.3, w * 0.3, 0, 2 * M_PI);
  fill_rgba(cr, 0.85, 1.0, 0.75, 0.8);
}

void ooze(cairo_t* cr, const Detail& d) {
  if (d.grime < 0.8F) return;  // below 64 pixels a drip is only a dark line
  drip(cr, kCentre - d.slit_w * 0.22, 0.02, 0.07, d);
  drip(cr, kCentre + d.slit_w * 0.1, 0.016, 0.12, d);
}

// The eye's light spilling out of the slot onto the metal: its own picture,
// blurred, added on top and kept inside the hatch.
void add_glow(Image& img, const Image& eye, const Detail& d) {
  const int n = img.w;
  const Image bloom = blur(eye, 0.035F * static_cast<float>(n));
  const Field hatch = unit_mask(n, [&](cairo_t* cr) { circle(cr, d.collar_in); });
  for (std::size_t i = 0; i < hatch.v.size(); ++i) {
    const float* b = &bloom.p[i * 4];
    // Only the green-yellow light of the iris, not the dark lids.
    const float g = std::clamp(b[1] - b[2], 0.0F, 1.0F) * hatch.v[i] * 1.1F * d.glow;
    img.p[i * 4 + 0] += 0.55F * g;
    img.p[i * 4 + 1] += 1.0F * g;
    img.p[i * 4 + 2] += 0.25F * g;
  }
}

// The dark rim round everything, so the icon stands on light and dark
// desktops alike, and the round cut-out.
void rim_and_cut(Image& img, const Detail& d) {
  const int n = img.w;
  const Image rim = unit_paint(n, [&](cairo_t* cr) {
    circle(cr, d.radius);
    circle(cr, d.radius - d.outline);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill_rgb(cr, 0.05, 0.045, 0.04);
  });
  composite_over(img, rim);
  const Field cut = unit_mask(n, [&](cairo_t* cr) { circle(cr, d.radius); });
  for (std::size_t i = 0; i < cut.v.size(); ++i) {
    for (int c = 0; c < 4; ++c) img.p[i * 4 + c] *= cut.v[i];
  }
}

}  // namespace

Pixels draw_icon(int size) {
  const Detail d = detail_for(size);
  const int n = size * d.ss;
  Image img = lit_hatch(n, d);
  const Image eye = eye_layer(n, d);
  composite_over(img, eye);
  add_glow(img, eye, d);
  composite_over(img, unit_paint(n, [&](cairo_t* cr) {
    ooze(cr, d);
    pupil_and_glint(cr, d);
  }));
  rim_and_cut(img, d);
  return finish_alpha(downsample(img, d.ss));
}

namespace {

// The scalable icon: the same hatch and eye as vector shapes, lit by
// gradients from the top left instead of a height field, so that it stays
// sharp at any size a desktop draws it.
void draw_vector_icon(cairo_t* cr, const Detail& d) {
  circle(cr, d.radius);
  fill_rgb(cr, 0.05, 0.045, 0.04);
  circle(cr, d.radius - d.outline);
  fill_with(cr, linear(0.15, 0.1, 0.85, 0.9,
      {{0, 0.74, 0.76, 0.78}, {0.45, 0.47, 0.49, 0.51}, {1, 0.2, 0.21, 0.22}}));
  circle(cr, d.collar_in);
  fill_rgb(cr, 0.07, 0.07, 0.08);
  circle(cr, d.collar_in - 0.012);
  fill_with(cr, radial(0.38, 0.34, 0, kCentre, kCentre, d.collar_in,
      {{0, 0.5, 0.52, 0.54}, {1, 0.22, 0.23, 0.24}}));
  for (int i = 0; i < d.lugs; ++i) {
    const float a = ring_angle(i, d.lugs, 0.5F);
    cairo_save(cr);
    cairo_translate(cr, kCentre + std::cos(a) * d.collar_in, kCentre + std::sin(a) * d.collar_in);
    cairo_rotate(cr, a);
    rect(cr, -0.05, -0.035, 0.1, 0.07);
    cairo_restore(cr);
    fill_with(cr, linear(0.2, 0.2, 0.8, 0.8, {{0, 0.62, 0.64, 0.66}, {1, 0.3, 0.31, 0.32}}));
  }
  // Rust creeping up from the bottom, and running from the bolts and the slit.
  circle(cr, d.radius - d.outline);
  fill_with(cr, linear(0, 0.25, 0, 1, {{0, 0.42, 0.2, 0.08, 0}, {0.6, 0.42, 0.2, 0.08, 0.35}, {1, 0.36, 0.16, 0.06, 0.7}}));
  Rng rng(kSeed + 1);
  const float mid = collar_mid(d);
  for (int i = 0; i < d.bolts; ++i) {
    const float a = ring_angle(i, d.bolts, d.lugs > 0 ? 0.0F : 0.5F);
    const double len = rng.uniform(0.04, 0.11);
    rust_streak(cr, kCentre + std::cos(a) * mid, kCentre + std::sin(a) * mid, 0.03, len, 0.75);
  }
  for (int i = 0; i < 5; ++i) {
    const double x = kCentre + (i - 2) * d.slit_w * 0.16 + rng.uniform(-0.01, 0.01);
    const double len = rng.uniform(0.08, 0.2);
    rust_streak(cr, x, kCentre + d.slit_h * 0.45, 0.035, len, 0.8);
  }
  for (int i = 0; i < d.bolts; ++i) {
    const float a = ring_angle(i, d.bolts, d.lugs > 0 ? 0.0F : 0.5F);
    const double x = kCentre + std::cos(a) * mid, y = kCentre + std::sin(a) * mid;
    cairo_arc(cr, x, y, 0.026, 0, 2 * M_PI);
    fill_with(cr, radial(x - 0.01, y - 0.012, 0, x, y, 0.026, {{0, 0.85, 0.86, 0.86}, {1, 0.25, 0.24, 0.23}}));
  }
  slot(cr, d.slit_w + 0.07, d.slit_h + 0.07);
  fill_with(cr, linear(0, kCentre - d.slit_h, 0, kCentre + d.slit_h, {{0, 0.6, 0.62, 0.64}, {1, 0.18, 0.18, 0.19}}));
  slot(cr, d.slit_w * 0.97, d.slit_h * 0.94);
  fill_with(cr, radial(kCentre, kCentre, 0, kCentre, kCentre, d.slit_w * 0.5,
      {{0, 0.3, 0.08, 0.1}, {0.7, 0.16, 0.04, 0.06}, {1, 0.04, 0.01, 0.02}}));
  // The glowing eye, its green light spilt on the hatch, the pupil and drips.
  cairo_save(cr);
  slot(cr, d.slit_w * 0.97, d.slit_h * 0.94);
  cairo_clip(cr);
  almond(cr, d.eye_w, d.eye_h);
  const double iris_r = d.eye_w * 0.32;
  fill_with(cr, radial(kCentre, kCentre, 0, kCentre, kCentre, d.eye_w * 0.5,
      {{0, 1, 1, 0.62}, {iris_r / (d.eye_w * 0.5) * 0.75, 0.74, 0.96, 0.22},
       {iris_r / (d.eye_w * 0.5), 0.16, 0.24, 0.03}, {1, 0.3, 0.26, 0.1}}));
  cairo_restore(cr);
  circle(cr, d.collar_in);
  fill_with(cr, radial(kCentre, kCentre, d.slit_h * 0.4, kCentre, kCentre, d.collar_in,
      {{0, 0.55, 1, 0.25, 0.35}, {1, 0.55, 1, 0.25, 0}}));
  pupil_and_glint(cr, d);
  cairo_reset_clip(cr);
  ooze(cr, d);
}

bool write_scalable_icon(const std::filesystem::path& file) {
  constexpr double kSize = 256;
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), kSize, kSize);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kSize, kSize);
  draw_vector_icon(cr, detail_for(static_cast<int>(kSize)));
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  std::fprintf(stderr, "assetgen: %s: %s\n", file.c_str(), cairo_status_to_string(status));
  return false;
}

}  // namespace

bool write_icons(const std::filesystem::path& out) {
  if (!write_scalable_icon(out / "vaultmire.svg")) return false;
  for (const int size : kIconSizes) {
    const std::filesystem::path file = out / ("vaultmire-" + std::to_string(size) + ".png");
    std::string error;
    if (!write_png(file, draw_icon(size), error)) {
      std::fprintf(stderr, "assetgen: %s: %s\n", file.c_str(), error.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace assetgen
