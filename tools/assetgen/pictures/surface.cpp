/*
 * Builds a surface from three maps, height, albedo and gloss, held at `kSS` times the output size,
 * and turns them into a lit picture. Callers give positions in output pixels and each method
 * scales them up. Shapes and noise go into the height, paint and grime into the albedo, and
 * `render` shades all three together before reducing the result. Order matters: base colour goes
 * on before grime, and `edge_wear` after the height is finished. The free functions cut a lit
 * picture to a shape and draw warning stripes.
 */
#include "pictures/surface.h"

#include <algorithm>
#include <cmath>

#include "common/draw.h"
#include "common/noise.h"

namespace assetgen {

// Members are initialised in the order the class declares them, so `W_` and `H_` must stay
// declared ahead of the maps sized by them. The albedo starts as opaque mid-grey, which gives the
// multiplying grime something to work on before `colour` is called.
Surface::Surface(int w, int h, bool wrap_x)
    : w_(w), h_(h), W_(w * kSS), H_(h * kSS), wrap_(wrap_x), height_(W_, H_), albedo_(W_, H_), gloss_(W_, H_, 0.5F) {
  for (std::size_t i = 0; i < albedo_.p.size(); i += 4) {
    albedo_.p[i] = albedo_.p[i + 1] = albedo_.p[i + 2] = 0.5F;
    albedo_.p[i + 3] = 1.0F;
  }
}

// Fills the path into a mask, softens the mask's edge into a bevel and merges it into the height.
// The callback should only lay the path, since the fill happens here; a fill rule it sets still
// applies.
void Surface::relief(const Draw& path, float height, float bevel_px, Raise mode) {
  const Field m = mask(W_, H_, [&](cairo_t* cr) {
    cairo_scale(cr, kSS, kSS);
    path(cr);
    cairo_fill(cr);
  });
  // Work only on the shape's bounding box (plus the blur's reach): most
  // shapes are small next to the picture.
  int x0 = W_, y0 = H_, x1 = -1, y1 = -1;
  for (int y = 0; y < H_; ++y) {
    for (int x = 0; x < W_; ++x) {
      if (m.at(x, y) > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  // `x1` is still -1 when the path covered no pixel, and the height then stays untouched.
  if (x1 < 0) return;
  // A bevel of 2.5 pixels gives 5 * 2 + 4 = 14 enlarged pixels of margin on each side.
  const int reach = static_cast<int>(bevel_px * kSS) * 2 + 4;
  // When the bevel would cross the left or right side of a wrapping surface, the full width is
  // used, because the blur can join the two sides only if the cut-out contains both. Vertically
  // nothing wraps.
  const bool whole_width = wrap_ && (x0 - reach < 0 || x1 + reach >= W_);
  if (whole_width) {
    x0 = 0;
    x1 = W_ - 1;
  } else {
    x0 = std::max(0, x0 - reach);
    x1 = std::min(W_ - 1, x1 + reach);
  }
  y0 = std::max(0, y0 - reach);
  y1 = std::min(H_ - 1, y1 + reach);
  Field part(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) part.at(x - x0, y - y0) = m.at(x, y);
  }
  const Field b = bevel_px > 0 ? bevel(part, bevel_px * kSS, whole_width) : part;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float v = b.at(x - x0, y - y0);
      float& hgt = height_.at(x, y);
      // With v = 0.5, `height` = 1 and ground at 0.8, Max keeps 0.8, Add gives 1.3 and Sub gives
      // 0.3. Overlapping Max shapes therefore merge, while Add and Sub pile up.
      switch (mode) {
        case Raise::Max: hgt = std::max(hgt, v * height); break;
        case Raise::Add: hgt += v * height; break;
        case Raise::Sub: hgt -= v * height; break;
      }
    }
  }
}

void Surface::dome(float x, float y, float r, float height) {
  const float X = x * kSS;
  const float Y = y * kSS;
  const float R = r * kSS;
  // The extra pixel on each side makes up for the cast, which cuts fractions off; the distance
  // test below drops whatever lies outside.
  for (int py = std::max(0, static_cast<int>(Y - R) - 1); py <= std::min(H_ - 1, static_cast<int>(Y + R) + 1); ++py) {
    for (int px = static_cast<int>(X - R) - 1; px <= static_cast<int>(X + R) + 1; ++px) {
      int qx = px;
      // `%` keeps the sign in C++, hence the second step: with `W_` = 100, -3 becomes 97. The
      // distance still uses the unwrapped `px`, so a dome on the seam continues on the other side.
      if (wrap_) qx = ((px % W_) + W_) % W_;
      if (qx < 0 || qx >= W_) continue;
      const float dx = (static_cast<float>(px) + 0.5F - X) / R;
      const float dy = (static_cast<float>(py) + 0.5F - Y) / R;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= 1) continue;
      // A half-sphere profile: full height in the centre and 0.8 of it at 0.6 of the radius.
      height_.at(qx, py) += std::sqrt(1 - d2) * height;
    }
  }
}

// The cross-section is a half circle measured from zero, not from the ground below, and the
// maximum lets crossing pipes merge instead of stacking. The ends are cut at the picture's sides,
// so a pipe meant to join across the seam has to run from 0 to the full width.
void Surface::pipe_h(float x0, float x1, float yc, float r, float height) {
  const float Y = yc * kSS;
  const float R = r * kSS;
  for (int py = std::max(0, static_cast<int>(Y - R)); py <= std::min(H_ - 1, static_cast<int>(Y + R)); ++py) {
    const float dy = (static_cast<float>(py) + 0.5F - Y) / R;
    if (dy * dy >= 1) continue;
    const float v = std::sqrt(1 - dy * dy) * height;
    for (int px = std::max(0, static_cast<int>(x0 * kSS)); px < std::min(W_, static_cast<int>(x1 * kSS)); ++px) {
      height_.at(px, py) = std::max(height_.at(px, py), v);
    }
  }
}

void Surface::pipe_v(float xc, float y0, float y1, float r, float height) {
  const float X = xc * kSS;
  const float R = r * kSS;
  for (int px = std::max(0, static_cast<int>(X - R)); px <= std::min(W_ - 1, static_cast<int>(X + R)); ++px) {
    const float dx = (static_cast<float>(px) + 0.5F - X) / R;
    if (dx * dx >= 1) continue;
    const float v = std::sqrt(1 - dx * dx) * height;
    for (int py = std::max(0, static_cast<int>(y0 * kSS)); py < std::min(H_, static_cast<int>(y1 * kSS)); ++py) {
      height_.at(px, py) = std::max(height_.at(px, py), v);
    }
  }
}

// Noise is centred on 0.5, so it raises and lowers the surface alike: a value of 0.8 with `amount`
// 0.2 adds 0.06.
void Surface::roughen(std::uint64_t seed, float amount, int cells_x, int cells_y) {
  const std::vector<float> n = noise_field(seed, W_, H_, cells_x, cells_y, 3);
  for (std::size_t i = 0; i < height_.v.size(); ++i) height_.v[i] += (n[i] - 0.5F) * amount;
}

void Surface::colour(const Draw& draw) {
  paint_over(albedo_, [&](cairo_t* cr) {
    cairo_scale(cr, kSS, kSS);
    draw(cr);
  });
}

// Gloss is a single channel, so it is copied into a grey image for cairo to paint on and then read
// back. Areas the callback leaves alone keep their old value. Only red is read back, so paint in
// greys.
void Surface::gloss(const Draw& draw) {
  Image g(W_, H_);
  for (std::size_t i = 0; i < gloss_.v.size(); ++i) {
    g.p[i * 4] = g.p[i * 4 + 1] = g.p[i * 4 + 2] = gloss_.v[i];
    g.p[i * 4 + 3] = 1;
  }
  paint_over(g, [&](cairo_t* cr) {
    cairo_scale(cr, kSS, kSS);
    draw(cr);
  });
  for (std::size_t i = 0; i < gloss_.v.size(); ++i) gloss_.v[i] = g.p[i * 4];
}

void Surface::mottle(std::uint64_t seed, float amount, int cells_x, int cells_y) {
  const std::vector<float> a = noise_field(seed, W_, H_, cells_x, cells_y, 5, 0.55F);
  for (std::size_t i = 0; i < a.size(); ++i) {
    // With `amount` 0.25 a noise value of 0.9 brightens by 1.2 and 0.5 changes nothing. Being a
    // factor, it leaves black parts black.
    const float k = 1.0F + (a[i] - 0.5F) * 2.0F * amount;
    for (int c = 0; c < 3; ++c) albedo_.p[i * 4 + c] *= k;
  }
}

void Surface::streaks(std::uint64_t seed, float amount, float y_from, float y_to) {
  // Long thin runs of dirt: noise stretched vertically, fading downward.
  const std::vector<float> n = noise_field(seed, W_, H_, std::max(8, w_ / 3), 3, 4, 0.6F);
  const std::vector<float> m = noise_field(seed + 7, W_, H_, std::max(4, w_ / 12), 6, 3);
  for (int y = 0; y < H_; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(H_);
    if (t < y_from || t > y_to) continue;
    // Falls from 1 at `y_from` to 0.4 at `y_to`; the lower limit avoids a division by zero when
    // both are equal.
    const float fade = 1.0F - (t - y_from) / std::max(1e-3F, y_to - y_from) * 0.6F;
    for (int x = 0; x < W_; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * W_ + x;
      // A streak appears only where the fine noise exceeds 0.5 and the coarse one 0.35, which
      // gathers the runs into groups with bare stretches between them.
      const float s = std::clamp((n[i] - 0.5F) * 3.0F, 0.0F, 1.0F) * std::clamp((m[i] - 0.35F) * 2.5F, 0.0F, 1.0F);
      const float k = 1.0F - amount * s * fade;
      albedo_.p[i * 4] *= k;
      albedo_.p[i * 4 + 1] *= k * 0.99F;
      albedo_.p[i * 4 + 2] *= k * 0.97F;
    }
  }
}

void Surface::rust_run(float x, float y, float len, float width, float amount) {
  const float X = x * kSS;
  const float Y = y * kSS;
  const float L = len * kSS;
  const float Wd = width * kSS;
  // Starts one width above the source, where t is negative and the stain keeps full width and
  // strength, so the run has a head to flow from.
  for (int py = std::max(0, static_cast<int>(Y - Wd)); py < std::min(H_, static_cast<int>(Y + L)); ++py) {
    const float t = (static_cast<float>(py) - Y) / L;  // 0 at the source, 1 at the end
    const float half = Wd * (t < 0 ? 1.0F : 1.0F - 0.6F * t);
    for (int px = static_cast<int>(X - half) - 1; px <= static_cast<int>(X + half) + 1; ++px) {
      if (px < 0 || px >= W_) continue;
      const float d = std::fabs(static_cast<float>(px) + 0.5F - X) / std::max(half, 0.5F);
      if (d >= 1) continue;
      // Halfway down, t = 0.5: the run has narrowed to 0.7 of its width and its middle has half
      // the strength. At the end it reaches zero, so there is no hard stop.
      const float a = amount * (1 - d * d) * (t < 0 ? 1.0F : (1.0F - t));
      float* p = albedo_.at(px, py);
      // Towards a dark orange-brown.
      p[0] = p[0] + (0.36F - p[0]) * a;
      p[1] = p[1] + (0.17F - p[1]) * a;
      p[2] = p[2] + (0.08F - p[2]) * a;
    }
  }
}

void Surface::dirt_bottom(float from_frac, float amount) {
  for (int y = 0; y < H_; ++y) {
    // Zero at `from_frac`, nearly 1 in the last row. With `from_frac` 0.6, a row at 0.8 of the
    // height gives t = 0.5, and squaring it leaves only a quarter of `amount`, so the dirt gathers
    // near the floor.
    const float t = (static_cast<float>(y) / static_cast<float>(H_) - from_frac) / std::max(1e-3F, 1 - from_frac);
    if (t <= 0) continue;
    const float k = 1.0F - amount * t * t;
    for (int x = 0; x < W_; ++x) {
      float* p = albedo_.at(x, y);
      p[0] *= k;
      p[1] *= k * 0.98F + 0.02F * k;
      p[2] *= k * 0.94F;
    }
  }
}

void Surface::stains(std::uint64_t seed, int count, float amount) {
  Rng rng(seed);
  const std::vector<float> n = noise_field(seed + 3, W_, H_, std::max(4, w_ / 10), std::max(4, h_ / 10), 4);
  for (int s = 0; s < count; ++s) {
    // The draws come in a fixed sequence of position, size, strength and kind; adding or moving
    // one changes every stain after it.
    const float cx = static_cast<float>(rng.uniform(0, W_));
    const float cy = static_cast<float>(rng.uniform(0, H_));
    const float r = static_cast<float>(rng.uniform(0.04, 0.14)) * static_cast<float>(W_);
    const float a = static_cast<float>(rng.uniform(0.4, 1.0)) * amount;
    const bool rusty = rng.uniform() < 0.4;
    for (int y = std::max(0, static_cast<int>(cy - r)); y < std::min(H_, static_cast<int>(cy + r)); ++y) {
      for (int xx = static_cast<int>(cx - r); xx < static_cast<int>(cx + r); ++xx) {
        int x = xx;
        if (wrap_) x = ((xx % W_) + W_) % W_;
        if (x < 0 || x >= W_) continue;
        const float dx = (static_cast<float>(xx) - cx) / r;
        const float dy = (static_cast<float>(y) - cy) / r;
        // Distance uses the unwrapped `xx` and the noise lookup the wrapped `x`, so a stain can
        // cross the seam. The noise bends the round outline into a ragged one.
        const float d = std::sqrt(dx * dx + dy * dy) + (n[static_cast<std::size_t>(y) * W_ + x] - 0.5F) * 0.9F;
        if (d >= 1) continue;
        // Full strength is reached at d = 0.6, leaving a soft rim outside it.
        const float k = a * std::clamp((1 - d) * 2.5F, 0.0F, 1.0F);
        float* p = albedo_.at(x, y);
        if (rusty) {
          p[0] = p[0] + (0.33F - p[0]) * k * 0.7F;
          p[1] = p[1] + (0.19F - p[1]) * k * 0.7F;
          p[2] = p[2] + (0.10F - p[2]) * k * 0.7F;
        } else {
          for (int c = 0; c < 3; ++c) p[c] *= 1.0F - 0.5F * k;
        }
      }
    }
  }
}

// Compares each height with its blurred surroundings, so it sees only relief that is already
// there. Points standing a third of a unit or more above the average get the full `amount`;
// grooves clamp to zero and keep their paint.
void Surface::edge_wear(float amount) {
  // Bare metal where edges stick out: positive curvature of the height.
  const Field b = blurred(height_, 2.0F * kSS, wrap_);
  for (int y = 0; y < H_; ++y) {
    for (int x = 0; x < W_; ++x) {
      const float k = std::clamp((height_.at(x, y) - b.at(x, y)) * 3.0F, 0.0F, 1.0F) * amount;
      float* p = albedo_.at(x, y);
      for (int c = 0; c < 3; ++c) p[c] = p[c] + (0.78F - p[c]) * k;
    }
  }
}

void Surface::soot(float x, float y, float rx, float ry, float amount) {
  for (int py = 0; py < H_; ++py) {
    for (int px = 0; px < W_; ++px) {
      const float dx = (static_cast<float>(px) / kSS - x) / rx;
      const float dy = (static_cast<float>(py) / kSS - y) / ry;
      const float d2 = dx * dx + dy * dy;
      if (d2 >= 1) continue;
      // The squared falloff meets the rim of the ellipse without a visible edge: at d2 = 0.5 only
      // a quarter of `amount` is left.
      const float k = 1.0F - amount * (1 - d2) * (1 - d2);
      float* p = albedo_.at(px, py);
      for (int c = 0; c < 3; ++c) p[c] *= k;
    }
  }
}

Field shape_mask(int w, int h, const Draw& shape) {
  return mask(w * Surface::kSS, h * Surface::kSS, [&](cairo_t* cr) {
    cairo_scale(cr, Surface::kSS, Surface::kSS);
    shape(cr);
    cairo_fill(cr);
  });
}

Image with_coverage(const Image& lit, const Field& cover) {
  Image out = lit;
  // The mask must be a whole multiple of the picture's size, with the same factor both ways. At 2,
  // a pixel with three of its four mask cells covered gets 0.75.
  const int k = cover.w / lit.w;
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      float a = 0;
      for (int j = 0; j < k; ++j) {
        for (int i = 0; i < k; ++i) a += cover.at(x * k + i, y * k + j);
      }
      a /= static_cast<float>(k * k);
      float* p = out.at(x, y);
      // Alpha and colour shrink together because the pixels are premultiplied.
      for (int c = 0; c < 4; ++c) p[c] *= a;
    }
  }
  return out;
}

Pixels keyed_surface(const Surface& s, const Draw& shape, Key key, const LightSetup& light) {
  return finish_keyed(with_coverage(s.render(light), shape_mask(s.w(), s.h(), shape)), key);
}

// The surface's own wrapping replaces whatever `light` says, so shading and height agree at the
// seam. Shading happens before the reduction, which also smooths the highlights.
Image Surface::render(const LightSetup& light) const {
  LightSetup l = light;
  l.wrap_x = wrap_;
  return downsample(shade(height_, albedo_, gloss_, l), kSS);
}

Image Surface::render() const { return render(LightSetup{}); }

void hazard_stripes(cairo_t* cr, double x, double y, double w, double h, double step, double alpha,
                    const StripeColours& colours) {
  // The clip stays on the context until the restore; without this pair it would cut off everything
  // the caller draws next.
  cairo_save(cr);
  rect(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, colours.r, colours.g, colours.b, alpha);
  cairo_paint(cr);
  cairo_set_source_rgba(cr, colours.dr, colours.dg, colours.db, alpha);
  // Each band leans right by `h` over the height `h`, so it runs at 45 degrees. The loop starts `h
  // + step` to the left so that the upper left corner is covered too, and it needs a `step` above
  // zero to end.
  for (double t = x - h - step; t < x + w + h; t += 2 * step) {
    polygon(cr, {{t, y + h}, {t + step, y + h}, {t + step + h, y}, {t + h, y}});
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace assetgen
