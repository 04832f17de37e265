// Height-map shading for hard surfaces: shapes are drawn with cairo as
// coverage masks, combined into a height field and lit from a ceiling light
// with ambient occlusion and soft cast shadows.
#pragma once

#include <cairo.h>

#include <functional>
#include <vector>

#include "common/image.h"

namespace assetgen {

struct Field {
  int w = 0;
  int h = 0;
  std::vector<float> v;

  Field() = default;
  Field(int width, int height, float fill = 0.0F)
      : w(width), h(height), v(static_cast<std::size_t>(width) * height, fill) {}
  float& at(int x, int y) { return v[static_cast<std::size_t>(y) * w + x]; }
  float at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
  // Clamped at the edges, or wrapped horizontally for panels that tile.
  float get(int x, int y, bool wrap_x = false) const;
};

// Coverage (0..1) of whatever `draw` fills or strokes on a w x h surface.
Field mask(int w, int h, const std::function<void(cairo_t*)>& draw);
Field blurred(const Field& f, float radius, bool wrap_x = false);
// A plateau with soft bevelled edges from a hard mask.
Field bevel(const Field& m, float radius, bool wrap_x = false);
// f = max(f, g * k) and f += g * k.
void raise_max(Field& f, const Field& g, float k = 1.0F);
void raise_add(Field& f, const Field& g, float k = 1.0F);
Field noise_as_field(std::uint64_t seed, int w, int h, int cells_x, int cells_y, int octaves, float gain = 0.5F);

struct LightSetup {
  float height_scale = 6.0F;  // height units to pixels for the normals
  float lx = -0.25F, ly = -0.75F, lz = 0.62F;  // direction to the light (image y points down)
  float ambient = 0.32F;
  float diffuse = 0.85F;
  float specular = 0.35F;
  float shininess = 24.0F;
  float ao_radius = 6.0F;
  float ao_strength = 1.4F;
  float shadow_len = 10.0F;  // how far up the light side shadows are cast, in pixels
  float shadow_strength = 0.55F;
  bool wrap_x = false;
};

// Colour = albedo x (ambient x AO + diffuse x shadow) + specular x gloss.
// `albedo` is opaque (alpha ignored); `gloss` may be empty (then 1).
Image shade(const Field& height, const Image& albedo, const Field& gloss, const LightSetup& light);

// Paints on a w x h ARGB surface and returns it as an image.
Image paint(int w, int h, const std::function<void(cairo_t*)>& draw);
// Paints over an image where it stands.
void paint_over(Image& img, const std::function<void(cairo_t*)>& draw);

}  // namespace assetgen
