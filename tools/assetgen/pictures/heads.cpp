/*
 * Renders a head and shoulders in two stages that share one coordinate system. draw_head turns a
 * FaceSpec into ellipsoids and capsules, rasterises and lights them, then has paint_features draw
 * flat cairo details over the lit image before it is shrunk to the requested size. The origin is
 * the middle of the face, y grows downward and larger z is nearer the viewer. Paint order is layer
 * order, so later features cover earlier ones. Both stages read jaw_drop, so a change to how far
 * the jaw moves must be matched in the solids and in the paint.
 */
#include "pictures/heads.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/draw.h"
#include "common/noise.h"
#include "common/relief.h"
#include "common/rng.h"
#include "common/sculpt.h"

namespace assetgen {

namespace {

// Used both to enlarge the working image and to shrink it at the end; the two must agree or the
// picture comes out at the wrong size.
constexpr int kSS = 3;

// Linear blend: t = 0 gives a, t = 1 gives b. t is not clamped, so callers keep it within 0 to 1.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb mul(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// Only selects the colour; nothing is drawn until the caller fills, strokes or paints.
void set(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Eyes, brows, mouth, hair and clothes painted over the lit head, in
// units of the model (the head about 60 wide, centred on the face).
void paint_features(cairo_t* cr, const FaceSpec& f, Rgb skin) {
  const float jd = f.jaw_drop;
  // One random stream feeds all the features in order. A block that is switched on or off shifts
  // the numbers of the blocks after it: the teeth, for instance, take 18 draws, which changes
  // every later hair strand of the same seed.
  Rng rng(f.seed + 7);
  const Rgb dark = mul(skin, 0.35F);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Only paint over the head itself.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  // Eye sockets in shadow.
  for (int side : {-1, 1}) {
    const double ex = side * 11.0;
    ellipse(cr, ex, -3, 10, 7);
    fill_with(cr, radial(ex, -3, 1, ex, -3, 10,
        {{0, dark.r * 0.6, dark.g * 0.5, dark.b * 0.5, f.glowing ? 0.95 : 0.45}, {1, dark.r, dark.g, dark.b, 0.0}}));
  }
  for (int side : {-1, 1}) {
    const double ex = side * 11.0;
    const double ey = -3;
    if (f.glowing) {
      // Burning eyes in black holes.
      ellipse(cr, ex, ey, 6.5, 5);
      fill_rgb(cr, 0.02, 0.0, 0.0);
      // A white-hot core wide enough to outlast the oil-paint smoothing, so
      // the eyes still burn in a room of any colour.
      cairo_arc(cr, ex, ey, 4.5, 0, 2 * M_PI);
      // The near-white part reaches 0.38 of the radius, about 1.7 units, before turning to the
      // glow colour and fading out at the rim.
      fill_with(cr, radial(ex, ey, 0, ex, ey, 4.5,
          {{0, 1, 1, 1}, {0.38, 1, 0.97, 0.9}, {0.6, f.glow.r, f.glow.g, f.glow.b},
           {1, f.glow.r, f.glow.g * 0.3, f.glow.b * 0.2, 0.0}}));
      // A glowing eye has no white, iris or lids, so the rest of the loop is skipped.
      continue;
    }
    // Whites, iris, pupil, catch light, lids.
    cairo_move_to(cr, ex - 6.5, ey);
    cairo_curve_to(cr, ex - 3, ey - 3.8, ex + 3, ey - 3.8, ex + 6.5, ey);
    cairo_curve_to(cr, ex + 3, ey + 3.2, ex - 3, ey + 3.2, ex - 6.5, ey);
    cairo_close_path(cr);
    cairo_save(cr);
    // Keeps the almond path for the fill of the white below, while the clip holds iris, pupil and
    // lid shadow inside the eye opening.
    cairo_clip_preserve(cr);
    set(cr, mix({0.85F, 0.82F, 0.76F}, {0.75F, 0.7F, 0.55F}, f.age));
    cairo_fill(cr);
    // The -0.3 times side moves each iris slightly towards the nose.
    cairo_arc(cr, ex + side * -0.3, ey, 3.1, 0, 2 * M_PI);
    set(cr, f.eye);
    cairo_fill(cr);
    cairo_arc(cr, ex + side * -0.3, ey, 1.4, 0, 2 * M_PI);
    fill_rgb(cr, 0.03, 0.02, 0.02);
    // Not mirrored by side: both catch lights sit up and to the left, as from a single lamp.
    cairo_arc(cr, ex - 1.1, ey - 1.2, 0.7, 0, 2 * M_PI);
    fill_rgba(cr, 1, 1, 1, 0.85);
    // Upper lid shadow.
    rect(cr, ex - 7, ey - 4, 14, 2.2);
    set(cr, dark, 0.5);
    cairo_fill(cr);
    // Drops the clip, so the lid line and the fold under the eye can run past the opening.
    cairo_restore(cr);
    cairo_move_to(cr, ex - 6.8, ey + 0.2);
    cairo_curve_to(cr, ex - 3, ey - 4.1, ex + 3, ey - 4.1, ex + 6.8, ey + 0.2);
    cairo_set_line_width(cr, 1.1);
    set(cr, mul(dark, 0.6F), 0.9);
    cairo_stroke(cr);
    // The fold under the eye sinks, thickens and darkens with age: the line is 0.5 wide at age 0
    // and 1.1 at age 1.
    cairo_move_to(cr, ex - 5.5, ey + 4.2 + f.age * 1.0);
    cairo_curve_to(cr, ex - 2, ey + 5.6 + f.age, ex + 2, ey + 5.6 + f.age, ex + 5.5, ey + 4.2 + f.age);
    cairo_set_line_width(cr, 0.5 + f.age * 0.6);
    set(cr, dark, 0.35 + f.age * 0.3);
    cairo_stroke(cr);
  }
  // Brows.
  for (int side : {-1, 1}) {
    const double w0 = f.brows_heavy ? 2.4 : 1.6;
    // Glowing eyes pull the inner ends of the brows down from -10 to -8 while the outer ends stay,
    // which makes a scowl.
    cairo_move_to(cr, side * 4.0, -10 + (f.glowing ? 2 : 0));
    cairo_curve_to(cr, side * 8.0, -13.5, side * 13.0, -13.5, side * 18.0, -10.5);
    cairo_set_line_width(cr, w0);
    set(cr, mix(f.hair, {0.1F, 0.08F, 0.07F}, 0.3F), 0.85);
    cairo_stroke(cr);
  }
  // Nostrils and nose shadow.
  for (int side : {-1, 1}) {
    cairo_arc(cr, side * 3.0, 10, 1.3, 0, 2 * M_PI);
    set(cr, mul(dark, 0.6F), 0.7);
    cairo_fill(cr);
  }
  // A dropped jaw stretches the cheeks into dark hollows.
  if (jd > 0.05) {
    for (int side : {-1, 1}) {
      ellipse(cr, side * 15.0, 24 + jd * 8, 6, 16 + jd * 6);
      fill_with(cr, radial(side * 15.0, 24 + jd * 8, 1, side * 15.0, 24 + jd * 8, 18 + jd * 6,
          {{0, 0.05, 0.02, 0.02, 0.6 * jd}, {1, 0.05, 0.02, 0.02, 0.0}}));
    }
  }
  // Mouth: lips, or the dropped jaw's black hole with teeth.
  const double my = 19 + jd * 3;
  if (jd > 0.05) {
    // At jaw_drop 1, my is 22 and mh is 36, so the hole is centred at y 38.2 with a half height of
    // 19.8 and spans about 18 to 58.
    const double mh = 4 + jd * 32;
    ellipse(cr, 0, my + mh * 0.45, 9 + jd * 3, mh * 0.55);
    fill_rgb(cr, 0.06, 0.0, 0.0);
    // Jagged teeth top and bottom.
    for (int row = 0; row < 2; ++row) {
      for (int t = 0; t < 9; ++t) {
        const double x = -8 + t * 2.0;
        const double base = row == 0 ? my + 1 : my + mh * 0.9;
        // The sign turns the bottom row upward, so both rows point into the mouth.
        const double len = rng.uniform(2.5, 5.5) * (row == 0 ? 1 : -1);
        polygon(cr, {{x - 1.0, base}, {x, base + len}, {x + 1.0, base}});
        fill_rgb(cr, 0.82, 0.76, 0.6);
      }
    }
  } else {
    // y grows downward, so subtracting sm lifts the corners for a smile: with a closed jaw they
    // lie at 17.5 for smile 1 and at 20.5 for -1.
    const double sm = f.smile * 1.5;
    cairo_move_to(cr, -7, my - sm);
    cairo_curve_to(cr, -3, my + 1.2, 3, my + 1.2, 7, my - sm);
    cairo_set_line_width(cr, 1.2);
    set(cr, {0.3F, 0.12F, 0.1F}, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, -6, my + 0.5);
    cairo_curve_to(cr, -3, my + 4.5, 3, my + 4.5, 6, my + 0.5);
    cairo_close_path(cr);
    set(cr, mix(skin, {0.6F, 0.25F, 0.22F}, 0.45F), 0.55);
    cairo_fill(cr);
  }
  // Age lines.
  if (f.age > 0.3F) {
    // Starts from zero at the threshold so the wrinkles fade in rather than appear at once; age 1
    // gives 0.84, hence an opacity of 0.42.
    const double a = (f.age - 0.3) * 1.2;
    cairo_set_line_width(cr, 0.6);
    set(cr, dark, 0.5 * a);
    for (int side : {-1, 1}) {
      cairo_move_to(cr, side * 5.5, 12);
      cairo_curve_to(cr, side * 9, 16, side * 9.5, 19, side * 8.5, 23);
      cairo_stroke(cr);
      cairo_move_to(cr, side * 18, -5);
      cairo_line_to(cr, side * 21, -7);
      cairo_move_to(cr, side * 18, -2);
      cairo_line_to(cr, side * 21.5, -2.5);
      cairo_stroke(cr);
    }
    for (int k = 0; k < 3; ++k) {
      cairo_move_to(cr, -10, -19 - k * 3.0);
      cairo_curve_to(cr, -4, -20.5 - k * 3.0, 4, -20.5 - k * 3.0, 10, -19 - k * 3.0);
      cairo_stroke(cr);
    }
  }
  // Beard, stubble, moustache.
  if (f.stubble > 0 && f.beard <= 0) {
    // Stubble: fine dark dots over the jaw and upper lip.
    for (int i = 0; i < 700; ++i) {
      const double x = rng.uniform(-21, 21);
      const double y = rng.uniform(6, 34);
      const double e = (x * x) / (22.0 * 22.0) + ((y - 12) * (y - 12)) / (22.0 * 22.0);
      // Keeps dots inside a circle of radius 22 round (0, 12), limits those above y 14 to the
      // upper lip and leaves the lips bare. A dot at (12, 10) is inside the circle but dropped as
      // cheek. Both numbers are drawn before the test, so rejected dots do not alter the length of
      // the random sequence.
      if (e > 1 || (y < 14 && std::fabs(x) > 9) || (y > 16.5 && y < 21 && std::fabs(x) < 7)) continue;
      cairo_arc(cr, x, y, 0.35, 0, 2 * M_PI);
      set(cr, mul(f.hair, 0.7F), 0.35 * f.stubble);
      cairo_fill(cr);
    }
  }
  // The beard's outline is fixed for a closed jaw and does not follow jaw_drop, so it is left out
  // once the mouth hangs open.
  if (f.beard > 0 && jd <= 0.05) {
    const double a = f.beard;
    cairo_save(cr);
    cairo_move_to(cr, -23 * f.jaw_w, 2);
    // The control points lie at y 30 to 40, but the curve itself only reaches about 23 for a thin
    // beard and 30.5 for a full one.
    cairo_curve_to(cr, -22 * f.jaw_w, 30 + f.beard * 10, 22 * f.jaw_w, 30 + f.beard * 10, 23 * f.jaw_w, 2);
    cairo_line_to(cr, 15, 10);
    cairo_curve_to(cr, 8, 15, -8, 15, -15, 10);
    cairo_close_path(cr);
    // Strands are scattered over a box larger than the beard; the clip trims them to its outline
    // and must be undone before the moustache.
    cairo_clip(cr);
    set(cr, f.hair, a * 0.7);
    cairo_paint(cr);
    // Strands.
    cairo_set_line_width(cr, 0.45);
    for (int i = 0; i < 260; ++i) {
      const double x = rng.uniform(-24, 24);
      const double y = rng.uniform(2, 42);
      const double l = rng.uniform(1.5, 3.5);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + l * 0.2, y + l);
      set(cr, mul(f.hair, 0.6F), a * 0.6);
      cairo_stroke(cr);
    }
    cairo_restore(cr);
  }
  if (f.moustache) {
    // Hangs from my, so it moves down 3 units with a fully dropped jaw.
    cairo_move_to(cr, -9, my - 1);
    cairo_curve_to(cr, -6, my - 5, -1, my - 5, 0, my - 3.5);
    cairo_curve_to(cr, 1, my - 5, 6, my - 5, 9, my - 1);
    cairo_curve_to(cr, 6, my - 2.5, 2, my - 2.5, 0, my - 2);
    cairo_curve_to(cr, -2, my - 2.5, -6, my - 2.5, -9, my - 1);
    set(cr, f.hair, 0.95);
    cairo_fill(cr);
  }
  if (f.freckles > 0) {
    for (int i = 0; i < 50; ++i) {
      const double x = rng.uniform(-18, 18);
      const double y = rng.uniform(0, 12);
      const double r = rng.uniform(0.3, 0.7);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      set(cr, {0.55F, 0.3F, 0.18F}, 0.5 * f.freckles);
      cairo_fill(cr);
    }
  }
  // Hair strands over the hair shell.
  if (f.hair_style != Hair::Bald && f.hair_style != Hair::Cap) {
    cairo_set_line_width(cr, 0.6);
    for (int i = 0; i < 420; ++i) {
      // Angles from -pi to 0 cover the upper half of the ring, since negative y is up. Each strand
      // starts 18 to 34 units from (0, -14) and falls downward.
      const double a = rng.uniform(-M_PI, 0);
      const double r = rng.uniform(18, 34);
      const double x = r * std::cos(a);
      const double y = -14 + r * std::sin(a) * 1.05;
      const double l = rng.uniform(3, 7);
      const double tone = rng.uniform(0.6, 1.4);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + std::cos(a) * l * 0.3 + l * 0.3, y + l * 0.5);
      set(cr, mul(f.hair, static_cast<float>(tone)), 0.5);
      cairo_stroke(cr);
    }
  }
  if (f.glasses) {
    // OVER would also paint on transparent pixels, so ATOP is set again after the glasses;
    // otherwise the collar and the locks below could spill outside the sculpted figure.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (int side : {-1, 1}) {
      cairo_new_path(cr);
      cairo_arc(cr, side * 11.0, -3, 7.5, 0, 2 * M_PI);
      cairo_set_line_width(cr, 1.2);
      cairo_set_source_rgb(cr, 0.15, 0.13, 0.1);
      cairo_stroke(cr);
      cairo_move_to(cr, side * 14.0, -7);
      cairo_line_to(cr, side * 9.0, -2);
      cairo_set_line_width(cr, 0.8);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
      cairo_stroke(cr);
    }
    cairo_move_to(cr, -3.5, -4);
    cairo_curve_to(cr, -1, -6, 1, -6, 3.5, -4);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0.15, 0.13, 0.1);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  }
  // A dropped jaw hangs over the collar: move the collar down with it.
  cairo_save(cr);
  // The save and restore keep this shift to the collar alone; the locks, veins and blood that
  // follow use the unshifted face.
  cairo_translate(cr, 0, jd * 20);
  if (f.uniform) {
    // The crew's jumpsuit: a V stripe round the neck.
    polygon(cr, {{-22, 48}, {0, 68}, {22, 48}, {14, 46}, {0, 58}, {-14, 46}});
    set(cr, f.collar, 0.9);
    cairo_fill(cr);
  } else {
    // Shirt collar wings and a dark cravat.
    for (int side : {-1, 1}) {
      polygon(cr, {{side * 4.0, 44}, {side * 17.0, 42}, {side * 13.0, 58}});
      set(cr, f.collar, 0.92);
      cairo_fill(cr);
    }
    polygon(cr, {{-4, 46}, {4, 46}, {6, 66}, {0, 72}, {-6, 66}});
    set(cr, mul(f.cloth, 0.6F), 0.95);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Long locks get strands too.
  if (f.hair_style == Hair::Long) {
    cairo_set_line_width(cr, 0.6);
    for (int i = 0; i < 300; ++i) {
      const double side = rng.uniform() < 0.5 ? -1.0 : 1.0;
      const double y = rng.uniform(-18, 58);
      // The middle line runs from 26 at the top to about 35 at y 58, following the outward slant
      // of the sculpted locks.
      const double x = side * (26 + (y + 18) * 0.12 + rng.uniform(-5, 5));
      const double tone = rng.uniform(0.6, 1.4);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + side * 0.8, y + 6);
      set(cr, mul(f.hair, static_cast<float>(tone)), 0.5);
      cairo_stroke(cr);
    }
  }
  // Horror: veins, cracks, tears of blood.
  if (f.rot > 0) {
    // Broad, faint veins: the rotten face is the scare picture, seen enlarged.
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 24; ++i) {
      double x = rng.uniform(-24, 24);
      double y = rng.uniform(-30, 30);
      cairo_move_to(cr, x, y);
      // Each vein is a random walk of five short steps, so it may wander up to 15 units from its
      // start along either axis.
      for (int k = 0; k < 5; ++k) {
        const double dx = rng.uniform(-3, 3);
        const double dy = rng.uniform(-3, 3);
        x += dx;
        y += dy;
        cairo_line_to(cr, x, y);
      }
      set(cr, {0.25F, 0.2F, 0.3F}, 0.3 * f.rot);
      cairo_stroke(cr);
    }
  }
  if (f.blood > 0) {
    for (int side : {-1, 1}) {
      for (int k = 0; k < 2; ++k) {
        const double x = side * (9.0 + k * 4.0);
        // An end position in y, not a length: the inner stream stops at 22 to 32 and the outer one
        // at 36 to 46.
        const double len = 22 + k * 14 + rng.uniform(0, 10);
        cairo_move_to(cr, x - 1.2, -1);
        cairo_curve_to(cr, x - 1.5, 8, x + 0.5, 14, x - 0.8, len);
        // Going from pi down to 0 passes the bottom of the circle, as y grows downward, and gives
        // a round drop. cairo_arc would go over the top instead.
        cairo_arc_negative(cr, x, len, 1.2, M_PI, 0);
        cairo_curve_to(cr, x + 1.4, 14, x + 1.0, 8, x + 1.2, -1);
        cairo_close_path(cr);
        fill_rgba(cr, 0.45, 0.0, 0.0, 0.9 * f.blood);
      }
    }
  }
}

}  // namespace

// unit must be above zero, because it becomes the cairo scale and cairo treats a zero scale as an
// error. The FaceSpec values are used as they come, without clamping.
Image draw_head(const FaceSpec& f, int w, int h, float cx, float cy, float unit) {
  const int W = w * kSS;
  const int H = h * kSS;
  // A unit of 30 gives u = 3, three working pixels or one final pixel per model unit.
  const float u = unit * kSS / 30.0F;  // model units: the head is about 60 wide
  const float X = cx * kSS;
  const float Y = cy * kSS;
  // P is for positions and adds the face centre; R below is for radii and only scales. Swapping
  // them would push a shape's size out by the centre offset.
  auto P = [&](float x, float y, float z) { return Vec3{X + x * u, Y + y * u, z * u}; };
  auto R = [&](float x, float y, float z) { return Vec3{x * u, y * u, z * u}; };
  Rgb skin = f.skin;
  // The paler skin goes to the solids and to paint_features alike, so painted shadows and lips
  // match the lit flesh.
  if (f.rot > 0) skin = mix(skin, {0.62F, 0.64F, 0.55F}, 0.5F * f.rot);
  const float jd = f.jaw_drop;

  // The trailing argument is 1 for the parts of the face, 2 for hair and left out for clothes and
  // neck; a new part should follow its group.
  std::vector<Solid> s;
  // Shoulders and chest under the clothes.
  s.push_back(ellipsoid(P(0, 78, -20), R(70, 34, 30), 0, f.cloth, 0.2F));
  s.push_back(capsule(P(-55, 66, -18), 22 * u, P(55, 66, -18), 22 * u, f.cloth, 0.2F));
  // Neck.
  s.push_back(capsule(P(0, 22 + jd * 6, -8), 14 * u * f.jaw_w, P(0, 50, -10), 16 * u, mul(skin, 0.9F), 0.25F));
  // Skull, cheeks and jaw.
  s.push_back(ellipsoid(P(0, -10, -4), R(29 * f.head_w, 34, 28), 0, skin, 0.3F, 1));
  // Moves the cheeks back from z 12 to 9.5 at age 1.
  const float sunk = f.age * 2.5F;
  s.push_back(ellipsoid(P(-13 * f.head_w, 5, 12 - sunk), R(9, 9, 11), 0.2F, skin, 0.3F, 1));
  s.push_back(ellipsoid(P(13 * f.head_w, 5, 12 - sunk), R(9, 9, 11), -0.2F, skin, 0.3F, 1));
  // At jaw_drop 1 the jaw's centre falls from y 18 to 40 and the chin's from 27 to 53.
  s.push_back(ellipsoid(P(0, 18 + jd * 22, 2), R(22 * f.jaw_w, 15 + jd * 6, 20), 0, skin, 0.3F, 1));
  s.push_back(ellipsoid(P(0, 27 + jd * 26, 10), R(10 * f.jaw_w, 7, 12), 0, skin, 0.3F, 1));  // chin
  if (jd > 0) {
    // A dropped jaw stays one face with the skull: the cheeks stretch down
    // into long jowls and the flesh between skull and jaw fills out, so the
    // outline runs on from the temples to the chin.
    s.push_back(ellipsoid(P(0, 18 + jd * 10, 0), R(25 * f.jaw_w, 18 + jd * 6, 21), 0, skin, 0.3F, 1));
    for (int side : {-1, 1}) {
      const float sx = static_cast<float>(side);
      s.push_back(capsule(P(sx * 14 * f.head_w, 6, 10), 9 * u, P(sx * 17 * f.jaw_w, 22 + jd * 20, 8), 8 * u, skin,
                          0.3F, 1));
    }
  }
  // Brow ridge, nose, ears.
  s.push_back(ellipsoid(P(0, -12, 16), R(22, 6 + (f.brows_heavy ? 2 : 0), 10), 0, skin, 0.3F, 1));
  s.push_back(capsule(P(0, -9, 22), 3.2F * u, P(0, 7, 29), 5.0F * u, skin, 0.35F, 1));
  s.push_back(ellipsoid(P(0, 8, 26), R(7, 4.5F, 5), 0, skin, 0.35F, 1));
  s.push_back(ellipsoid(P(-29 * f.head_w, 0, -6), R(5, 10, 5), 0, mul(skin, 0.95F), 0.3F, 1));
  s.push_back(ellipsoid(P(29 * f.head_w, 0, -6), R(5, 10, 5), 0, mul(skin, 0.95F), 0.3F, 1));
  // Hair as a shell over the crown.
  switch (f.hair_style) {
    case Hair::Bald: break;
    case Hair::Short:
      // Like the other main shells, it is centred higher than the skull and further back (z -9
      // against -4), so the forehead and face stay in front of the hair.
      s.push_back(ellipsoid(P(0, -19, -9), R(31 * f.head_w, 30, 28), 0, f.hair, 0.25F, 2));
      break;
    case Hair::Swept:
      s.push_back(ellipsoid(P(2, -21, -8), R(32 * f.head_w, 30, 29), 0.08F, f.hair, 0.3F, 2));
      s.push_back(ellipsoid(P(10, -32, 6), R(18, 8, 14), -0.3F, f.hair, 0.3F, 2));
      break;
    case Hair::Long:
      s.push_back(ellipsoid(P(0, -17, -10), R(33 * f.head_w, 32, 29), 0, f.hair, 0.35F, 2));
      // Locks falling past the cheeks to the shoulders, thinning at the ends.
      for (int side : {-1, 1}) {
        const float sx = static_cast<float>(side);
        // Three capsules in a chain: each begins at the point and radius where the last one ended,
        // so the lock has no gap or step.
        s.push_back(capsule(P(sx * 25, -20, -4), 10 * u, P(sx * 31, 10, -10), 8 * u, f.hair, 0.35F, 2));
        s.push_back(capsule(P(sx * 31, 10, -10), 8 * u, P(sx * 34, 44, -22), 6 * u, f.hair, 0.35F, 2));
        s.push_back(capsule(P(sx * 34, 44, -22), 6 * u, P(sx * 38, 60, -26), 3 * u, f.hair, 0.35F, 2));
      }
      break;
    case Hair::Bun:
      s.push_back(ellipsoid(P(0, -18, -9), R(31 * f.head_w, 31, 28), 0, f.hair, 0.35F, 2));
      s.push_back(ellipsoid(P(0, -48, -14), R(14, 11, 12), 0, f.hair, 0.35F, 2));
      break;
    case Hair::Cap:
      // The cap has no colour of its own: it takes the hair colour, and its peak a darker shade of
      // it.
      s.push_back(ellipsoid(P(0, -22, -6), R(32 * f.head_w, 26, 30), 0, f.hair, 0.2F, 2));
      s.push_back(ellipsoid(P(0, -22, 16), R(30, 5, 18), 0, mul(f.hair, 0.8F), 0.2F, 2));
      break;
  }
  Sculpt sc = rasterise(s, W, H, 4.0F * u);
  // A warm key light on the skin, a faint rim and under-light.
  const BodyLight light{.key = {-0.45F, -0.5F, 0.75F}, .key_colour = {1.0F, 0.93F, 0.85F},
                        .rim_colour = {0.35F, 0.55F, 0.65F}, .rim = 0.35F, .under_colour = {0.3F, 0.45F, 0.3F},
                        .under = f.rot > 0 ? 0.35F : 0.1F, .ambient = 0.35F, .specular = 0.18F, .shininess = 18,
                        .ao = 0.6F, .mottle = 0.12F, .seed = f.seed};
  Image img = light_sculpt(sc, light);

  paint_over(img, [&](cairo_t* cr) {
    // The same origin and scale as P, so a feature painted at (11, -3) lands on the solid built at
    // P(11, -3, z).
    cairo_translate(cr, X, Y);
    cairo_scale(cr, u, u);
    paint_features(cr, f, skin);
  });
  return downsample(img, kSS);
}

}  // namespace assetgen
