// The aliens, the boss and the bull: walking frames, the lunge and four
// death frames each, sculpted from capsules and ellipsoids, lit cold with a
// cyan rim and a green under-light, eyes glowing.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/noise.h"
#include "common/rng.h"
#include "common/sculpt.h"
#include "pictures/groups.h"

namespace assetgen {

namespace {

constexpr int kSS = 3;

Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scale(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
Vec3 dir(float x, float y, float z) {
  const float l = std::sqrt(x * x + y * y + z * z);
  return {x / l, y / l, z / l};
}
Vec3 lerp(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

struct Eye {
  Vec3 at;
  float r;
  Rgb glow;
};

struct Mouth {
  bool open = false;
  Vec3 at;          // centre of the mouth
  float w = 0, h = 0;
  int teeth = 0;
};

// A creature in one pose: solids in frame pixels, plus what is painted on.
struct Body {
  std::vector<Solid> solids;
  std::vector<Eye> eyes;
  std::vector<Mouth> mouths;
  std::vector<Vec3> splash;  // centres of ichor drops (death frames)
  float splash_r = 0;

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
      const Vec3 tip = add(mid, scale(dir(d.x + t * 0.3F, d.y, d.z), len * 0.6F));
      cap(at, r, mid, r * 0.8F, skin, 0.5F);
      cap(mid, r * 0.8F, tip, 0.25F, nail, 0.9F);
    }
  }
  void spike(Vec3 base, Vec3 d, float len, float r, Rgb c) { cap(base, r, add(base, scale(d, len)), 0.3F, c, 0.8F); }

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
void fit(Body& b, int w, int h, float size, float margin = 2.0F) {
  float x0, y0, x1, y1;
  b.bounds(x0, y0, x1, y1);
  float k = size;
  const float bw = (x1 - x0) * k;
  const float bh = (y1 - y0) * k;
  const float room_w = static_cast<float>(w) - 2 * margin;
  const float room_h = static_cast<float>(h) - 2 * margin;
  if (bw > room_w) k *= room_w / bw;
  if (bh > room_h) k *= room_h / bh;
  const float cx = (x0 + x1) / 2 * k;
  b.transform(k, k, static_cast<float>(w) / 2 - cx, static_cast<float>(h) - margin - y1 * k);
}

struct Palette {
  Rgb skin, belly, bone, claw, eye;
  BodyLight light;
};

// Renders a posed body into a keyed picture.
Pixels render(Body body, int w, int h, const Palette& pal, Key key, std::uint64_t seed) {
  body.transform(kSS, kSS, 0, 0);
  const int W = w * kSS;
  const int H = h * kSS;
  Sculpt sc = rasterise(body.solids, W, H, 2.2F * kSS);
  BodyLight light = pal.light;
  light.seed = seed;
  Image img = light_sculpt(sc, light);
  // Painted details: mouths, eyes and their glow, ichor.
  cairo_surface_t* surf = surface_from_image(img);
  cairo_t* cr = cairo_create(surf);
  Rng rng(seed + 99);
  for (const Mouth& m : body.mouths) {
    cairo_save(cr);
    cairo_translate(cr, m.at.x, m.at.y);
    cairo_scale(cr, m.w, m.h);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(m.at.x, m.at.y, 0, m.at.x, m.at.y, std::max(m.w, m.h));
    cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.02, 0.03);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.0, 0.01);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Teeth round the rim, long and uneven.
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
      cairo_move_to(cr, bx + nx, by + ny);
      cairo_line_to(cr, tx, ty);
      cairo_line_to(cr, bx - nx, by - ny);
      cairo_close_path(cr);
      cairo_pattern_t* tg = cairo_pattern_create_linear(bx, by, tx, ty);
      cairo_pattern_add_color_stop_rgb(tg, 0, 0.55, 0.5, 0.38);
      cairo_pattern_add_color_stop_rgb(tg, 1, 0.85, 0.82, 0.7);
      cairo_set_source(cr, tg);
      cairo_fill(cr);
      cairo_pattern_destroy(tg);
    }
    // Wet drool.
    cairo_set_source_rgba(cr, 0.6, 0.75, 0.5, 0.5);
    cairo_set_line_width(cr, std::max(1.0, m.w * 0.06));
    cairo_move_to(cr, m.at.x - m.w * 0.3, m.at.y + m.h * 0.8);
    cairo_curve_to(cr, m.at.x - m.w * 0.32, m.at.y + m.h * 1.2, m.at.x - m.w * 0.28, m.at.y + m.h * 1.4,
                   m.at.x - m.w * 0.3, m.at.y + m.h * 1.6);
    cairo_stroke(cr);
  }
  for (const Eye& e : body.eyes) {
    // Dark socket, glowing eye, hot centre.
    cairo_arc(cr, e.at.x, e.at.y, e.r * 1.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.03, 0.02, 0.03, 0.85);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(e.at.x, e.at.y, 0, e.at.x, e.at.y, e.r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 1.0, 0.85);
    cairo_pattern_add_color_stop_rgb(g, 0.4, e.glow.r, e.glow.g, e.glow.b);
    cairo_pattern_add_color_stop_rgb(g, 1, e.glow.r * 0.4, e.glow.g * 0.4, e.glow.b * 0.4);
    cairo_arc(cr, e.at.x, e.at.y, e.r, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  // Glow spilling round the eyes, only over the body itself.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  for (const Eye& e : body.eyes) {
    cairo_pattern_t* g = cairo_pattern_create_radial(e.at.x, e.at.y, e.r, e.at.x, e.at.y, e.r * 4);
    cairo_pattern_add_color_stop_rgba(g, 0, e.glow.r, e.glow.g, e.glow.b, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, e.glow.r, e.glow.g, e.glow.b, 0.0);
    cairo_arc(cr, e.at.x, e.at.y, e.r * 4, 0, 2 * M_PI);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (const Vec3& v : body.splash) {
    cairo_arc(cr, v.x, v.y, body.splash_r, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.25, 0.45, 0.08);
    cairo_fill(cr);
    cairo_arc(cr, v.x - body.splash_r * 0.3, v.y - body.splash_r * 0.3, body.splash_r * 0.35, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.6, 0.85, 0.35);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  img = image_from_surface(surf);
  cairo_surface_destroy(surf);
  return finish_keyed(downsample(img, kSS), key, {0.05F, 0.05F, 0.06F});
}

// ---------------------------------------------------------------------------
// The alien: a tall, starved biped with a long skull, ribs showing, long
// arms with claws and backward-bending legs.

struct AlienPose {
  float lean = 0;        // body lean, + to the right
  float bob = 0;         // body drop in pixels
  float head_turn = 0;   // head tilt, radians
  float head_back = 0;   // head thrown back (shortens the neck, lifts the chin)
  Vec3 arm_l[2], arm_r[2];  // directions of upper arm and forearm
  Vec3 leg_l[2], leg_r[2];  // directions of thigh and shin
  float jaw = 0;         // 0 closed .. 1 wide
  float crouch = 0;      // 0 standing .. 1 on the knees
  bool lying = false;
};

Body alien_body(const AlienPose& p, const Palette& pal, Rng& rng) {
  Body b;
  const Rgb skin = pal.skin;
  const Rgb belly = pal.belly;
  const Rgb bone = pal.bone;
  const Rgb claw = pal.claw;
  // Legs first: hips at y -86 above the floor at 0.
  const float hip_y = -86 + p.bob;
  const Vec3 pelvis{p.lean * 0.2F, hip_y, 0};
  const Vec3 hip_l = add(pelvis, {-10, 2, 0});
  const Vec3 hip_r = add(pelvis, {10, 2, 0});
  auto leg = [&](Vec3 hip, const Vec3 d[2], float side) {
    const Vec3 knee = add(hip, scale(d[0], 44));
    const Vec3 ankle = add(knee, scale(d[1], 42));
    b.cap(hip, 8, knee, 5.5F, skin, 0.45F);
    b.ell(knee, {5.5F, 5, 5}, 0, bone, 0.6F);
    b.cap(knee, 5, ankle, 3.2F, skin, 0.45F);
    b.claws(ankle, dir(side * 0.3F, 1, 0.4F), 11, 2.0F, 3, 1.2F, skin, claw);
  };
  leg(hip_l, p.leg_l, -1);
  leg(hip_r, p.leg_r, 1);
  b.ell(pelvis, {15, 9, 9}, 0, skin, 0.4F);
  // Spine, belly and ribcage.
  const float lean = p.lean;
  const Vec3 waist = add(pelvis, {lean * 0.5F, -20, -1});
  const Vec3 chest = add(pelvis, {lean, -48, 0});
  b.cap(pelvis, 8, waist, 7, belly, 0.5F);
  b.cap(waist, 7, chest, 11, belly, 0.5F);
  b.ell(chest, {19, 21, 11}, lean * 0.01F, skin, 0.45F);
  for (int k = 0; k < 5; ++k) {
    const float y = -14 + k * 6.0F;
    const float half = 18 - static_cast<float>(k) * 1.6F;
    const Vec3 l = add(chest, {-half, y + 3, 4});
    const Vec3 m = add(chest, {0, y + 6, 10});
    const Vec3 r = add(chest, {half, y + 3, 4});
    b.cap(l, 2.0F, m, 2.4F, bone, 0.6F);
    b.cap(m, 2.4F, r, 2.0F, bone, 0.6F);
  }
  b.cap(add(chest, {0, -16, 9}), 2.5F, add(chest, {0, 14, 11}), 2.0F, bone, 0.6F);  // breastbone
  // Shoulders, arms, claws.
  const Vec3 sh_l = add(chest, {-19, -15, 0});
  const Vec3 sh_r = add(chest, {19, -15, 0});
  auto arm = [&](Vec3 sh, const Vec3 d[2], float side) {
    const Vec3 elbow = add(sh, scale(d[0], 38));
    const Vec3 wrist = add(elbow, scale(d[1], 40));
    b.ell(sh, {7, 6, 6}, 0, skin, 0.5F);
    b.cap(sh, 5.5F, elbow, 4, skin, 0.45F);
    b.ell(elbow, {4, 4, 4}, 0, bone, 0.6F);
    b.cap(elbow, 4, wrist, 2.8F, skin, 0.45F);
    b.claws(wrist, d[1], 17, 1.6F, 4, 0.9F, skin, claw);
    b.spike(add(sh, {side * 2, -3, -2}), dir(side * 0.7F, -1, -0.2F), 13, 3, bone);
    b.spike(add(elbow, {side * 3, 0, -1}), dir(side * 1, -0.2F, -0.3F), 8, 2, bone);
  };
  arm(sh_l, p.arm_l, -1);
  arm(sh_r, p.arm_r, 1);
  // Neck and head.
  const Vec3 neck0 = add(chest, {0, -20, -2});
  const float nl = 14 - p.head_back * 5;
  const Vec3 neck1 = add(neck0, {std::sin(p.head_turn) * nl, -std::cos(p.head_turn) * nl, 2});
  b.cap(neck0, 5.5F, neck1, 4.5F, skin, 0.5F);
  const float ht = p.head_turn;
  auto rot = [&](float x, float y) { return Vec3{x * std::cos(ht) - y * std::sin(ht), x * std::sin(ht) + y * std::cos(ht), 0}; };
  const Vec3 head = add(neck1, rot(0, -14 - p.head_back * 4));
  b.ell(head, {12.5F, 16, 12}, ht, skin, 0.55F, 1);
  b.ell(add(head, rot(0, -12)), {9, 13, 9}, ht, skin, 0.55F, 1);  // the long crown
  b.cap(add(head, rot(0, -24)), 1.8F, add(head, rot(0, -4)), 1.6F, bone, 0.7F);  // ridge
  const Vec3 jaw_c = add(head, rot(0, 13 + p.jaw * 7));
  b.ell(jaw_c, {9, 5 + p.jaw * 2, 8}, ht, skin, 0.55F, 1);
  // Cheek bones.
  b.ell(add(head, rot(-8, 3)), {4, 3, 6}, ht, bone, 0.6F, 1);
  b.ell(add(head, rot(8, 3)), {4, 3, 6}, ht, bone, 0.6F, 1);
  // Eyes: two large and two small, glowing.
  for (int s : {-1, 1}) {
    b.eyes.push_back({add(head, rot(s * 5.5F, -1)), 2.6F, pal.eye});
    b.eyes.push_back({add(head, rot(s * 9.0F, -6)), 1.5F, pal.eye});
  }
  Mouth m;
  m.at = add(head, rot(0, 9 + p.jaw * 4));
  m.w = 5 + p.jaw * 2.5F;
  m.h = 1.2F + p.jaw * 6;
  m.teeth = p.jaw > 0.3F ? 12 : 8;
  m.open = p.jaw > 0.3F;
  b.mouths.push_back(m);
  (void)rng;
  return b;
}

Palette alien_palette() {
  Palette p;
  p.skin = {0.44F, 0.38F, 0.42F};
  p.belly = {0.5F, 0.45F, 0.43F};
  p.bone = {0.6F, 0.55F, 0.48F};
  p.claw = {0.12F, 0.1F, 0.09F};
  p.eye = {0.45F, 1.0F, 0.35F};
  return p;
}

AlienPose alien_stand() {
  AlienPose p;
  p.arm_l[0] = dir(-0.35F, 1, 0);
  p.arm_l[1] = dir(-0.05F, 1, 0.2F);
  p.arm_r[0] = dir(0.35F, 1, 0);
  p.arm_r[1] = dir(0.05F, 1, 0.2F);
  p.leg_l[0] = dir(-0.12F, 1, 0.35F);
  p.leg_l[1] = dir(0.0F, 1, -0.35F);
  p.leg_r[0] = dir(0.12F, 1, 0.35F);
  p.leg_r[1] = dir(0.0F, 1, -0.35F);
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
  Vec3* step = frame == 1 ? p.leg_l : p.leg_r;
  Vec3* stand = frame == 1 ? p.leg_r : p.leg_l;
  const float side = frame == 1 ? -1.0F : 1.0F;
  step[0] = dir(side * 0.15F, 0.75F, 0.9F);
  step[1] = dir(side * 0.05F, 1, -0.8F);
  stand[0] = dir(-side * 0.05F, 1, 0.2F);
  stand[1] = dir(0, 1, -0.2F);
  // Arms swing against the legs.
  Vec3* fwd = frame == 1 ? p.arm_r : p.arm_l;
  Vec3* back = frame == 1 ? p.arm_l : p.arm_r;
  fwd[0] = dir(-side * 0.3F, 0.9F, 0.6F);
  fwd[1] = dir(side * 0.1F, 0.7F, 0.8F);
  back[0] = dir(side * 0.4F, 1, -0.4F);
  back[1] = dir(side * 0.1F, 1, -0.3F);
  return p;
}

AlienPose alien_attack() {
  AlienPose p = alien_stand();
  p.jaw = 1;
  p.head_back = 0.3F;
  p.arm_l[0] = dir(-0.55F, -1, 0.3F);
  p.arm_l[1] = dir(-0.15F, -1, 0.4F);
  p.arm_r[0] = dir(0.55F, -1, 0.3F);
  p.arm_r[1] = dir(0.15F, -1, 0.4F);
  p.leg_l[0] = dir(-0.3F, 1, 0.2F);
  p.leg_l[1] = dir(-0.1F, 1, -0.2F);
  p.leg_r[0] = dir(0.3F, 1, 0.2F);
  p.leg_r[1] = dir(0.1F, 1, -0.2F);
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
      p.arm_l[0] = dir(-1, -0.2F, 0);
      p.arm_l[1] = dir(-1, -0.5F, 0.2F);
      p.arm_r[0] = dir(1, 0.1F, 0);
      p.arm_r[1] = dir(0.6F, -0.8F, 0.2F);
      break;
    case 2:  // convulses upward, arms up
      p.head_back = 1;
      p.head_turn = 0.25F;
      p.arm_l[0] = dir(-0.3F, -1, 0.2F);
      p.arm_l[1] = dir(-0.4F, -1, 0);
      p.arm_r[0] = dir(0.5F, -1, 0.2F);
      p.arm_r[1] = dir(0.9F, -0.6F, 0);
      p.leg_l[0] = dir(-0.2F, 1, 0);
      p.leg_l[1] = dir(-0.1F, 1, 0);
      p.leg_r[0] = dir(0.25F, 1, 0);
      p.leg_r[1] = dir(0.1F, 1, 0);
      break;
    case 3:  // knees give way
      p.bob = 44;
      p.lean = 8;
      p.head_turn = 0.5F;
      p.jaw = 0.5F;
      p.leg_l[0] = dir(-0.5F, 0.6F, 1);
      p.leg_l[1] = dir(-0.1F, 0.25F, -1);
      p.leg_r[0] = dir(0.5F, 0.6F, 1);
      p.leg_r[1] = dir(0.1F, 0.25F, -1);
      p.arm_l[0] = dir(-0.5F, 1, 0.3F);
      p.arm_l[1] = dir(-0.2F, 1, 0.3F);
      p.arm_r[0] = dir(0.4F, 1, 0.4F);
      p.arm_r[1] = dir(0.7F, 1, 0.2F);
      break;
    default:
      break;
  }
  return p;
}

// The last frame: the body slumped on the floor, ichor bursting up from it.
Body alien_remains(const Palette& pal, Rng& rng, float spray_h) {
  Body b;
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
  // The spray: a column of drops thinning upward.
  b.splash_r = 2.6F;
  for (int i = 0; i < 46; ++i) {
    const double t = rng.uniform();
    const double x = rng.uniform(-18, 18) * (0.4 + t);
    b.splash.push_back({static_cast<float>(x), static_cast<float>(-14 - t * spray_h), 10});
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
    b.cap(hip, 17, knee, 13, skin, 0.4F);
    b.cap(knee, 12, foot, 9, skin, 0.4F);
    b.ell(knee, {11, 10, 10}, 0, bone, 0.6F);
    b.claws(foot, dir(s * 0.3F, 0.4F, 1), 14, 3.2F, 3, 1.2F, skin, pal.claw);
  }
  b.ell(pelvis, {30, 18, 18}, 0, skin, 0.4F);
  // Barrel torso leaning forward.
  const Vec3 belly = add(pelvis, {p.lean * 0.5F, -30, 8});
  const Vec3 chest = add(pelvis, {p.lean, -70 + p.collapse * 10, 6 + p.collapse * 10});
  b.ell(belly, {32, 30, 22}, 0, pal.belly, 0.5F);
  b.ell(chest, {52, 36, 26}, p.lean * 0.01F, skin, 0.45F);
  // Bone plates along the shoulders and a row of spines.
  for (int k = 0; k < 5; ++k) {
    const float x = -44 + k * 22.0F;
    const float y = -28 + std::fabs(x) * 0.25F;
    b.ell(add(chest, {x, y, 12}), {10, 7, 8}, x * 0.01F, bone, 0.7F);
    b.spike(add(chest, {x * 0.9F, y - 4, 4}), dir(x * 0.02F, -1, -0.2F), 16 - std::fabs(x) * 0.1F, 4, bone);
  }
  for (int k = 0; k < 4; ++k) {
    b.cap(add(belly, {-20 + k * 0.0F, -18 + k * 9.0F, 18}), 3, add(belly, {20, -18 + k * 9.0F, 18}), 3, pal.belly, 0.5F);
  }
  // Arms: huge, hanging to the floor or raised.
  for (int s : {-1, 1}) {
    const Vec3 sh = add(chest, {s * 50.0F, -18, 0});
    const float up = p.arms_up;
    const Vec3 elbow = add(sh, {s * (22 + up * 10), 52 - up * 110, 10});
    const Vec3 wrist = add(elbow, {s * (8 - up * 6), 50 - up * 100, 14});
    b.ell(sh, {20, 18, 16}, 0, skin, 0.45F);
    b.cap(sh, 17, elbow, 13, skin, 0.45F);
    b.cap(elbow, 14, wrist, 10, skin, 0.45F);
    b.ell(elbow, {10, 10, 10}, 0, bone, 0.6F);
    b.spike(add(elbow, {s * 8.0F, 0, -4}), dir(s * 1, 0.2F - up, -0.3F), 16, 4, bone);
    b.claws(wrist, dir(s * 0.2F, up > 0.5F ? -1.0F : 1.0F, 0.4F), 24, 3.4F, 4, 1.0F, skin, pal.claw);
  }
  // Small armoured head sunk between the shoulders.
  const Vec3 head = add(chest, {0, -34 - p.head_back * 6, 22});
  b.ell(head, {21, 19, 18}, 0, skin, 0.5F, 1);
  b.ell(add(head, {0, -10, -2}), {19, 10, 14}, 0, bone, 0.7F, 1);  // brow plate
  const Vec3 jaw = add(head, {0, 12 + p.jaw * 12, 6});
  b.ell(jaw, {18, 9 + p.jaw * 3, 14}, 0, skin, 0.5F, 1);
  for (int s : {-1, 1}) {
    b.spike(add(head, {s * 17.0F, -8, 0}), dir(s * 1, -0.6F, 0), 18, 4.5F, bone);  // horns
    b.eyes.push_back({add(head, {s * 8.0F, -2, 18}), 3.2F, pal.eye});
    b.eyes.push_back({add(head, {s * 15.0F, -6, 14}), 2.0F, pal.eye});
  }
  Mouth m;
  m.at = add(head, {0, 12 + p.jaw * 6, 20});
  m.w = 12 + p.jaw * 3;
  m.h = 2 + p.jaw * 10;
  m.teeth = 16;
  b.mouths.push_back(m);
  return b;
}

Palette boss_palette() {
  Palette p;
  p.skin = {0.46F, 0.26F, 0.22F};
  p.belly = {0.52F, 0.36F, 0.3F};
  p.bone = {0.62F, 0.57F, 0.47F};
  p.claw = {0.1F, 0.08F, 0.07F};
  p.eye = {1.0F, 0.55F, 0.1F};
  p.light.under_colour = {0.3F, 0.5F, 0.2F};
  return p;
}

// ---------------------------------------------------------------------------
// The bull: a charging beast seen head-on, low skull with a spread of horns,
// a great hump of shoulder, thick forelegs ending in split hooves.

struct BullPose {
  float rear = 0;   // 0 on all fours .. 1 reared up on its hind legs
  float jaw = 0.2F;
  float head_down = 0;
  float collapse = 0;  // 0 .. 1 fallen
  float roll = 0;      // sideways tilt of the fallen body
};

Body bull_body(const BullPose& p, const Palette& pal) {
  Body b;
  const Rgb hide = pal.skin;
  const Rgb bone = pal.bone;
  const float r = p.rear;
  const float c = p.collapse;
  // Hind quarters behind the shoulders.
  const Vec3 rump{0, -120 + c * 60, -60};
  b.ell(rump, {46, 40, 30}, 0, hide, 0.4F);
  for (int s : {-1, 1}) {
    const Vec3 hip = add(rump, {s * 34.0F, 10, 0});
    const Vec3 hock = add(hip, {s * 6.0F, 60 - c * 30, -10});
    const Vec3 hoof{s * 36.0F, -8, -50};
    b.cap(hip, 18, hock, 10, hide, 0.4F);
    b.cap(hock, 9, c > 0.5F ? add(hock, {s * 20.0F, 20, 0}) : hoof, 7, hide, 0.4F);
  }
  // Shoulders and hump; rearing lifts them.
  const Vec3 shoulders{0, -150 - r * 70 + c * 90, 10};
  b.ell(shoulders, {62, 52, 40}, p.roll, hide, 0.45F);
  b.ell(add(shoulders, {0, -34, -10}), {44, 30, 30}, p.roll, hide, 0.45F);  // hump
  for (int k = 0; k < 6; ++k) {
    b.spike(add(shoulders, {-40 + k * 16.0F, -48 + std::fabs(-40 + k * 16.0F) * 0.3F, -8}),
            dir((-40 + k * 16.0F) * 0.01F, -1, -0.3F), 14, 3.5F, bone);
  }
  // Forelegs: straight columns, or pawing the air when reared.
  for (int s : {-1, 1}) {
    const Vec3 sh = add(shoulders, {s * 40.0F, 20, 10});
    Vec3 knee = add(sh, {s * 6.0F, 60, 16});
    Vec3 hoof = {s * 44.0F, -10, 30};
    if (r > 0) {
      knee = add(sh, {s * 26.0F, -10, 40});
      hoof = add(knee, {s * 4.0F, 40, 20});
    }
    if (c > 0) {
      knee = add(sh, {s * 30.0F, 30, 30});
      hoof = add(knee, {s * 30.0F, 12, 10});
    }
    b.cap(sh, 20, knee, 13, hide, 0.4F);
    b.ell(knee, {12, 11, 11}, 0, hide, 0.45F);
    b.cap(knee, 12, hoof, 10, hide, 0.4F);
    // Split hoof.
    b.ell(add(hoof, {-5, 6, 4}), {7, 7, 6}, 0, pal.claw, 0.8F);
    b.ell(add(hoof, {5, 6, 4}), {7, 7, 6}, 0, pal.claw, 0.8F);
  }
  // Head low in front of the chest.
  const Vec3 head = add(shoulders, {0, 30 + p.head_down * 20, 56});
  b.ell(head, {30, 34, 26}, 0, hide, 0.5F, 1);
  b.ell(add(head, {0, 28, 10}), {22, 16, 18}, 0, hide, 0.55F, 1);  // muzzle
  b.ell(add(head, {0, -16, 6}), {26, 12, 16}, 0, bone, 0.7F, 1);   // armoured brow
  for (int s : {-1, 1}) {
    // Great horns sweeping out and up.
    const Vec3 h0 = add(head, {s * 22.0F, -18, 0});
    const Vec3 h1 = add(h0, {s * 34.0F, -6, -4});
    const Vec3 h2 = add(h1, {s * 22.0F, -26, -2});
    const Vec3 h3 = add(h2, {s * 2.0F, -20, 4});
    b.cap(h0, 9, h1, 7, bone, 0.75F);
    b.cap(h1, 7, h2, 4.5F, bone, 0.75F);
    b.cap(h2, 4.5F, h3, 0.8F, bone, 0.8F);
    b.eyes.push_back({add(head, {s * 14.0F, -4, 22}), 3.6F, pal.eye});
    // Nostrils.
    b.ell(add(head, {s * 8.0F, 32, 28}), {3.5F, 2.5F, 2}, 0, {0.05F, 0.03F, 0.03F}, 0.2F, 1);
  }
  Mouth m;
  m.at = add(head, {0, 40 + p.jaw * 6, 24});
  m.w = 14 + p.jaw * 2;
  m.h = 2 + p.jaw * 10;
  m.teeth = 14;
  b.mouths.push_back(m);
  return b;
}

Palette bull_palette() {
  Palette p;
  p.skin = {0.34F, 0.3F, 0.27F};
  p.belly = {0.4F, 0.34F, 0.3F};
  p.bone = {0.7F, 0.64F, 0.52F};
  p.claw = {0.1F, 0.09F, 0.08F};
  p.eye = {1.0F, 0.2F, 0.1F};
  return p;
}

}  // namespace

bool draw_creatures(PictureWriter& out) {
  bool ok = true;
  const Key W = Key::White;
  const Key M = Key::Magenta;
  Rng rng(5000);
  // Aliens.
  const Palette ap = alien_palette();
  for (int f = 1; f <= 3; ++f) {
    Body b = alien_body(alien_walk(f), ap, rng);
    fit(b, 129, 205, 1.0F);
    ok = out.save("enemy" + std::to_string(f) + ".png", render(b, 129, 205, ap, W, 5000 + f)) && ok;
  }
  {
    Body b = alien_body(alien_attack(), ap, rng);
    fit(b, 142, 277, 1.0F);
    ok = out.save("enemya1.png", render(b, 142, 277, ap, W, 5010)) && ok;
  }
  const int ad_h[4] = {258, 277, 197, 277};
  for (int n = 1; n <= 4; ++n) {
    Body b = n < 4 ? alien_body(alien_death(n), ap, rng) : alien_remains(ap, rng, 200);
    fit(b, 142, ad_h[n - 1], 1.0F);
    ok = out.save("enemyd" + std::to_string(n) + ".png", render(b, 142, ad_h[n - 1], ap, W, 5020 + n)) && ok;
  }
  // Boss.
  const Palette bp = boss_palette();
  const float steps[3] = {1, 0, -1};
  for (int f = 1; f <= 3; ++f) {
    BossPose p;
    p.step = steps[f - 1];
    p.bob = f == 2 ? 0.0F : 4.0F;
    p.lean = -p.step * 4;
    Body b = boss_body(p, bp);
    fit(b, 267, 273, 1.25F);
    ok = out.save("boss" + std::to_string(f) + ".png", render(b, 267, 273, bp, M, 5100 + f)) && ok;
  }
  {
    BossPose p;
    p.arms_up = 1;
    p.jaw = 1;
    p.head_back = 0.5F;
    Body b = boss_body(p, bp);
    fit(b, 250, 300, 1.25F);
    ok = out.save("bossa1.png", render(b, 250, 300, bp, M, 5110)) && ok;
  }
  const int bd_h[4] = {286, 263, 206, 142};
  const float bd_arms[4] = {0.7F, 0.4F, 0.0F, 0.0F};
  const float bd_collapse[4] = {0.0F, 0.3F, 0.7F, 1.0F};
  for (int n = 1; n <= 4; ++n) {
    BossPose p;
    p.arms_up = bd_arms[n - 1];
    p.collapse = bd_collapse[n - 1];
    p.jaw = 0.9F;
    p.head_back = n == 1 ? 1.0F : 0.0F;
    p.lean = n == 1 ? -8.0F : 6.0F * static_cast<float>(n);
    Body b = boss_body(p, bp);
    fit(b, 250, bd_h[n - 1], 1.25F);
    ok = out.save("bossd" + std::to_string(n) + ".png", render(b, 250, bd_h[n - 1], bp, M, 5120 + n)) && ok;
  }
  // Bull.
  const Palette up = bull_palette();
  {
    BullPose p;
    Body b = bull_body(p, up);
    fit(b, 267, 273, 1.2F);
    ok = out.save("bull1.png", render(b, 267, 273, up, M, 5200)) && ok;
  }
  {
    BullPose p;
    p.rear = 1;
    p.jaw = 1;
    Body b = bull_body(p, up);
    fit(b, 250, 300, 1.2F);
    ok = out.save("bulla1.png", render(b, 250, 300, up, M, 5201)) && ok;
  }
  const int ud_h[4] = {271, 300, 300, 300};
  const float ud_rear[4] = {0.6F, 0.3F, 0.0F, 0.0F};
  const float ud_collapse[4] = {0.0F, 0.0F, 0.5F, 1.0F};
  for (int n = 1; n <= 4; ++n) {
    BullPose p;
    p.rear = ud_rear[n - 1];
    p.collapse = ud_collapse[n - 1];
    p.jaw = 0.8F;
    p.head_down = n >= 3 ? 1.0F : 0.0F;
    p.roll = n == 4 ? 0.25F : 0.0F;
    Body b = bull_body(p, up);
    fit(b, 250, ud_h[n - 1], 1.2F);
    ok = out.save("bulld" + std::to_string(n) + ".png", render(b, 250, ud_h[n - 1], up, M, 5210 + n)) && ok;
  }
  return ok;
}

}  // namespace assetgen
