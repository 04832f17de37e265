// Organic bodies from simple solids: tapered capsules and ellipsoids seen
// from the front (x right, y down, z toward the viewer). Each pixel keeps the
// nearest surfaces, blended softly where they meet so joints look grown
// rather than glued; the result is lit with a cold key light, a rim light,
// an under-light and a wet highlight.
#pragma once

#include <cstdint>
#include <vector>

#include "common/image.h"

namespace assetgen {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Solid {
  enum Kind { Capsule, Ellipsoid } kind = Capsule;
  Vec3 a{}, b{};       // capsule ends, or the ellipsoid's centre (a)
  float ra = 1, rb = 1;  // capsule radii at a and b
  Vec3 radii{1, 1, 1};   // ellipsoid radii
  float angle = 0;       // ellipsoid turn in the picture plane, radians
  Rgb colour{0.5F, 0.5F, 0.5F};
  float gloss = 0.5F;
  int part = 0;  // free tag, e.g. to find the head later
};

Solid capsule(Vec3 a, float ra, Vec3 b, float rb, Rgb colour, float gloss = 0.5F, int part = 0);
Solid ellipsoid(Vec3 c, Vec3 radii, float angle, Rgb colour, float gloss = 0.5F, int part = 0);

// What the rasteriser leaves per pixel.
struct Sculpt {
  int w = 0, h = 0;
  std::vector<float> cover;   // 0 or 1 (supersampling makes the soft edge)
  std::vector<float> depth;   // z of the front surface
  std::vector<Vec3> normal;
  std::vector<Rgb> colour;
  std::vector<float> gloss;
  std::vector<int> part;
};

// Rasterises the solids at the given pixel size (coordinates in pixels of
// that size). `blend` is the depth range over which touching surfaces merge.
Sculpt rasterise(const std::vector<Solid>& solids, int w, int h, float blend = 2.0F);

struct BodyLight {
  Vec3 key{-0.5F, -0.6F, 0.65F};  // cold key light from the upper left
  Rgb key_colour{0.85F, 0.9F, 1.0F};
  Rgb rim_colour{0.25F, 0.75F, 0.85F};  // cyan rim on the silhouette
  float rim = 0.7F;
  float rim_side = 1.0F;  // 1: the rim is brightest on the right, -1: on the left
  Rgb under_colour{0.25F, 0.55F, 0.2F};  // green light from below
  float under = 0.45F;
  float ambient = 0.25F;
  float specular = 0.8F;
  float shininess = 30.0F;
  float ao = 0.9F;  // darkening where a surface lies behind a nearer one
  float mottle = 0.35F;
  Rgb blotch{0.35F, 0.3F, 0.22F};  // second skin colour in patches
  float blotch_amount = 0.0F;
  Rgb vein{0.28F, 0.16F, 0.3F};    // thin dark veins
  float veins = 0.0F;
  float bump = 0.0F;               // wrinkled, lumpy surface
  float wet = 0.0F;                // patches of extra gloss
  std::uint64_t seed = 1;
};

// Lit colour with coverage as alpha (premultiplied), same size as the sculpt.
Image light_sculpt(const Sculpt& s, const BodyLight& light);

}  // namespace assetgen
