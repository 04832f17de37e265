// The aliens, the boss and the bull: walking frames, the lunge and four
// death frames each, sculpted from capsules and ellipsoids, lit cold with a
// cyan rim and a green under-light, eyes glowing.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/draw.h"
#include "common/noise.h"
#include "common/relief.h"
#include "common/rng.h"
#include "common/sculpt.h"
#include "pictures/groups.h"

namespace assetgen {

namespace {

constexpr int kSS = 3;

Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scale(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Rgb mul(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Vec3 lerp3(Vec3 a, Vec3 b, float t, Vec3 off) {
  return {a.x + (b.x - a.x) * t + off.x, a.y + (b.y - a.y) * t + off.y, a.z + (b.z - a.z) * t + off.z};
}
Vec3 dir(float x, float y, float z) {
  const float l = std::sqrt(x * x + y * y + z * z);
  return {x / l, y / l, z / l};
}

struct Eye {
  Vec3 at;
  float r;
  Rgb glow;
};

struct Mouth {
  Vec3 at;  // centre of the mouth
  float w = 0, h = 0;
  int teeth = 0;
  bool jaws = false;  // a wide mouth across the muzzle: teeth above and below only
};

// A creature in one pose: solids in frame pixels, plus what is painted on.
struct Body {
  std::vector<Solid> solids;
  std::vector<Eye> eyes;
  std::vector<Mouth> mouths;
  std::vector<Vec3> splash;  // centres of ichor drops (death frames)
  float splash_r = 0;
  float tip = 0.3F;  // radius of claw and spike points

  void cap(Vec3 a, float ra, Vec3 b, float rb, Rgb c, float gloss = 0.5F, int part = 0) {
    solids.push_back(capsule(a, ra, b, rb, c, gloss, part));
  }
  void ell(Vec3 c, Vec3 r, float angle, Rgb col, float gloss = 0.5F, int part = 0) {
    solids.push_back(ellipsoid(c, r, angle, col, gloss, part));
  }
  // A chain of capsules through points with radii.
  void chain(const std::vector<Vec3>& p, const std::vector<float>& r, Rgb c, float gloss = 0.5F) {
    for (std::size_t i = 0; i + 1 < p.size(); ++i) cap(p[i], r[i], p[i + 1], r[i + 1], c, gloss);
  }
  // Claws: fingers fanning from a point along a direction.
  void claws(Vec3 at, Vec3 along, float len, float r, int n, float spread, Rgb skin, Rgb nail) {
    for (int k = 0; k < n; ++k) {
      const float t = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) - 0.5F : 0.0F;
      const float a = t * spread;
      const float c = std::cos(a);
      const float s = std::sin(a);
      const Vec3 d{along.x * c - along.y * s, along.x * s + along.y * c, along.z};
      const Vec3 mid = add(at, scale(d, len * 0.55F));
      const Vec3 tip_at = add(mid, scale(dir(d.x + t * 0.3F, d.y, d.z), len * 0.6F));
      cap(at, r, mid, r * 0.8F, skin, 0.5F);
      cap(mid, r * 0.8F, tip_at, this->tip, nail, 0.9F);
    }
  }
  void spike(Vec3 base, Vec3 d, float len, float r, Rgb c) { cap(base, r, add(base, scale(d, len)), tip, c, 0.8F); }

  void transform(float sx, float sy, float dx, float dy) {
    auto tp = [&](Vec3& v) {
      v.x = v.x * sx + dx;
      v.y = v.y * sy + dy;
      v.z *= sx;
    };
    for (Solid& s : solids) {
      tp(s.a);
      tp(s.b);
      s.ra *= sx;
      s.rb *= sx;
      s.radii = {s.radii.x * sx, s.radii.y * sy, s.radii.z * sx};
    }
    for (Eye& e : eyes) {
      tp(e.at);
      e.r *= sx;
    }
    for (Mouth& m : mouths) {
      tp(m.at);
      m.w *= sx;
      m.h *= sy;
    }
    for (Vec3& v : splash) tp(v);
    splash_r *= sx;
  }

  // Scales the solids, eyes and mouths from the given indices on about a
  // point: a part modelled on its own, made bigger or smaller.
  void grow(Vec3 about, float k, std::size_t first_solid, std::size_t first_eye, std::size_t first_mouth) {
    auto gp = [&](Vec3& v) { v = add(about, scale(add(v, scale(about, -1)), k)); };
    for (std::size_t i = first_solid; i < solids.size(); ++i) {
      Solid& s = solids[i];
      gp(s.a);
      gp(s.b);
      s.ra *= k;
      s.rb *= k;
      s.radii = scale(s.radii, k);
    }
    for (std::size_t i = first_eye; i < eyes.size(); ++i) {
      gp(eyes[i].at);
      eyes[i].r *= k;
    }
    for (std::size_t i = first_mouth; i < mouths.size(); ++i) {
      gp(mouths[i].at);
      mouths[i].w *= k;
      mouths[i].h *= k;
    }
  }

  // Turns the whole body in the picture plane about the origin (a fall).
  void rotate(float a) {
    const float c = std::cos(a);
    const float sn = std::sin(a);
    auto rp = [&](Vec3& v) {
      const float x = v.x * c - v.y * sn;
      const float y = v.x * sn + v.y * c;
      v.x = x;
      v.y = y;
    };
    for (Solid& s : solids) {
      rp(s.a);
      rp(s.b);
      s.angle += a;
    }
    for (Eye& e : eyes) rp(e.at);
    for (Mouth& m : mouths) rp(m.at);
    for (Vec3& v : splash) rp(v);
  }

  // Bounding box of everything in the picture plane.
  void bounds(float& x0, float& y0, float& x1, float& y1) const {
    x0 = y0 = 1e9F;
    x1 = y1 = -1e9F;
    for (const Solid& s : solids) {
      if (s.kind == Solid::Capsule) {
        for (int e = 0; e < 2; ++e) {
          const Vec3 p = e == 0 ? s.a : s.b;
          const float r = e == 0 ? s.ra : s.rb;
          x0 = std::min(x0, p.x - r);
          x1 = std::max(x1, p.x + r);
          y0 = std::min(y0, p.y - r);
          y1 = std::max(y1, p.y + r);
        }
      } else {
        const float r = std::max(s.radii.x, s.radii.y);
        x0 = std::min(x0, s.a.x - r);
        x1 = std::max(x1, s.a.x + r);
        y0 = std::min(y0, s.a.y - r);
        y1 = std::max(y1, s.a.y + r);
      }
    }
    for (const Vec3& v : splash) {
      x0 = std::min(x0, v.x - splash_r);
      x1 = std::max(x1, v.x + splash_r);
      y0 = std::min(y0, v.y - splash_r);
      y1 = std::max(y1, v.y + splash_r);
    }
  }
};

// Places a body built around (0, 0) = between the feet on the floor into a
// w x h frame: as large as `size` allows, never clipped, feet on the bottom.
// `top` keeps rows clear above the body (rows the game hides behind the top bar).
void fit(Body& b, int w, int h, float size, float margin = 2.0F, float top = 2.0F) {
  float x0, y0, x1, y1;
  b.bounds(x0, y0, x1, y1);
  float k = size;
  const float bw = (x1 - x0) * k;
  const float bh = (y1 - y0) * k;
  const float room_w = static_cast<float>(w) - 2 * margin;
  const float room_h = static_cast<float>(h) - margin - top;
  if (bw > room_w) k *= room_w / bw;
  if (bh > room_h) k *= room_h / bh;
  const float cx = (x0 + x1) / 2 * k;
  b.transform(k, k, static_cast<float>(w) / 2 - cx, static_cast<float>(h) - margin - y1 * k);
}

struct Palette {
  Rgb skin, belly, bone, claw, eye;
  BodyLight light;
  float tip = 0.3F;  // radius of claw and spike points
  bool enlarged = false;  // frames the game draws up to 2.75 times their size
};

// Distance in pixels from each covered pixel (alpha at least one half) to
// the nearest uncovered one, by a two-pass 3-4 chamfer; 0 outside.
std::vector<float> inside_distance(const Image& img) {
  const int w = img.w;
  const int h = img.h;
  constexpr float kFar = 1e6F;
  std::vector<float> d(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) d[static_cast<std::size_t>(y) * w + x] = img.at(x, y)[3] >= 0.5F ? kFar : 0.0F;
  auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0.0F : d[static_cast<std::size_t>(y) * w + x]; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float& v = d[static_cast<std::size_t>(y) * w + x];
      if (v == 0) continue;
      v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    for (int x = w - 1; x >= 0; --x) {
      float& v = d[static_cast<std::size_t>(y) * w + x];
      if (v == 0) continue;
      v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
    }
  }
  for (float& v : d) v /= 3.0F;
  return d;
}

// What keeps a creature readable in any room light: a rim of pale light
// along the silhouette on the side the key light comes from (the upper
// left, the same for every creature), and on the far side a dark edge
// that deepens into the shadow. The tint of a coloured room keeps both
// apart from a mid-grey wall, whatever the colour, and the light gives the
// shape its roundness instead of an even ring. Sizes are in pixels of the
// finished picture.
void rim_light(Image& img, int ss, float reach) {
  const std::vector<float> dist = inside_distance(img);
  const int w = img.w;
  const int h = img.h;
  // The outward direction of the silhouette: down the slope of its softened
  // coverage.
  std::vector<float> cover(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < cover.size(); ++i) cover[i] = img.p[i * 4 + 3];
  const std::vector<float> soft = blur_field(cover, w, h, 2.5F * static_cast<float>(ss));
  const float lx = -0.8F;
  const float ly = -0.6F;
  const float px = static_cast<float>(ss);
  const float rim = 3.4F * reach * px;   // how far the lit rim reaches in
  const float dark = 3.0F * reach * px;  // how far the dark edge reaches in
  for (int y = 1; y + 1 < h; ++y) {
    for (int x = 1; x + 1 < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      const float d = dist[i];
      if (d <= 0 || d >= std::max(rim, dark)) continue;
      const float gx = soft[i + 1] - soft[i - 1];
      const float gy = soft[i + static_cast<std::size_t>(w)] - soft[i - static_cast<std::size_t>(w)];
      const float gl = std::sqrt(gx * gx + gy * gy);
      const float side = gl > 1e-5F ? (-gx * lx - gy * ly) / gl : 0.0F;  // 1 facing the light, -1 away
      float* p = img.at(x, y);
      // Drops and slivers too small to have a rim keep their own colour.
      const float body = std::clamp((soft[i] - 0.15F) / 0.35F, 0.0F, 1.0F);
      const float lit = std::clamp((side + 0.2F) / 0.35F, 0.0F, 1.0F) * body;
      const float shade = std::clamp((0.1F - side) / 0.35F, 0.0F, 1.0F) * body;
      if (lit > 0 && d < rim) {
        // Brightest a pixel in from the edge, fading inward.
        const float t = d / rim;
        const float k = 0.92F * lit * (t < 0.3F ? 0.75F + t : 1.0F - (t - 0.3F) / 0.7F);
        p[0] += (0.86F * p[3] - p[0]) * k;
        p[1] += (0.93F * p[3] - p[1]) * k;
        p[2] += (0.97F * p[3] - p[2]) * k;
      }
      if (shade > 0 && d < dark) {
        // Darkest at the edge, easing into the body's own shading.
        const float t = d / dark;
        const float k = 0.95F * shade * (1.0F - t * t * t);
        p[0] += (0.015F * p[3] - p[0]) * k;
        p[1] += (0.015F * p[3] - p[1]) * k;
        p[2] += (0.02F * p[3] - p[2]) * k;
      }
    }
  }
}

// A beast's mouth across its muzzle: a dark gap between the lips, uneven
// teeth hanging from the upper jaw and rising from the lower, strings of
// drool at the corners.
void paint_jaws(cairo_t* cr, const Mouth& m, Rng& rng) {
  const double x = m.at.x;
  const double y = m.at.y;
  cairo_move_to(cr, x - m.w, y - m.h * 0.2);
  cairo_curve_to(cr, x - m.w * 0.5, y - m.h * 1.1, x + m.w * 0.5, y - m.h * 1.1, x + m.w, y - m.h * 0.2);
  cairo_curve_to(cr, x + m.w * 0.5, y + m.h * 1.2, x - m.w * 0.5, y + m.h * 1.2, x - m.w, y - m.h * 0.2);
  cairo_close_path(cr);
  fill_with(cr, radial(x, y, 0, x, y, m.w, {{0, 0.3, 0.03, 0.03}, {1, 0.06, 0.01, 0.01}}));
  for (int row = 0; row < 2; ++row) {
    const int n = row == 0 ? m.teeth : m.teeth - 2;
    for (int t = 0; t < n; ++t) {
      const double u = (t + 0.5) / n * 2 - 1;  // -1 .. 1 across the mouth
      const double tx = x + u * m.w * 0.85;
      const double edge = (row == 0 ? -1 : 1) * m.h * (0.8 - 0.5 * u * u);
      const double len = m.h * rng.uniform(0.35, 0.7) * (std::fabs(u) > 0.6 ? 1.3 : 1.0);
      const double half = m.w * 0.07;
      const double base = y + edge;
      const double tip = base - (row == 0 ? -1 : 1) * len;
      polygon(cr, {{tx - half, base}, {tx, tip}, {tx + half, base}});
      fill_with(cr, linear(tx, base, tx, tip, {{0, 0.5, 0.45, 0.34}, {1, 0.86, 0.82, 0.7}}));
    }
  }
  cairo_set_source_rgba(cr, 0.75, 0.8, 0.7, 0.55);
  cairo_set_line_width(cr, std::max(1.0, m.w * 0.05));
  for (int side : {-1, 1}) {
    cairo_move_to(cr, x + side * m.w * 0.8, y + m.h * 0.3);
    cairo_curve_to(cr, x + side * m.w * 0.85, y + m.h * 1.5, x + side * m.w * 0.75, y + m.h * 2.2, x + side * m.w * 0.8,
                   y + m.h * 3.0);
    cairo_stroke(cr);
  }
}

// A mouth: a dark hole, long uneven teeth round its rim, a wet drool.
void paint_mouth(cairo_t* cr, const Mouth& m, Rng& rng) {
  if (m.jaws) {
    paint_jaws(cr, m, rng);
    return;
  }
  ellipse(cr, m.at.x, m.at.y, m.w, m.h);
  fill_with(cr, radial(m.at.x, m.at.y, 0, m.at.x, m.at.y, std::max(m.w, m.h),
      {{0, 0.25, 0.02, 0.03}, {1, 0.05, 0.0, 0.01}}));
  for (int t = 0; t < m.teeth; ++t) {
    const double a = (t + 0.5) * 2 * M_PI / m.teeth;
    const double bx = m.at.x + m.w * 0.95 * std::cos(a);
    const double by = m.at.y + m.h * 0.95 * std::sin(a);
    const double len = rng.uniform(0.3, 0.55);
    const double tx = m.at.x + (bx - m.at.x) * (1 - len);
    const double ty = m.at.y + (by - m.at.y) * (1 - len);
    const double side = std::max(m.w, m.h) * 0.09;
    const double nx = -std::sin(a) * side;
    const double ny = std::cos(a) * side;
    polygon(cr, {{bx + nx, by + ny}, {tx, ty}, {bx - nx, by - ny}});
    fill_with(cr, linear(bx, by, tx, ty, {{0, 0.55, 0.5, 0.38}, {1, 0.85, 0.82, 0.7}}));
  }
  cairo_set_source_rgba(cr, 0.6, 0.75, 0.5, 0.5);
  cairo_set_line_width(cr, std::max(1.0, m.w * 0.06));
  cairo_move_to(cr, m.at.x - m.w * 0.3, m.at.y + m.h * 0.8);
  cairo_curve_to(cr, m.at.x - m.w * 0.32, m.at.y + m.h * 1.2, m.at.x - m.w * 0.28, m.at.y + m.h * 1.4,
                 m.at.x - m.w * 0.3, m.at.y + m.h * 1.6);
  cairo_stroke(cr);
}

// An eye: a dark socket, then a white-hot core inside a halo of the eye's
// colour. Rooms multiply the picture by one colour, and only a core close to
// white keeps its brightness in every one of them; the core is at least one
// finished pixel across and sits on a pixel's centre, so downsampling
// never smears it into the halo.
void paint_eye(cairo_t* cr, const Eye& e) {
  const double px = kSS;
  const double x = (std::floor(e.at.x / px) + 0.5) * px;
  const double y = (std::floor(e.at.y / px) + 0.5) * px;
  const double core = std::max(e.r * 0.5, 0.9 * px);
  const double r = std::max(e.r * 1.25, core + 1.1 * px);
  cairo_arc(cr, x, y, std::max(e.r * 1.5, r + 0.6 * px), 0, 2 * M_PI);
  fill_rgba(cr, 0.03, 0.02, 0.03, 0.85);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  const double c = core / r;
  fill_with(cr, radial(x, y, 0, x, y, r,
      {{0, 1.0, 1.0, 1.0}, {c * 0.8, 1.0, 0.98, 0.94}, {std::min(0.95, c + 0.18), e.glow.r, e.glow.g, e.glow.b},
       {1, e.glow.r * 0.55, e.glow.g * 0.55, e.glow.b * 0.55}}));
}

void paint_eye_glow(cairo_t* cr, const Eye& e) {
  cairo_arc(cr, e.at.x, e.at.y, e.r * 2.6, 0, 2 * M_PI);
  fill_with(cr, radial(e.at.x, e.at.y, e.r, e.at.x, e.at.y, e.r * 2.6,
      {{0, e.glow.r, e.glow.g, e.glow.b, 0.5}, {1, e.glow.r, e.glow.g, e.glow.b, 0.0}}));
}

// A drop of ichor: a dark rim as the body's outline, green, a bright glint.
void paint_drop(cairo_t* cr, Vec3 v, float r) {
  cairo_arc(cr, v.x, v.y, r * 1.4, 0, 2 * M_PI);
  fill_rgb(cr, 0.03, 0.04, 0.02);
  cairo_arc(cr, v.x, v.y, r, 0, 2 * M_PI);
  fill_rgb(cr, 0.25, 0.45, 0.08);
  cairo_arc(cr, v.x - r * 0.3, v.y - r * 0.3, r * 0.35, 0, 2 * M_PI);
  fill_rgb(cr, 0.9, 1.0, 0.8);
}

// Renders a posed body into a keyed picture.
Pixels render(Body body, int w, int h, const Palette& pal, Key key, std::uint64_t seed) {
  body.transform(kSS, kSS, 0, 0);
  const int W = w * kSS;
  const int H = h * kSS;
  Sculpt sc = rasterise(body.solids, W, H, 2.2F * kSS);
  BodyLight light = pal.light;
  light.seed = seed;
  Image img = light_sculpt(sc, light);
  // Enlarged frames get wider light and shade at the edge, so they still
  // grade smoothly when each pixel becomes a block of nearly three.
  rim_light(img, kSS, pal.enlarged ? 1.4F : 1.0F);
  Rng rng(seed + 99);
  paint_over(img, [&](cairo_t* cr) {
    for (const Mouth& m : body.mouths) paint_mouth(cr, m, rng);
    // The eyes' glow spills only over the body itself, under the eyes so
    // their white cores stay white.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    for (const Eye& e : body.eyes) paint_eye_glow(cr, e);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const Eye& e : body.eyes) paint_eye(cr, e);
    for (const Vec3& v : body.splash) paint_drop(cr, v, body.splash_r);
  });
  Image small = downsample(img, kSS);
  // Frames the game draws enlarged (unfiltered, up to 2.75 times) end in a
  // soft dark falloff rather than a black fringe, without loose claw tips.
  if (pal.enlarged) {
    darken_partial_edges(small);
    drop_loose_pixels(small);
  }
  return finish_keyed(small, key, {0.05F, 0.05F, 0.06F});
}

// ---------------------------------------------------------------------------
// The alien: a tall, starved biped with a long skull, ribs showing, long
// arms with claws and backward-bending legs.

// Where a limb points: the upper arm or thigh, then the forearm or shin.
struct Limb {
  Vec3 upper, lower;
};

struct AlienPose {
  float lean = 0;        // body lean, + to the right
  float bob = 0;         // body drop in pixels
  float head_turn = 0;   // head tilt, radians
  float head_back = 0;   // head thrown back (shortens the neck, lifts the chin)
  Limb arm_l, arm_r;
  Limb leg_l, leg_r;
  float jaw = 0;         // 0 closed .. 1 wide
};

Body alien_body(const AlienPose& p, const Palette& pal) {
  Body b;
  b.tip = pal.tip;
  const Rgb skin = pal.skin;
  const Rgb belly = pal.belly;
  const Rgb bone = pal.bone;
  const Rgb claw = pal.claw;
  // Legs first: hips at y -88 above the floor at 0.
  const float hip_y = -88 + p.bob;
  const Vec3 pelvis{p.lean * 0.2F, hip_y, 0};
  const Vec3 hip_l = add(pelvis, {-11, 2, 0});
  const Vec3 hip_r = add(pelvis, {11, 2, 0});
  auto leg = [&](Vec3 hip, const Limb& d, float side) {
    const Vec3 knee = add(hip, scale(d.upper, 45));
    const Vec3 ankle = add(knee, scale(d.lower, 42));
    // Roped thighs and calves tapering to bony joints, so the legs have
    // weight rather than reading as tubes.
    b.cap(hip, 11, knee, 6.5F, skin, 0.45F);
    b.ell(add(hip, scale(d.upper, 15)), {11, 16, 10}, -side * 0.12F, skin, 0.45F);  // thigh muscle
    b.ell(add(add(hip, scale(d.upper, 24)), {side * 3, 0, 3}), {7, 11, 7}, side * 0.2F, skin, 0.45F);  // outer thigh
    b.ell(knee, {6.5F, 6, 6.5F}, 0, bone, 0.6F);
    b.cap(knee, 6, ankle, 3.4F, skin, 0.45F);
    b.ell(add(knee, scale(d.lower, 12)), {7.5F, 13, 7}, side * 0.05F, skin, 0.45F);  // calf
    b.ell(ankle, {4.5F, 4, 4.5F}, 0, bone, 0.6F);
    b.spike(add(knee, {side * 2, 2, -3}), dir(side * 0.5F, -0.3F, -0.6F), 9, 2.2F, bone);
    b.claws(ankle, dir(side * 0.3F, 1, 0.5F), 12, 2.1F, 3, 1.3F, skin, claw);
  };
  leg(hip_l, p.leg_l, -1);
  leg(hip_r, p.leg_r, 1);
  b.ell(pelvis, {16, 10, 10}, 0, skin, 0.4F);
  // Spine, a segmented belly and the ribcage.
  const float lean = p.lean;
  const Vec3 waist = add(pelvis, {lean * 0.5F, -20, -1});
  const Vec3 chest = add(pelvis, {lean, -50, 0});
  b.cap(pelvis, 8, waist, 7, belly, 0.5F);
  b.cap(waist, 7, chest, 11, belly, 0.5F);
  for (int k = 0; k < 3; ++k) {
    b.ell(lerp3(pelvis, waist, 0.2F + k * 0.45F, {0, 0, 5}), {7.5F, 4.5F, 4}, 0, belly, 0.55F);
  }
  b.ell(chest, {19, 22, 11}, lean * 0.01F, skin, 0.45F);
  for (int k = 0; k < 5; ++k) {
    const float y = -14 + k * 6.2F;
    const float half = 18.5F - static_cast<float>(k) * 1.5F;
    const Vec3 l = add(chest, {-half, y + 2, 4});
    const Vec3 m = add(chest, {-half * 0.45F, y + 5, 10});
    const Vec3 m2 = add(chest, {half * 0.45F, y + 5, 10});
    const Vec3 r = add(chest, {half, y + 2, 4});
    b.cap(l, 2.0F, m, 2.5F, bone, 0.6F);
    b.cap(m2, 2.5F, r, 2.0F, bone, 0.6F);
  }
  b.cap(add(chest, {0, -17, 9}), 2.6F, add(chest, {0, 15, 10}), 2.0F, bone, 0.6F);  // breastbone
  // Collar bones and shoulder muscles, arms, claws.
  const Vec3 sh_l = add(chest, {-20, -16, 0});
  const Vec3 sh_r = add(chest, {20, -16, 0});
  b.cap(add(chest, {-3, -19, 6}), 2.2F, sh_l, 2.6F, bone, 0.6F);
  b.cap(add(chest, {3, -19, 6}), 2.2F, sh_r, 2.6F, bone, 0.6F);
  auto arm = [&](Vec3 sh, const Limb& d, float side) {
    const Vec3 elbow = add(sh, scale(d.upper, 40));
    const Vec3 wrist = add(elbow, scale(d.lower, 42));
    // A knotted shoulder, a heavy upper arm and a forearm thick below the
    // elbow, narrowing to a bony wrist.
    b.ell(sh, {11, 9.5F, 9}, side * 0.2F, skin, 0.5F);
    b.cap(sh, 7, elbow, 5, skin, 0.45F);
    b.ell(add(sh, scale(d.upper, 15)), {8, 13, 7.5F}, -side * 0.15F, skin, 0.45F);  // biceps
    b.ell(elbow, {5.2F, 5.2F, 5.2F}, 0, bone, 0.6F);
    b.cap(elbow, 5.2F, wrist, 3.2F, skin, 0.45F);
    b.ell(add(elbow, scale(d.lower, 11)), {6.5F, 11, 6}, side * 0.1F, skin, 0.45F);  // forearm
    b.ell(wrist, {3.8F, 3.6F, 3.8F}, 0, bone, 0.6F);
    b.claws(wrist, d.lower, 20, 1.7F, 4, 0.95F, skin, claw);
    b.spike(add(sh, {side * 2, -4, -2}), dir(side * 0.7F, -1, -0.2F), 16, 3.2F, bone);
    b.spike(add(sh, {side * 6, 0, -3}), dir(side * 1, -0.5F, -0.2F), 10, 2.4F, bone);
    b.spike(add(elbow, {side * 3, 0, -1}), dir(side * 1, -0.2F, -0.3F), 9, 2.2F, bone);
  };
  arm(sh_l, p.arm_l, -1);
  arm(sh_r, p.arm_r, 1);
  // Neck and head.
  const Vec3 neck0 = add(chest, {0, -20, -2});
  const float nl = 15 - p.head_back * 5;
  const Vec3 neck1 = add(neck0, {std::sin(p.head_turn) * nl, -std::cos(p.head_turn) * nl, 2});
  b.cap(neck0, 8, neck1, 5.5F, skin, 0.5F);
  for (int s : {-1, 1}) b.cap(add(neck0, {s * 5.0F, 0, 2}), 2.0F, add(neck1, {s * 3.0F, 2, 4}), 1.6F, skin, 0.5F);
  const float ht = p.head_turn;
  auto rot = [&](float x, float y) { return Vec3{x * std::cos(ht) - y * std::sin(ht), x * std::sin(ht) + y * std::cos(ht), 0}; };
  const Vec3 head = add(neck1, rot(0, -15 - p.head_back * 4));
  // A skull like an inverted tear: a swollen dome of a crown over pinched
  // temples, and a face narrowing to the chin, so the head reads as a skull
  // and not a box.
  b.ell(head, {11, 14, 12}, ht, skin, 0.55F, 1);
  b.ell(add(head, rot(0, -17)), {15.5F, 15, 10}, ht, skin, 0.55F, 1);  // the swollen crown
  b.ell(add(head, rot(0, -24)), {11, 9, 8}, ht, skin, 0.55F, 1);       // swept back over the top
  for (int s : {-1, 1}) {
    b.ell(add(head, rot(s * 11.0F, -5)), {3.5F, 6, 5}, ht, mul(skin, 0.8F), 0.5F, 1);  // sunken temples
  }
  b.cap(add(head, rot(0, -26)), 1.6F, add(head, rot(0, -5)), 1.8F, bone, 0.7F);  // ridge
  b.ell(add(head, rot(0, -6)), {13, 4, 10}, ht, bone, 0.6F, 1);                // brow
  const Vec3 jaw_c = add(head, rot(0, 13 + p.jaw * 8));
  b.ell(jaw_c, {8.5F, 5.5F + p.jaw * 2.5F, 9}, ht, skin, 0.55F, 1);
  b.ell(add(jaw_c, rot(0, 4 + p.jaw * 2)), {5, 4, 7}, ht, skin, 0.55F, 1);  // pointed chin
  for (int s : {-1, 1}) {
    b.ell(add(head, rot(s * 9.0F, 3)), {4.5F, 3.5F, 6}, ht, bone, 0.6F, 1);  // cheek bones
    b.spike(add(head, rot(s * 11.0F, -18)), dir(s * 0.9F, -0.7F, -0.4F), 12, 2.6F, bone);
    b.spike(add(head, rot(s * 13.0F, -8)), dir(s * 1.0F, -0.2F, -0.4F), 8, 2.0F, bone);
  }
  // Eyes: two large and two small, glowing.
  for (int s : {-1, 1}) {
    b.eyes.push_back({add(head, rot(s * 6.0F, -1)), 2.9F, pal.eye});
    b.eyes.push_back({add(head, rot(s * 10.0F, -7)), 1.6F, pal.eye});
  }
  b.mouths.push_back({.at = add(head, rot(0, 9.5F + p.jaw * 5)),
                      .w = 7.0F - p.jaw * 1.5F,
                      .h = 1.3F + p.jaw * 7.5F,
                      .teeth = p.jaw > 0.3F ? 14 : 10});
  return b;
}

Palette alien_palette() {
  return {.skin = {0.46F, 0.38F, 0.4F}, .belly = {0.52F, 0.45F, 0.42F}, .bone = {0.62F, 0.56F, 0.47F},
          .claw = {0.1F, 0.08F, 0.07F}, .eye = {0.45F, 1.0F, 0.35F},
          .light = {.key_colour = {0.8F, 0.82F, 0.9F}, .rim_side = -1, .specular = 0.75F, .shininess = 34, .mottle = 0.4F,
                    .blotch = {0.36F, 0.34F, 0.24F}, .blotch_amount = 0.6F, .vein = {0.26F, 0.14F, 0.26F},
                    .veins = 0.5F, .bump = 0.022F, .wet = 1.0F}};
}

AlienPose alien_stand() {
  AlienPose p;
  p.arm_l = {dir(-0.35F, 1, 0), dir(-0.05F, 1, 0.2F)};
  p.arm_r = {dir(0.35F, 1, 0), dir(0.05F, 1, 0.2F)};
  p.leg_l = {dir(-0.12F, 1, 0.35F), dir(0.0F, 1, -0.35F)};
  p.leg_r = {dir(0.12F, 1, 0.35F), dir(0.0F, 1, -0.35F)};
  return p;
}

AlienPose alien_walk(int frame) {
  AlienPose p = alien_stand();
  if (frame == 2) {
    p.bob = 0;
    return p;
  }
  const float s = frame == 1 ? 1.0F : -1.0F;  // which leg steps
  p.bob = 3;
  p.lean = -s * 3;
  p.head_turn = -s * 0.06F;
  // Stepping leg lifted toward the viewer, the other carries the weight.
  Limb& step = frame == 1 ? p.leg_l : p.leg_r;
  Limb& stand = frame == 1 ? p.leg_r : p.leg_l;
  const float side = frame == 1 ? -1.0F : 1.0F;
  step = {dir(side * 0.15F, 0.75F, 0.9F), dir(side * 0.05F, 1, -0.8F)};
  stand = {dir(-side * 0.05F, 1, 0.2F), dir(0, 1, -0.2F)};
  // Arms swing against the legs.
  Limb& fwd = frame == 1 ? p.arm_r : p.arm_l;
  Limb& back = frame == 1 ? p.arm_l : p.arm_r;
  fwd = {dir(-side * 0.3F, 0.9F, 0.6F), dir(side * 0.1F, 0.7F, 0.8F)};
  back = {dir(side * 0.4F, 1, -0.4F), dir(side * 0.1F, 1, -0.3F)};
  return p;
}

AlienPose alien_attack() {
  AlienPose p = alien_stand();
  p.jaw = 1;
  p.head_back = 0.3F;
  p.arm_l = {dir(-0.55F, -1, 0.3F), dir(-0.15F, -1, 0.4F)};
  p.arm_r = {dir(0.55F, -1, 0.3F), dir(0.15F, -1, 0.4F)};
  p.leg_l = {dir(-0.3F, 1, 0.2F), dir(-0.1F, 1, -0.2F)};
  p.leg_r = {dir(0.3F, 1, 0.2F), dir(0.1F, 1, -0.2F)};
  return p;
}

AlienPose alien_death(int n) {
  AlienPose p = alien_stand();
  p.jaw = 0.8F;
  switch (n) {
    case 1:  // hit: recoils, arms flung out
      p.head_turn = -0.4F;
      p.head_back = 1;
      p.lean = -6;
      // Arms thrown forward at the viewer, foreshortened.
      p.arm_l = {dir(-0.35F, 0.15F, 1), dir(-0.25F, -0.35F, 1)};
      p.arm_r = {dir(0.4F, 0.0F, 1), dir(0.35F, -0.45F, 1)};
      break;
    case 2:  // convulses upward, arms up
      p.head_back = 1;
      p.head_turn = 0.25F;
      p.arm_l = {dir(-0.3F, -1, 0.2F), dir(-0.4F, -1, 0)};
      p.arm_r = {dir(0.45F, -1, 0.2F), dir(0.5F, -0.9F, 0)};
      p.leg_l = {dir(-0.2F, 1, 0), dir(-0.1F, 1, 0)};
      p.leg_r = {dir(0.25F, 1, 0), dir(0.1F, 1, 0)};
      break;
    case 3:  // knees give way
      p.bob = 44;
      p.lean = 8;
      p.head_turn = 0.5F;
      p.jaw = 0.5F;
      p.leg_l = {dir(-0.5F, 0.6F, 1), dir(-0.1F, 0.25F, -1)};
      p.leg_r = {dir(0.5F, 0.6F, 1), dir(0.1F, 0.25F, -1)};
      p.arm_l = {dir(-0.5F, 1, 0.3F), dir(-0.2F, 1, 0.3F)};
      p.arm_r = {dir(0.4F, 1, 0.4F), dir(0.7F, 1, 0.2F)};
      break;
    default:
      break;
  }
  return p;
}

// The last frame: the body slumped on the floor, ichor bursting up from it.
Body alien_remains(const Palette& pal, Rng& rng, float spray_h) {
  Body b;
  b.tip = pal.tip;
  b.cap({-30, -8, 0}, 9, {10, -10, 2}, 11, pal.skin, 0.5F);
  b.ell({18, -12, 3}, {12, 10, 10}, 0.3F, pal.skin, 0.55F, 1);
  b.cap({-28, -6, 3}, 5, {-52, -4, 0}, 3, pal.skin, 0.5F);
  b.cap({12, -8, 4}, 4, {44, -5, 2}, 2.5F, pal.skin, 0.5F);
  b.claws({44, -5, 2}, dir(1, 0.3F, 0), 12, 1.5F, 3, 1.0F, pal.skin, pal.claw);
  b.claws({-52, -4, 0}, dir(-1, 0.3F, 0), 12, 1.5F, 3, 1.0F, pal.skin, pal.claw);
  for (int k = 0; k < 4; ++k) b.cap({-18 + k * 7.0F, -18, 6}, 1.8F, {-16 + k * 7.0F, -6, 8}, 1.8F, pal.bone, 0.6F);
  // Puddle.
  b.ell({-4, -2, -4}, {50, 3, 3}, 0, {0.25F, 0.4F, 0.1F}, 1.0F);
  b.eyes.push_back({{22, -14, 12}, 1.6F, {0.25F, 0.5F, 0.2F}});
  // The burst: short thick spurts of ichor out of the body and a cloud of
  // drops thrown high above it, the biggest lowest.
  const Rgb ichor{0.3F, 0.5F, 0.1F};
  for (int i = 0; i < 9; ++i) {
    const double spread = rng.uniform(-0.8, 0.8);
    const double reach = rng.uniform(0.12, 0.4) * spray_h;
    const double x0 = rng.uniform(-20, 20);
    const double r0 = rng.uniform(3.0, 5.0);
    const Vec3 a{static_cast<float>(x0), -14, 10};
    const Vec3 tip{static_cast<float>(x0 + spread * reach), static_cast<float>(-14 - reach), 12};
    b.cap(a, static_cast<float>(r0), tip, static_cast<float>(r0 * 0.45), ichor, 1.0F);
    b.ell(tip, {static_cast<float>(r0 * 0.8), static_cast<float>(r0), 3}, 0, ichor, 1.0F);
  }
  for (int i = 0; i < 44; ++i) {
    const double t = rng.uniform(0.15, 1.0);
    const double x = rng.uniform(-45, 45) * (0.3 + t * 0.7);
    const double r = rng.uniform(1.0, 3.2) * (1.3 - t * 0.6);
    const double stretch = rng.uniform(1.0, 1.8);
    b.ell({static_cast<float>(x), static_cast<float>(-14 - t * spray_h), 14},
          {static_cast<float>(r), static_cast<float>(r * stretch), static_cast<float>(r)}, static_cast<float>(x * 0.01),
          ichor, 1.0F);
  }
  return b;
}

// ---------------------------------------------------------------------------
// The boss: a hulking brute with a small armoured head, a heavy jaw, huge
// arms reaching to the floor and bone plates along its shoulders.

struct BossPose {
  float bob = 0;
  float lean = 0;
  float arms_up = 0;  // 0 hanging .. 1 raised over the head
  float step = 0;     // -1 .. 1, which leg forward
  float jaw = 0.2F;
  float head_back = 0;
  float collapse = 0;  // 0 standing .. 1 fallen forward on its knees
};

Body boss_body(const BossPose& p, const Palette& pal) {
  Body b;
  b.tip = pal.tip;
  const Rgb skin = pal.skin;
  const Rgb bone = pal.bone;
  const float drop = p.collapse * 60;
  const Vec3 pelvis{p.lean * 0.3F, -92 + p.bob + drop, 0};
  // Short, massive legs.
  for (int s : {-1, 1}) {
    const float lift = (s < 0 ? std::max(0.0F, p.step) : std::max(0.0F, -p.step));
    const Vec3 hip = add(pelvis, {s * 20.0F, 4, 0});
    Vec3 knee = add(hip, {s * 10.0F, 44 - lift * 10 - p.collapse * 20, 10 + lift * 18 + p.collapse * 30});
    Vec3 foot{s * 34.0F, -6 - lift * 6, 8};
    if (p.collapse > 0) foot = add(knee, {s * 4.0F, 20, -28});
    b.cap(hip, 19, knee, 10, skin, 0.4F);
    b.ell(lerp3(hip, knee, 0.35F, {s * 4.0F, 0, 6}), {17, 24, 15}, s * 0.2F, skin, 0.45F);  // thigh
    b.cap(knee, 10, foot, 6, skin, 0.4F);
    b.ell(lerp3(knee, foot, 0.3F, {s * 3.0F, 0, 4}), {11, 15, 10}, -s * 0.15F, skin, 0.45F);  // calf
    b.ell(knee, {10, 9, 9}, 0, bone, 0.6F);
    b.spike(add(knee, {s * 6.0F, 0, 2}), dir(s * 0.8F, -0.2F, 0.4F), 12, 3.2F, bone);
    b.claws(foot, dir(s * 0.3F, 0.4F, 1), 18, 3.6F, 3, 1.2F, skin, pal.claw);
  }
  b.ell(pelvis, {30, 18, 18}, 0, skin, 0.4F);
  // Barrel torso leaning forward.
  const Vec3 belly = add(pelvis, {p.lean * 0.5F, -30, 8});
  const Vec3 chest = add(pelvis, {p.lean, -70 + p.collapse * 10, 6 + p.collapse * 10});
  b.ell(belly, {32, 30, 22}, 0, pal.belly, 0.5F);
  b.ell(chest, {52, 36, 26}, p.lean * 0.01F, skin, 0.45F);
  for (int s : {-1, 1}) {
    b.ell(add(chest, {s * 22.0F, 2, 16}), {24, 18, 14}, s * 0.25F, skin, 0.5F);  // pectorals
    b.ell(add(chest, {s * 34.0F, -28, 6}), {22, 14, 14}, s * 0.5F, skin, 0.5F);   // trapezius
  }
  // Bone plates along the shoulders and a row of spines.
  for (int k = 0; k < 5; ++k) {
    const float x = -44 + k * 22.0F;
    const float y = -28 + std::fabs(x) * 0.25F;
    b.ell(add(chest, {x, y, 12}), {10, 7, 8}, x * 0.01F, bone, 0.7F);
    b.spike(add(chest, {x * 0.9F, y - 4, 4}), dir(x * 0.02F, -1, -0.2F), 16 - std::fabs(x) * 0.1F, 4, bone);
  }
  for (int k = 0; k < 3; ++k) {
    for (int s : {-1, 1}) {
      b.ell(add(belly, {s * 9.0F, -14 + k * 12.0F, 18}), {8.5F, 5.5F, 6}, 0, pal.belly, 0.55F);  // belly plates
    }
  }
  // Arms: huge, hanging to the floor or raised.
  for (int s : {-1, 1}) {
    const Vec3 sh = add(chest, {s * 50.0F, -18, 0});
    const float up = p.arms_up;
    const Vec3 elbow = add(sh, {s * (22 + up * 10), 52 - up * 110, 10});
    const Vec3 wrist = add(elbow, {s * (8 - up * 6), 50 - up * 100, 14});
    b.ell(add(sh, {0, -4, 0}), {25, 21, 18}, s * 0.3F, skin, 0.45F);  // deltoid
    b.cap(sh, 13, elbow, 9, skin, 0.45F);
    b.ell(lerp3(sh, elbow, 0.45F, {s * 3.0F, 0, 6}), {14, 20, 12}, -s * 0.3F, skin, 0.45F);  // biceps
    // A forearm heavier than the upper arm, ending in a big clawed hand.
    b.cap(elbow, 12, wrist, 10, skin, 0.45F);
    b.ell(lerp3(elbow, wrist, 0.35F, {s * 4.0F, 0, 6}), {17, 22, 13}, s * 0.15F, skin, 0.45F);  // forearm
    b.ell(wrist, {15, 12, 11}, 0, skin, 0.45F);  // hand
    b.ell(elbow, {9, 9, 9}, 0, bone, 0.6F);
    b.spike(add(elbow, {s * 8.0F, 0, -4}), dir(s * 1, 0.2F - up, -0.3F), 20, 4.5F, bone);
    b.spike(lerp3(elbow, wrist, 0.5F, {s * 10.0F, 0, -2}), dir(s * 1, -0.1F, -0.3F), 12, 3.2F, bone);
    b.claws(wrist, dir(s * 0.2F, up > 0.5F ? -1.0F : 1.0F, 0.4F), 34, 4.2F, 4, 1.1F, skin, pal.claw);
  }
  // A big armoured head thrust forward between the raised shoulders, a
  // heavy underslung jaw with tusks, horns sweeping back.
  const Vec3 head = add(chest, {0, -30 - p.head_back * 8, 30});
  b.ell(head, {28, 25, 22}, 0, skin, 0.5F, 1);
  b.ell(add(head, {0, -14, -2}), {27, 12, 16}, 0, bone, 0.7F, 1);  // brow plate
  b.ell(add(head, {0, -24, -8}), {18, 10, 12}, 0, bone, 0.7F, 1);  // crest
  const Vec3 jaw = add(head, {0, 18 + p.jaw * 14, 8});
  b.ell(jaw, {25, 12 + p.jaw * 4, 18}, 0, skin, 0.5F, 1);
  for (int s : {-1, 1}) {
    b.ell(add(head, {s * 16.0F, 2, 12}), {9, 8, 9}, 0, bone, 0.6F, 1);  // cheek bones
    const Vec3 h0 = add(head, {s * 22.0F, -14, 0});
    const Vec3 h1 = add(h0, {s * 18.0F, -10, -4});
    b.cap(h0, 7, h1, 4.5F, bone, 0.7F);
    b.cap(h1, 4.5F, add(h1, {s * 6.0F, -18, -6}), 0.8F, bone, 0.8F);  // horns
    b.spike(add(jaw, {s * 16.0F, -4, 10}), dir(s * 0.25F, -1, 0.3F), 16, 3.4F, bone);  // tusks
    b.eyes.push_back({add(head, {s * 10.0F, -4, 20}), 4.2F, pal.eye});
    b.eyes.push_back({add(head, {s * 19.0F, -8, 15}), 2.6F, pal.eye});
  }
  b.mouths.push_back({.at = add(head, {0, 16 + p.jaw * 8, 24}),
                      .w = 17 + p.jaw * 3,
                      .h = 2.5F + p.jaw * 9,
                      .teeth = 11,
                      .jaws = true});
  return b;
}

Palette boss_palette() {
  return {.skin = {0.46F, 0.26F, 0.22F}, .belly = {0.52F, 0.36F, 0.3F}, .bone = {0.62F, 0.57F, 0.47F},
          .claw = {0.1F, 0.08F, 0.07F}, .eye = {1.0F, 0.55F, 0.1F},
          .light = {.key_colour = {0.85F, 0.85F, 0.9F}, .rim_side = -1, .under_colour = {0.3F, 0.5F, 0.2F}, .specular = 0.55F,
                    .shininess = 20, .blotch = {0.3F, 0.24F, 0.16F}, .blotch_amount = 0.55F,
                    .vein = {0.22F, 0.08F, 0.12F}, .veins = 0.6F, .bump = 0.025F, .wet = 0.9F}};
}

// ---------------------------------------------------------------------------
// The bull: a charging beast seen head-on. A huge crest of neck and
// shoulder rises behind a head carried low, the horns swept out and then
// forward at the viewer; jointed forelegs on cloven hooves, the hind legs
// behind them, a wide mouth across the muzzle.

struct BullPose {
  float rear = 0;   // 0 on all fours .. 1 a foreleg raised, head up to bellow
  float jaw = 0.2F;
  float head_down = 0;  // -1 thrown back in pain .. 1 hanging
  float collapse = 0;  // 0 .. 1 fallen
  float roll = 0;      // sideways tilt of the fallen body
  float buckle = 0;    // 0 .. 1 the left foreleg folding under it
};

// One foreleg from the shoulder: forearm, knee, cannon, fetlock, hoof.
void bull_foreleg(Body& b, Vec3 sh, Vec3 knee, Vec3 fetlock, float s, const Palette& pal) {
  const Rgb hide = pal.skin;
  const Rgb dark = mul(hide, 0.75F);
  // A forearm swelling under the shoulder and tapering hard to a knobbed
  // knee; below it a lean cannon, so the joints read even head-on.
  b.cap(sh, 24, knee, 9, hide, 0.4F);
  b.ell(lerp3(sh, knee, 0.28F, {s * 5.0F, 0, 8}), {23, 32, 18}, s * 0.14F, hide, 0.45F);  // forearm muscle
  b.ell(lerp3(sh, knee, 0.62F, {-s * 3.0F, 0, 6}), {13, 16, 12}, -s * 0.1F, hide, 0.45F);
  b.ell(knee, {12.5F, 11.5F, 12}, 0, dark, 0.45F);                                          // knee
  b.cap(knee, 7.5F, fetlock, 6.5F, hide, 0.4F);                                             // cannon
  b.ell(lerp3(knee, fetlock, 0.45F, {0, 0, -2}), {7, 12, 7}, 0, hide, 0.4F);               // tendon
  b.ell(fetlock, {10, 9, 9.5F}, 0, dark, 0.4F);
  // The cloven hoof, broad and set a little forward of the fetlock.
  const Vec3 hoof = add(fetlock, {s * 1.0F, 10, 6});
  b.cap(fetlock, 8, hoof, 10, dark, 0.4F);
  for (int k : {-1, 1}) b.ell(add(hoof, {k * 6.0F, 5, 5}), {7.0F, 7.0F, 8}, k * 0.2F, pal.claw, 0.85F);
  b.cap(add(hoof, {-12, 11, 6}), 1.6F, add(hoof, {12, 11, 6}), 1.6F, mul(pal.claw, 0.6F), 0.5F);  // the cleft's shadow
}

Body bull_body(const BullPose& p, const Palette& pal) {
  Body b;
  b.tip = pal.tip;
  const Rgb hide = pal.skin;
  const Rgb dark = mul(hide, 0.7F);
  const Rgb bone = pal.bone;
  const float r = p.rear;
  const float c = p.collapse;
  const float drop = c * 75;
  // Hind quarters and hind legs behind the chest, hocks bent back.
  const Vec3 rump{0, -128 + drop, -120};
  b.ell(rump, {44, 40, 30}, 0, hide, 0.4F);
  b.ell({0, -120 + drop, -62}, {50, 42, 46}, 0, hide, 0.4F);  // barrel
  for (int s : {-1, 1}) {
    const Vec3 hip = add(rump, {s * 34.0F, 4, 6});
    const Vec3 hock = c > 0.5F ? add(hip, {s * 22.0F, 40, 10}) : Vec3{s * 48.0F, -50, -132};
    const Vec3 foot = c > 0.5F ? add(hock, {s * 16.0F, 14, 10}) : Vec3{s * 46.0F, -10, -118};
    b.cap(hip, 20, hock, 9, hide, 0.4F);
    b.ell(lerp3(hip, hock, 0.3F, {s * 3.0F, 0, 4}), {19, 26, 16}, 0, hide, 0.4F);  // ham
    b.ell(hock, {8, 9, 8}, 0, dark, 0.4F);
    b.cap(hock, 7.5F, foot, 6.5F, hide, 0.4F);
    for (int k : {-1, 1}) b.ell(add(foot, {k * 4.0F, 4, 2}), {5, 5.5F, 6}, 0, pal.claw, 0.8F);
  }
  // The forequarters: a deep chest, heavy shoulders and the crest of the
  // neck rising above the lowered head. Rearing lifts them.
  const Vec3 chest{0, -136 - r * 40 + drop, 12};
  b.ell(chest, {60, 44, 40}, p.roll, hide, 0.45F);
  b.ell(add(chest, {0, 34, 22}), {30, 26, 20}, 0, dark, 0.4F);  // dewlap and brisket
  // A fallen bull's crest sags down over its shoulders.
  const float sag = 1.0F - 0.45F * c;
  b.ell(add(chest, {0, -42 * sag, -16}), {52, 33 * sag, 34}, p.roll, hide, 0.45F);  // neck crest
  b.ell(add(chest, {0, -58 * sag, -26}), {36, 19 * sag, 26}, p.roll, mul(hide, 0.85F), 0.4F);  // the hump's top
  for (int s : {-1, 1}) {
    b.ell(add(chest, {s * 46.0F, -8, 10}), {28, 38, 26}, s * 0.25F, hide, 0.45F);   // shoulder
    b.ell(add(chest, {s * 30.0F, -40, 4}), {26, 22, 22}, s * 0.5F, hide, 0.45F);    // neck muscle
  }
  // A shaggy mane over the crest: coarse dark locks.
  for (int k = 0; k < 7; ++k) {
    const float x = -39 + k * 13.0F;
    b.ell(add(chest, {x * 0.92F, (-66 + std::fabs(x) * 0.3F) * sag, -8}), {9, 7, 8}, x * 0.02F, mul(hide, 0.6F), 0.3F);
  }
  // Forelegs: jointed columns, or one leg raised to paw the ground.
  for (int s : {-1, 1}) {
    const Vec3 sh = add(chest, {s * 44.0F, 22, 16});
    Vec3 knee{s * 43.0F, -56, 26};
    Vec3 fet{s * 46.0F, -22, 26};
    if (r > 0 && s > 0) {
      knee = add(sh, {s * 8.0F, 36 - r * 14, 26 + r * 20});
      fet = add(knee, {s * 2.0F, 24, -10 + r * 6});
    }
    if (c > 0) {
      knee = add(sh, {s * 26.0F, 26, 28});
      fet = add(knee, {s * 26.0F, 14, 10});
    }
    if (s < 0 && p.buckle > 0) {
      knee = add(sh, {s * 14.0F, 44 - p.buckle * 12, 18 + p.buckle * 30});
      fet = add(knee, {s * -8.0F * p.buckle, 28 - p.buckle * 16, -18 * p.buckle});
    }
    bull_foreleg(b, sh, knee, fet, static_cast<float>(s), pal);
  }
  // The head, carried low in front of the chest (thrown back it lifts):
  // broad flat forehead, a face narrowing to a wide wet muzzle, small eyes
  // deep at the sides under the brow.
  const Vec3 head = add(chest, {0, 34 + p.head_down * 20 - r * 26, 60});
  auto H = [&](float x, float y, float z) { return add(head, {x, y, z}); };
  const std::size_t head_solids = b.solids.size();
  const std::size_t head_eyes = b.eyes.size();
  b.ell(H(0, -8, 0), {30, 24, 24}, 0, hide, 0.5F, 1);                 // forehead
  b.cap(H(0, -2, 4), 23, H(0, 32, 16), 17, hide, 0.5F, 1);            // face
  b.ell(H(0, 42, 22), {22, 14, 16}, 0, mul(hide, 1.15F), 0.75F, 1);   // muzzle
  for (int s : {-1, 1}) {
    b.ell(H(s * 14.0F, -8, 18), {13, 6.5F, 8}, s * -0.25F, hide, 0.5F, 1);   // brow ridges
    b.ell(H(s * 19.0F, 12, 12), {9, 15, 10}, s * 0.2F, hide, 0.5F, 1);       // cheeks
    b.ell(H(s * 36.0F, -2, -6), {13, 6, 5}, s * 0.45F, dark, 0.4F, 1);      // ears, drooping
    b.ell(H(s * 8.0F, 44, 37), {4.5F, 3.2F, 2}, s * 0.4F, {0.04F, 0.02F, 0.02F}, 0.2F, 1);  // nostrils
    b.eyes.push_back({H(s * 21.0F, -1, 17), 3.6F, pal.eye});
    // Horns: thick at the poll, out to the side, then forward and up at the
    // viewer, the pale horn darkening to black points.
    const Vec3 h0 = H(s * 22.0F, -22, 2);
    const Vec3 h1 = add(h0, {s * 36.0F, -2, 8});
    const Vec3 h2 = add(h1, {s * 16.0F, -22, 22});
    const Vec3 h3 = add(h2, {-s * 9.0F, -22, 20});
    b.cap(h0, 11, h1, 8, bone, 0.7F);
    b.cap(h1, 8, h2, 5.5F, bone, 0.75F);
    b.cap(h2, 5.5F, lerp3(h2, h3, 0.5F, {0, 0, 0}), 3.4F, mul(bone, 0.8F), 0.8F);
    b.cap(lerp3(h2, h3, 0.5F, {0, 0, 0}), 3.4F, h3, 1.0F, mul(bone, 0.55F), 0.85F);
    for (int k = 0; k < 3; ++k) {
      const Vec3 ring = lerp3(h0, h1, 0.2F + k * 0.3F, {0, 0, 0});
      b.ell(ring, {2.2F, 9.5F - k * 0.8F, 9}, s * 0.2F, mul(bone, 0.82F), 0.6F);
    }
  }
  // Curls of coarse hair on the poll between the horns.
  for (int k = 0; k < 5; ++k) b.ell(H(-12 + k * 6.0F, -24 + (k % 2) * 3.0F, 16), {5, 4, 4}, 0, mul(hide, 0.6F), 0.3F, 1);
  b.ell(H(0, 54 + p.jaw * 9, 14), {18, 7 + p.jaw * 3, 12}, 0, mul(hide, 0.9F), 0.6F, 1);  // lower jaw
  b.mouths.push_back({.at = H(0, 51 + p.jaw * 5, 31),
                      .w = 16 + p.jaw * 2,
                      .h = 1.6F + p.jaw * 6,
                      .teeth = 10,
                      .jaws = true});
  // The head was modelled a size too small for the body: grow it about its
  // middle, horns, eyes and mouth with it.
  b.grow(head, 1.2F, head_solids, head_eyes, b.mouths.size() - 1);
  return b;
}

Palette bull_palette() {
  return {.skin = {0.34F, 0.26F, 0.21F}, .belly = {0.4F, 0.32F, 0.27F}, .bone = {0.8F, 0.74F, 0.62F},
          .claw = {0.12F, 0.1F, 0.09F}, .eye = {1.0F, 0.22F, 0.08F},
          .light = {.key_colour = {0.85F, 0.85F, 0.9F}, .rim_side = -1, .specular = 0.45F, .shininess = 18,
                    .blotch = {0.4F, 0.22F, 0.18F}, .blotch_amount = 0.45F, .vein = {0.2F, 0.08F, 0.08F}, .veins = 0.35F,
                    .bump = 0.03F, .wet = 0.6F}};
}

// Lunges and death frames are drawn up to 2.75 times their size without
// smoothing: calmer skin (less fine mottle and bumps) and blunter points, so
// no one-pixel speck or spike turns into a block.
Palette enlarged(Palette p) {
  p.light.mottle *= 0.5F;
  p.light.bump *= 0.4F;
  p.light.veins *= 0.5F;
  p.tip = 1.2F;
  // Claws of dark horn rather than black, so their edges do not break up
  // into black specks.
  p.claw = {p.claw.r + (p.bone.r - p.claw.r) * 0.35F, p.claw.g + (p.bone.g - p.claw.g) * 0.35F,
            p.claw.b + (p.bone.b - p.claw.b) * 0.35F};
  p.enlarged = true;
  return p;
}

// The frame a pose is fitted into: w x h, the body as large as `size`
// allows, `top` rows kept clear above it.
struct Frame {
  int w, h;
  float size;
  float top = 2.0F;
};

// Fits a posed body into its frame, then renders and saves it.
bool save_pose(PictureWriter& out, const std::string& file, Body b, const Frame& f, const Palette& pal, Key key,
               std::uint64_t seed) {
  fit(b, f.w, f.h, f.size, 2.0F, f.top);
  return out.save(file, render(std::move(b), f.w, f.h, pal, key, seed));
}

std::string numbered(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }

bool draw_aliens(PictureWriter& out, Rng& rng) {
  const Palette ap = alien_palette();
  const Palette big = enlarged(ap);
  const Key W = Key::White;
  bool ok = true;
  for (int f = 1; f <= 3; ++f) {
    ok = save_pose(out, numbered("enemy", f), alien_body(alien_walk(f), ap), {129, 205, 1.0F}, ap, W, 5000 + f) && ok;
  }
  ok = save_pose(out, "enemya1.png", alien_body(alien_attack(), big), {142, 277, 1.0F}, big, W, 5010) && ok;
  const int death_h[4] = {258, 277, 197, 277};
  for (int n = 1; n <= 4; ++n) {
    Body b = n < 4 ? alien_body(alien_death(n), big) : alien_remains(big, rng, 200);
    ok = save_pose(out, numbered("enemyd", n), std::move(b), {142, death_h[n - 1], 1.0F}, big, W, 5020 + n) && ok;
  }
  return ok;
}

bool draw_boss(PictureWriter& out) {
  const Palette bp = boss_palette();
  const Palette big = enlarged(bp);
  const Key M = Key::Magenta;
  bool ok = true;
  const float steps[3] = {1, 0, -1};
  for (int f = 1; f <= 3; ++f) {
    const float step = steps[f - 1];
    const BossPose p{.bob = f == 2 ? 0.0F : 4.0F, .lean = -step * 4, .step = step};
    ok = save_pose(out, numbered("boss", f), boss_body(p, bp), {267, 273, 1.25F}, bp, M, 5100 + f) && ok;
  }
  const BossPose lunge{.arms_up = 1, .jaw = 1, .head_back = 0.5F};
  ok = save_pose(out, "bossa1.png", boss_body(lunge, big), {250, 300, 1.25F}, big, M, 5110) && ok;
  const int death_h[4] = {286, 263, 206, 142};
  const float arms[4] = {0.7F, 0.4F, 0.0F, 0.0F};
  const float collapse[4] = {0.0F, 0.3F, 0.7F, 1.0F};
  for (int n = 1; n <= 4; ++n) {
    const BossPose p{.lean = n == 1 ? -8.0F : 6.0F * static_cast<float>(n),
                     .arms_up = arms[n - 1],
                     .jaw = 0.9F,
                     .head_back = n == 1 ? 1.0F : 0.0F,
                     .collapse = collapse[n - 1]};
    Body b = boss_body(p, big);
    // The last two frames topple sideways onto the floor.
    if (n >= 3) b.rotate(n == 3 ? 0.45F : 1.45F);
    ok = save_pose(out, numbered("bossd", n), std::move(b), {250, death_h[n - 1], 1.25F}, big, M, 5120 + n) && ok;
  }
  return ok;
}

bool draw_bull(PictureWriter& out, Rng& rng) {
  const Palette up = bull_palette();
  const Palette big = enlarged(up);
  const Key M = Key::Magenta;
  bool ok = true;
  // Its walking picture is drawn from the top of the screen, so the top bar
  // hides its first 38 rows: the body keeps below them.
  ok = save_pose(out, "bull1.png", bull_body({}, up), {267, 273, 1.2F, 44.0F}, up, M, 5200) && ok;
  ok = save_pose(out, "bulla1.png", bull_body({.rear = 1, .jaw = 1, .head_down = -0.6F}, big), {250, 300, 1.2F, 14.0F}, big, M, 5201) && ok;
  // Dying: rears with its head thrown back, staggers as a foreleg folds,
  // crashes onto its knees, and lies on its side.
  struct BullDeath {
    int h;
    float rear, collapse, head_down, buckle, turn;
    int drops;
  };
  const BullDeath deaths[4] = {{271, 0.7F, 0.0F, -1.0F, 0.0F, -0.12F, 0},
                               {300, 0.2F, 0.0F, 0.3F, 1.0F, 0.28F, 14},
                               {300, 0.0F, 0.7F, 1.0F, 0.5F, 0.7F, 0},
                               {300, 0.0F, 1.0F, 1.0F, 0.0F, 1.4F, 0}};
  for (int n = 1; n <= 4; ++n) {
    const BullDeath& d = deaths[n - 1];
    const BullPose p{.rear = d.rear, .jaw = 0.9F, .head_down = d.head_down, .collapse = d.collapse, .buckle = d.buckle};
    Body b = bull_body(p, big);
    for (int k = 0; k < d.drops; ++k) {
      // Ichor spurting up from the wounded neck.
      const double x = rng.uniform(-45, 45);
      const double y = rng.uniform(-235, -175);
      b.splash.push_back({static_cast<float>(x), static_cast<float>(y), 80});
    }
    b.splash_r = 3.5F;
    b.rotate(d.turn);
    ok = save_pose(out, numbered("bulld", n), std::move(b), {250, d.h, 1.2F}, big, M, 5210 + n) && ok;
  }
  return ok;
}

}  // namespace

bool draw_creatures(PictureWriter& out) {
  Rng rng(5000);  // the aliens' remains, then the bull's spurting ichor
  bool ok = draw_aliens(out, rng);
  ok = draw_boss(out) && ok;
  ok = draw_bull(out, rng) && ok;
  return ok;
}

}  // namespace assetgen
