/*
 * Builds height fields from cairo drawings and lights them into colour images. A drawing becomes
 * 0..1 coverage, is softened into a bevelled plateau and stacked with other layers; shade then
 * combines the finished height with albedo and gloss. The combining loops walk plain row-major
 * arrays by index, so all inputs to one call must have the same size.
 */
#include "common/relief.h"

#include <algorithm>
#include <cmath>

#include "common/noise.h"

namespace assetgen {

float Field::get(int x, int y, bool wrap_x) const {
  if (wrap_x) {
    // The remainder keeps the sign of x, so at width 64 a column of -1 stays -1 and needs w added
    // to reach 63.
    x %= w;
    if (x < 0) x += w;
  } else {
    x = std::clamp(x, 0, w - 1);
  }
  y = std::clamp(y, 0, h - 1);
  return at(x, y);
}

Field mask(int w, int h, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  // Cairo pads rows to a multiple of four bytes: a 5-pixel row takes 8, so rows are stepped by
  // stride, not w.
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  Field f(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) f.at(x, y) = static_cast<float>(d[y * stride + x]) / 255.0F;
  }
  cairo_surface_destroy(s);
  return f;
}

Field blurred(const Field& f, float radius, bool wrap_x) {
  Field out(f.w, f.h);
  out.v = blur_field(f.v, f.w, f.h, radius, wrap_x);
  return out;
}

Field bevel(const Field& m, float radius, bool wrap_x) {
  // The blurred mask is 0.5 on the shape's edge and 1 well inside: map that
  // range to a plateau that rises smoothly from the edge.
  Field b = blurred(m, radius, wrap_x);
  for (std::size_t i = 0; i < b.v.size(); ++i) {
    // A blurred value of 0.75 gives t = 0.5 and a height of 0.5. The product with the mask removes
    // the blur's spill outside the shape.
    const float t = std::clamp((b.v[i] - 0.5F) * 2.0F, 0.0F, 1.0F);
    b.v[i] = t * t * (3 - 2 * t) * m.v[i];
  }
  return b;
}

// Overlapping layers keep the higher surface here, while raise_add stacks them.
void raise_max(Field& f, const Field& g, float k) {
  for (std::size_t i = 0; i < f.v.size(); ++i) f.v[i] = std::max(f.v[i], g.v[i] * k);
}

void raise_add(Field& f, const Field& g, float k) {
  for (std::size_t i = 0; i < f.v.size(); ++i) f.v[i] += g.v[i] * k;
}

Field noise_as_field(std::uint64_t seed, int w, int h, int cells_x, int cells_y, int octaves, float gain) {
  Field f(w, h);
  f.v = noise_field(seed, w, h, cells_x, cells_y, octaves, gain);
  return f;
}

Image shade(const Field& height, const Image& albedo, const Field& gloss, const LightSetup& L) {
  const int w = height.w;
  const int h = height.h;
  const float ll = std::sqrt(L.lx * L.lx + L.ly * L.ly + L.lz * L.lz);
  const float lx = L.lx / ll;
  const float ly = L.ly / ll;
  const float lz = L.lz / ll;
  // Half vector between the light and a viewer straight in front.
  float hx = lx;
  float hy = ly;
  float hz = lz + 1.0F;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  hx /= hl;
  hy /= hl;
  hz /= hl;
  const Field wide = blurred(height, L.ao_radius, L.wrap_x);
  // Step of the light's ray in x per pixel up, for the cast shadows.
  const float planar = std::sqrt(lx * lx + ly * ly);
  // The default light gives 0.62 / 0.79, about 0.78 pixels up per pixel along. A light straight
  // overhead gets no sideways step and a huge rise, so it casts no shadow.
  const float rise = lz / std::max(planar, 1e-3F);  // height gained per pixel toward the light
  const float sdx = planar > 1e-3F ? lx / planar : 0.0F;
  const float sdy = planar > 1e-3F ? ly / planar : 0.0F;
  Image out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float c = height.at(x, y);
      // The difference spans two pixels, hence the half. Ground rising to the right gives a
      // positive dx and tilts the normal left.
      const float dx = (height.get(x + 1, y, L.wrap_x) - height.get(x - 1, y, L.wrap_x)) * 0.5F * L.height_scale;
      const float dy = (height.get(x, y + 1, L.wrap_x) - height.get(x, y - 1, L.wrap_x)) * 0.5F * L.height_scale;
      float nx = -dx;
      float ny = -dy;
      float nz = 1.0F;
      const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
      nx /= nl;
      ny /= nl;
      nz /= nl;
      const float ndl = std::max(0.0F, nx * lx + ny * ly + nz * lz);
      const float ndh = std::max(0.0F, nx * hx + ny * hy + nz * hz);
      // A pixel 0.2 below its blurred surroundings at strength 1.4 gets 0.72; one standing above
      // them stays at 1.
      const float ao = std::clamp(1.0F - L.ao_strength * std::max(0.0F, wide.at(x, y) - c), 0.25F, 1.0F);
      // March toward the light: a higher point in the way shades this one.
      float shadow = 0.0F;
      const int steps = static_cast<int>(L.shadow_len);
      for (int s = 1; s <= steps; ++s) {
        const int sx = x + static_cast<int>(std::lround(sdx * static_cast<float>(s)));
        const int sy = y + static_cast<int>(std::lround(sdy * static_cast<float>(s)));
        if (sy < 0 || sy >= h) break;
        const float above = (height.get(sx, sy, L.wrap_x) - c) * L.height_scale - rise * static_cast<float>(s);
        // Here above is how far the surface pokes through the light's ray, in pixels. Two pixels
        // block fully, but a blocker at the last of 10 steps counts only 0.55. Taking the maximum
        // stops a wide ridge from adding up over several steps.
        if (above > 0) shadow = std::max(shadow, std::min(1.0F, above * 0.5F) * (1.0F - static_cast<float>(s) / (steps + 1.0F) * 0.5F));
      }
      const float lit = L.ambient * ao + L.diffuse * ndl * (1.0F - L.shadow_strength * shadow);
      const float g = gloss.v.empty() ? 1.0F : gloss.at(x, y);
      // Full shadow removes the highlight entirely, whereas shadow_strength limits how much
      // diffuse light is lost.
      const float gloss = L.specular * g * std::pow(ndh, L.shininess) * (1.0F - shadow) * ao;
      const float* a = albedo.at(x, y);
      float* o = out.at(x, y);
      o[0] = a[0] * lit + gloss;
      o[1] = a[1] * lit + gloss;
      o[2] = a[2] * lit + gloss * 0.97F;
      o[3] = 1.0F;
    }
  }
  return out;
}

Image paint(int w, int h, const std::function<void(cairo_t*)>& draw) {
  // A new cairo surface starts cleared, so whatever draw leaves untouched stays transparent.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  Image img = image_from_surface(s);
  cairo_surface_destroy(s);
  return img;
}

void paint_over(Image& img, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = surface_from_image(img);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  img = image_from_surface(s);
  cairo_surface_destroy(s);
}

}  // namespace assetgen
