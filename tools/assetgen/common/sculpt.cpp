/*
 * Turns a list of solids into per-pixel depth, normal, colour and gloss, then lights those buffers
 * into a picture. `rasterise` tests each solid against the pixels in its bounding box: one pass
 * settles the nearest depth, a second averages the surfaces close behind it. `light_sculpt` needs
 * that finished `Sculpt`; it reads only the buffers, never the solids, and adds occlusion,
 * noise-driven skin detail and several lights. Pixels no solid covers keep their defaults and are
 * skipped when lighting.
 */
#include "common/sculpt.h"

#include <algorithm>
#include <cmath>

#include "common/noise.h"

namespace assetgen {

Solid capsule(Vec3 a, float ra, Vec3 b, float rb, Rgb colour, float gloss, int part) {
  return {.kind = Solid::Capsule, .a = a, .b = b, .ra = ra, .rb = rb, .colour = colour, .gloss = gloss, .part = part};
}

Solid ellipsoid(Vec3 c, Vec3 radii, float angle, Rgb colour, float gloss, int part) {
  return {.kind = Solid::Ellipsoid, .a = c, .radii = radii, .angle = angle, .colour = colour, .gloss = gloss,
          .part = part};
}

namespace {

struct Hit {
  float z;
  Vec3 n;
  const Solid* s;
};

// Solves for the front surface straight behind the picture point (px, py), without marching along
// a ray. `out` is written only when the result is true.
bool hit_solid(const Solid& s, float px, float py, Hit& out) {
  if (s.kind == Solid::Capsule) {
    const float dx = s.b.x - s.a.x;
    const float dy = s.b.y - s.a.y;
    const float len2 = dx * dx + dy * dy;
    // Position along the axis of the point nearest the pixel. With ends at x = 0 and x = 10, a
    // pixel at x = 4 gives t = 0.4, and radii 2 and 4 give r = 2.8 there. The guard avoids
    // dividing by zero when both ends share one picture position.
    float t = len2 > 1e-6F ? ((px - s.a.x) * dx + (py - s.a.y) * dy) / len2 : 0.0F;
    t = std::clamp(t, 0.0F, 1.0F);
    const float cx = s.a.x + dx * t;
    const float cy = s.a.y + dy * t;
    const float r = s.ra + (s.rb - s.ra) * t;
    const float ex = px - cx;
    const float ey = py - cy;
    const float d2 = ex * ex + ey * ey;
    // Rejecting the outline itself also rejects r = 0, so the divisions by r below cannot hit
    // zero.
    if (d2 >= r * r) return false;
    const float hz = std::sqrt(r * r - d2);
    out.z = s.a.z + (s.b.z - s.a.z) * t + hz;
    // Already unit length, because ex² + ey² + hz² = r². The surface is treated as a sphere round
    // the axis point, so the taper does not tilt the normal.
    out.n = {ex / r, ey / r, hz / r};
    out.s = &s;
    return true;
  }
  const float c = std::cos(s.angle);
  const float sn = std::sin(s.angle);
  // Turns the pixel offset back by `angle`, so the test below can use the ellipsoid's own axes.
  const float ux = (px - s.a.x) * c + (py - s.a.y) * sn;
  const float uy = -(px - s.a.x) * sn + (py - s.a.y) * c;
  // Below 1 inside the outline. With radii.x = 10, ux = 6 and uy = 0, q is 0.36 and hz is 0.8, so
  // the front lies 0.8 of radii.z before the centre.
  const float q = (ux * ux) / (s.radii.x * s.radii.x) + (uy * uy) / (s.radii.y * s.radii.y);
  if (q >= 1) return false;
  const float hz = std::sqrt(1 - q);
  out.z = s.a.z + s.radii.z * hz;
  // Gradient of the ellipsoid at the front point, turned back into the picture.
  float gx = ux / (s.radii.x * s.radii.x);
  float gy = uy / (s.radii.y * s.radii.y);
  const float gz = hz / s.radii.z;
  const float nx = gx * c - gy * sn;
  const float ny = gx * sn + gy * c;
  const float l = std::sqrt(nx * nx + ny * ny + gz * gz);
  out.n = {nx / l, ny / l, gz / l};
  out.s = &s;
  return true;
}

struct Box {
  float x0, y0, x1, y1;
};

Box bounds(const Solid& s) {
  if (s.kind == Solid::Capsule) {
    const float r = std::max(s.ra, s.rb);
    return {std::min(s.a.x, s.b.x) - r, std::min(s.a.y, s.b.y) - r, std::max(s.a.x, s.b.x) + r,
            std::max(s.a.y, s.b.y) + r};
  }
  // The larger radius covers every turn angle. The box may be too big, which only costs extra
  // tests in `hit_solid`.
  const float r = std::max(s.radii.x, s.radii.y);
  return {s.a.x - r, s.a.y - r, s.a.x + r, s.a.y + r};
}

}  // namespace

Sculpt rasterise(const std::vector<Solid>& solids, int w, int h, float blend) {
  Sculpt out;
  out.w = w;
  out.h = h;
  const std::size_t n = static_cast<std::size_t>(w) * h;
  out.cover.assign(n, 0.0F);
  // Far enough back that ordinary hits replace it. Uncovered pixels keep this value, so depth
  // means something only where `cover` is set.
  out.depth.assign(n, -1e9F);
  out.normal.assign(n, Vec3{0, 0, 1});
  out.colour.assign(n, Rgb{});
  out.gloss.assign(n, 0.0F);
  out.part.assign(n, -1);
  // Per pixel: the nearest hit and a soft-weighted mix of all hits near it.
  std::vector<float> wsum(n, 0.0F);
  std::vector<Vec3> nsum(n, Vec3{0, 0, 0});
  std::vector<Rgb> csum(n, Rgb{});
  std::vector<float> gsum(n, 0.0F);
  // Two passes: first the nearest depth, then the blend around it.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Solid& s : solids) {
      const Box b = bounds(s);
      // Clipping to the picture leaves an empty range for a solid wholly outside it, so the loops
      // do nothing.
      const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
      const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
      const int x1 = std::min(w - 1, static_cast<int>(std::ceil(b.x1)));
      const int y1 = std::min(h - 1, static_cast<int>(std::ceil(b.y1)));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          Hit hit{};
          if (!hit_solid(s, static_cast<float>(x) + 0.5F, static_cast<float>(y) + 0.5F, hit)) continue;
          const std::size_t i = static_cast<std::size_t>(y) * w + x;
          if (pass == 0) {
            // On equal depth the solid earlier in the list keeps the part tag.
            if (hit.z > out.depth[i]) {
              out.depth[i] = hit.z;
              out.part[i] = s.part;
            }
            out.cover[i] = 1.0F;
          } else {
            // Needs the final nearest depth; taken in the first pass, the weights would depend on
            // the order of the solids.
            const float dz = out.depth[i] - hit.z;
            if (dz > blend * 3) continue;
            // The nearest surface weighs 1. With blend = 2, one lying 2 behind weighs about 0.37,
            // and at the cut-off of 6 about 0.05, so dropping the rest leaves little step. The
            // floor avoids 0 / 0 when blend is 0.
            const float wt = std::exp(-dz / std::max(blend, 1e-3F));
            wsum[i] += wt;
            nsum[i].x += hit.n.x * wt;
            nsum[i].y += hit.n.y * wt;
            nsum[i].z += hit.n.z * wt;
            csum[i].r += s.colour.r * wt;
            csum[i].g += s.colour.g * wt;
            csum[i].b += s.colour.b * wt;
            gsum[i] += s.gloss * wt;
          }
        }
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (wsum[i] <= 0) continue;
    const Vec3 v = nsum[i];
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    out.normal[i] = l > 1e-6F ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 0, 1};
    out.colour[i] = {csum[i].r / wsum[i], csum[i].g / wsum[i], csum[i].b / wsum[i]};
    out.gloss[i] = gsum[i] / wsum[i];
  }
  return out;
}

Image light_sculpt(const Sculpt& s, const BodyLight& L) {
  const int w = s.w;
  const int h = s.h;
  const float kl = std::sqrt(L.key.x * L.key.x + L.key.y * L.key.y + L.key.z * L.key.z);
  const Vec3 key{L.key.x / kl, L.key.y / kl, L.key.z / kl};
  // Halfway between the key light and the viewer at (0, 0, 1), for the highlight. The key must be
  // neither zero nor point straight away from the viewer, or a length here is zero.
  Vec3 half{key.x, key.y, key.z + 1};
  const float hl = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
  half = {half.x / hl, half.y / hl, half.z / hl};
  // Occlusion: a pixel lying well behind the surfaces around it is darkened.
  std::vector<float> d(s.depth.size());
  float dmin = 1e9F;
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (s.cover[i] > 0) dmin = std::min(dmin, s.depth[i]);
  }
  // Empty pixels take the farthest covered depth; their -1e9 would otherwise swamp the blur along
  // the silhouette.
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = s.cover[i] > 0 ? s.depth[i] : dmin;
  const float radius = std::max(2.0F, static_cast<float>(std::min(w, h)) / 40.0F);
  const std::vector<float> around = blur_field(d, w, h, radius);
  // Cells span about 24 pixels until the minimum of 4 takes over below 96. Each field has its own
  // seed offset, so the patterns do not line up.
  const std::vector<float> mottle = noise_field(L.seed, w, h, std::max(4, w / 24), std::max(4, h / 24), 5, 0.6F);
  const std::vector<float> fine = noise_field(L.seed + 1, w, h, std::max(8, w / 6), std::max(8, h / 6), 2);
  const std::vector<float> patches = noise_field(L.seed + 2, w, h, std::max(3, w / 40), std::max(3, h / 40), 4);
  const std::vector<float> vein = noise_field(L.seed + 3, w, h, std::max(4, w / 18), std::max(4, h / 18), 3);
  const std::vector<float> lump = noise_field(L.seed + 4, w, h, std::max(6, w / 10), std::max(6, h / 10), 3, 0.55F);
  Image out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (s.cover[i] <= 0) continue;
      Vec3 n = s.normal[i];
      // The slopes read all four neighbours, so border pixels keep their smooth normal.
      if (L.bump > 0 && x > 0 && y > 0 && x + 1 < w && y + 1 < h) {
        // Lumps and wrinkles: tilt the normal along the noise's slope.
        const float gx = lump[i + 1] - lump[i - 1];
        const float gy = lump[i + static_cast<std::size_t>(w)] - lump[i - static_cast<std::size_t>(w)];
        const float vx = vein[i + 1] - vein[i - 1];
        const float vy = vein[i + static_cast<std::size_t>(w)] - vein[i - static_cast<std::size_t>(w)];
        const float kb = L.bump * static_cast<float>(std::max(w, h)) * 0.08F;
        n.x -= (gx + vx * 0.5F * L.veins) * kb;
        n.y -= (gy + vy * 0.5F * L.veins) * kb;
        const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = {n.x / l, n.y / l, n.z / l};
      }
      const float ndl = std::max(0.0F, n.x * key.x + n.y * key.y + n.z * key.z);
      const float rim = std::pow(std::clamp(1.0F - n.z, 0.0F, 1.0F), 2.5F) * std::clamp(0.3F + n.x * 0.7F * L.rim_side, 0.0F, 1.0F);
      const float under = std::clamp(n.y, 0.0F, 1.0F);
      // With radius 10, surroundings averaging 10 nearer and L.ao = 0.9, this gives 1 - 10 / 25 *
      // 0.9 = 0.64. Pixels in front of their surroundings stay at 1.
      const float ao = std::clamp(1.0F - (around[i] - s.depth[i]) / (radius * 2.5F) * L.ao, 0.2F, 1.0F);
      const float wet = 1.0F + L.wet * std::clamp((patches[i] - 0.5F) * 4.0F, -0.8F, 1.5F);
      const float gloss = std::pow(std::max(0.0F, n.x * half.x + n.y * half.y + n.z * half.z), L.shininess) *
                         L.specular * s.gloss[i] * wet;
      float k = 1.0F + L.mottle * ((mottle[i] - 0.5F) * 1.6F + (fine[i] - 0.5F) * 0.6F);
      Rgb c{s.colour[i].r * k, s.colour[i].g * k, s.colour[i].b * k};
      if (L.blotch_amount > 0) {
        const float t = std::clamp((patches[i] - 0.45F) * 3.0F, 0.0F, 1.0F) * L.blotch_amount;
        c = {c.r + (L.blotch.r * k - c.r) * t, c.g + (L.blotch.g * k - c.g) * t, c.b + (L.blotch.b * k - c.b) * t};
      }
      if (L.veins > 0) {
        // Veins follow the contour where the noise crosses 0.5, fading out 0.025 to either side.
        const float t = std::clamp(1.0F - std::fabs(vein[i] - 0.5F) * 40.0F, 0.0F, 1.0F) * L.veins;
        c = {c.r + (L.vein.r - c.r) * t, c.g + (L.vein.g - c.g) * t, c.b + (L.vein.b - c.b) * t};
      }
      float* o = out.at(x, y);
      const float amb = L.ambient * ao;
      // Occlusion dims the ambient, key and rim terms, but not the under-light or gloss. Rim and
      // gloss are added without the skin colour, and sums may exceed 1.
      o[0] = c.r * (amb + ndl * L.key_colour.r * ao) + L.rim * rim * L.rim_colour.r * ao + L.under * under * L.under_colour.r * c.r * 2 + gloss;
      o[1] = c.g * (amb + ndl * L.key_colour.g * ao) + L.rim * rim * L.rim_colour.g * ao + L.under * under * L.under_colour.g * c.g * 2 + gloss;
      o[2] = c.b * (amb + ndl * L.key_colour.b * ao) + L.rim * rim * L.rim_colour.b * ao + L.under * under * L.under_colour.b * c.b * 2 + gloss;
      o[3] = 1.0F;
    }
  }
  return out;
}

}  // namespace assetgen
