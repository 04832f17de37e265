// A hard surface under construction: a height field, an albedo and a gloss
// map drawn at 2x in output-pixel coordinates, then lit and downsampled.
// Used for walls, doors, bars, frames and every other metal or stone part.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "common/image.h"
#include "common/relief.h"
#include "common/rng.h"

namespace assetgen {

using Draw = std::function<void(cairo_t*)>;

enum class Raise { Max, Add, Sub };

class Surface {
 public:
  static constexpr int kSS = 2;

  Surface(int w, int h, bool wrap_x = false);

  int w() const { return w_; }
  int h() const { return h_; }

  // Height: the filled shape of `path` (output pixel coordinates) raised to
  // `height` with bevelled edges `bevel_px` wide.
  void relief(const Draw& path, float height, float bevel_px, Raise mode = Raise::Max);
  // A dome of radius r (a rivet or bolt head) added on top of what is there.
  void dome(float x, float y, float r, float height);
  // Cylinders lying horizontally (pipes across) or standing vertically.
  void pipe_h(float x0, float x1, float yc, float r, float height);
  void pipe_v(float xc, float y0, float y1, float r, float height);
  // Fine surface noise added to the height (scratches, pitting, dents).
  void roughen(std::uint64_t seed, float amount, int cells_x = 40, int cells_y = 50);

  // Albedo: paint with cairo in output coordinates (premultiplied, drawn over).
  void colour(const Draw& draw);
  // Gloss (0..1) painted as grey levels.
  void gloss(const Draw& draw);

  // Grime on the albedo.
  void mottle(std::uint64_t seed, float amount, int cells_x = 6, int cells_y = 8);
  void streaks(std::uint64_t seed, float amount, float y_from = 0.0F, float y_to = 1.0F);
  void rust_run(float x, float y, float len, float width, float amount);
  void dirt_bottom(float from_frac, float amount);
  void stains(std::uint64_t seed, int count, float amount);
  void edge_wear(float amount);
  void soot(float x, float y, float rx, float ry, float amount);

  Field& height_field() { return height_; }
  Image& albedo() { return albedo_; }

  // Lit at 2x, then downsampled to the output size.
  Image render(const LightSetup& light) const;
  Image render() const;

 private:
  int w_, h_, W_, H_;
  bool wrap_;
  Field height_;
  Image albedo_;
  Field gloss_;
};

// The 2x coverage of a shape drawn in output coordinates (the surface's mask
// resolution), and a lit 1x image cut out by such a mask.
Field shape_mask(int w, int h, const Draw& shape);
Image with_coverage(const Image& lit, const Field& cover);
// Lit surface cut out by `shape` and finished against `key`.
Pixels keyed_surface(const Surface& s, const Draw& shape, Key key, const LightSetup& light = LightSetup{});

// Yellow and black warning stripes filling a rectangle.
struct StripeColours {
  double r, g, b;     // the yellow
  double dr, dg, db;  // the black
};
inline constexpr StripeColours kWallStripes{0.62, 0.5, 0.12, 0.07, 0.07, 0.06};
inline constexpr StripeColours kPanelStripes{0.6, 0.48, 0.12, 0.06, 0.06, 0.05};
void hazard_stripes(cairo_t* cr, double x, double y, double w, double h, double step, double alpha,
                    const StripeColours& colours = kWallStripes);

}  // namespace assetgen
