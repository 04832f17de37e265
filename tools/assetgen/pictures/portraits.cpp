// The haunted paintings (small framed portraits and their monstrous
// full-screen versions), the crew's faces, the dead crew picture and the
// apparition eyes.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/draw.h"
#include "common/noise.h"
#include "common/rng.h"
#include "common/sculpt.h"
#include "pictures/groups.h"
#include "pictures/heads.h"
#include "pictures/surface.h"

namespace assetgen {

namespace {

// Oil-paint smoothing: each pixel takes the mean of the calmest of its four
// neighbouring windows, which flattens areas into strokes but keeps edges.
Image kuwahara(const Image& img, int r) {
  // Results go to a copy because the windows of later pixels still have to read the unsmoothed
  // neighbours from `img`.
  Image out = img;
  const int w = img.w;
  const int h = img.h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Starts far above any variance ordinary colour values can give, so the first window is
      // accepted and `best` gets filled. A later window has to be strictly calmer to replace it.
      float best_var = 1e9F;
      float best[4] = {0, 0, 0, 0};
      for (int q = 0; q < 4; ++q) {
        // The two bits of `q` place the window: 0 is up and left of the pixel, 1 up and right, 2
        // down and left, 3 down and right. Each window includes the pixel itself, so next to an
        // edge one of them can usually stay on the pixel's own side.
        const int x0 = (q & 1) ? x : x - r;
        const int y0 = (q & 2) ? y : y - r;
        float sum[4] = {0, 0, 0, 0};
        float lum = 0;
        float lum2 = 0;
        int n = 0;
        for (int j = y0; j <= y0 + r; ++j) {
          for (int i = x0; i <= x0 + r; ++i) {
            // Clamping repeats the border pixels, so a window holds (r + 1) squared samples even
            // in a corner: 4 for r = 1, 9 for r = 2.
            const float* p = img.at(std::clamp(i, 0, w - 1), std::clamp(j, 0, h - 1));
            for (int c = 0; c < 4; ++c) sum[c] += p[c];
            const float l = p[0] * 0.3F + p[1] * 0.59F + p[2] * 0.11F;
            lum += l;
            lum2 += l * l;
            ++n;
          }
        }
        const float mean = lum / static_cast<float>(n);
        // Variance as the mean of the squares minus the square of the mean, taken on luminance
        // only. The winning window then supplies all four channels, so colour and alpha stay in
        // step.
        const float var = lum2 / static_cast<float>(n) - mean * mean;
        if (var < best_var) {
          best_var = var;
          for (int c = 0; c < 4; ++c) best[c] = sum[c] / static_cast<float>(n);
        }
      }
      float* o = out.at(x, y);
      for (int c = 0; c < 4; ++c) o[c] = best[c];
    }
  }
  return out;
}

// Age on an opaque painting: canvas weave, fine cracks, yellowed varnish and
// a darkened edge. `crack_width` widens and softens the crack lines for a
// picture that is shown enlarged.
void age_painting(Image& img, std::uint64_t seed, float cracks, float varnish, float vignette,
                  float crack_width = 1.0F) {
  const int w = img.w;
  const int h = img.h;
  // Two crack fields of different cell size keep the lines from running in parallel. For a 107 by
  // 148 painting the first has 7 by 10 cells and the second 11 by 16; the lower limit of 4 keeps a
  // small picture from getting too few cells. This call uses up `seed`, `seed + 1` and `seed + 2`.
  const std::vector<float> crack_a = noise_field(seed, w, h, std::max(4, w / 14), std::max(4, h / 14), 3);
  const std::vector<float> crack_b = noise_field(seed + 1, w, h, std::max(4, w / 9), std::max(4, h / 9), 2);
  const std::vector<float> stain = noise_field(seed + 2, w, h, 4, 4, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      float* p = img.at(x, y);
      // The product of the sines stays within -1 and 1, so the weave changes brightness by at most
      // 5 percent either way.
      const float weave = 1.0F + 0.05F * static_cast<float>(std::sin(x * 2.1) * std::sin(y * 2.1));
      // Cracks where either noise field crosses its middle.
      const float c1 = std::clamp(1.0F - std::fabs(crack_a[i] - 0.5F) * 45.0F / crack_width, 0.0F, 1.0F);
      // With `crack_width` 1 this line fades out once the noise is 1/60 away from 0.5; a width of
      // 2 doubles that distance. A noise value of 0.505 gives 1 - 0.3 = 0.7, which the next line
      // weakens to 0.49 before `cracks` scales it.
      const float c2 = std::clamp(1.0F - std::fabs(crack_b[i] - 0.5F) * 60.0F / crack_width, 0.0F, 1.0F);
      const float crack = std::max(c1, c2 * 0.7F) * cracks;
      const float u = (static_cast<float>(x) + 0.5F) / static_cast<float>(w) - 0.5F;
      const float v = (static_cast<float>(y) + 0.5F) / static_cast<float>(h) - 0.5F;
      // In a corner u * u + v * v is close to 0.5, so the clamp gives the full vignette; in the
      // middle of a side it is about 0.25, which gives 0.65 of it. A vignette of 0.55 thus leaves
      // about 0.45 of the light in the corners and 0.64 at mid-side.
      const float vig = 1.0F - vignette * std::clamp((u * u + v * v) * 2.6F, 0.0F, 1.0F);
      const float dirt = 1.0F - 0.25F * varnish * std::clamp((stain[i] - 0.45F) * 3.0F, 0.0F, 1.0F);
      const float k = weave * vig * dirt * (1.0F - 0.6F * crack);
      // Red gains a little while green and above all blue lose, which turns the picture yellow.
      // Alpha is left alone, so the painting stays opaque.
      p[0] = p[0] * k * (1.0F + 0.05F * varnish);
      p[1] = p[1] * k * (1.0F - 0.05F * varnish);
      p[2] = p[2] * k * (1.0F - 0.3F * varnish);
    }
  }
}

// A painted background: dark ground, a lighter haze behind the sitter.
Image canvas(int w, int h, Rgb ground, Rgb halo, float hx, float hy, float hr, std::uint64_t seed) {
  // The ground fills the picture first because the haze is see-through: 0.9 alpha at its centre,
  // falling to nothing at radius `hr`.
  Image img = paint(w, h, [&](cairo_t* cr) {
    paint_rgb(cr, ground.r, ground.g, ground.b);
    paint_with(cr, radial(hx, hy, 0, hx, hy, hr, {{0, halo.r, halo.g, halo.b, 0.9}, {1, halo.r, halo.g, halo.b, 0.0}}));
  });
  const std::vector<float> n = noise_field(seed, w, h, std::max(3, w / 20), std::max(3, h / 20), 4);
  for (std::size_t i = 0; i < n.size(); ++i) {
    // Noise of 0.5 leaves the colour as it is; lower values darken it and higher ones lighten it.
    // One factor serves all three channels, so the hue does not shift.
    const float k = 0.8F + 0.4F * n[i];
    for (int c = 0; c < 3; ++c) img.p[i * 4 + c] *= k;
  }
  return img;
}

// The face serves both the small and the full-screen painting; ground and halo are used by the
// small one only, since `big_painting` passes its own reds.
struct Sitter {
  FaceSpec face;
  Rgb ground, halo;
};

// How each sitter is painted, and the ground and halo behind them.
Sitter sitter_look(int n) {
  // Fields left out of an initialiser keep the defaults of `FaceSpec`. The default branch is the
  // fifth sitter and also catches every number outside 1 to 4.
  switch (n) {
    case 1:  // the old master of the house
      return {.face = {.skin = {0.74F, 0.6F, 0.5F}, .hair = {0.78F, 0.76F, 0.72F}, .hair_style = Hair::Short,
                       .eye = {0.25F, 0.2F, 0.15F}, .cloth = {0.08F, 0.07F, 0.07F}, .collar = {0.8F, 0.78F, 0.7F},
                       .age = 1.0F, .beard = 0.9F, .brows_heavy = true, .smile = -0.6F},
              .ground = {0.16F, 0.11F, 0.07F}, .halo = {0.38F, 0.28F, 0.16F}};
    case 2:  // the lady with the bun
      return {.face = {.skin = {0.86F, 0.76F, 0.68F}, .hair = {0.12F, 0.08F, 0.06F}, .hair_style = Hair::Bun,
                       .eye = {0.2F, 0.25F, 0.2F}, .cloth = {0.2F, 0.08F, 0.1F}, .collar = {0.85F, 0.82F, 0.75F},
                       .head_w = 0.92F, .jaw_w = 0.85F, .age = 0.35F, .smile = -0.2F},
              .ground = {0.09F, 0.11F, 0.1F}, .halo = {0.26F, 0.3F, 0.26F}};
    case 3:  // the child
      return {.face = {.skin = {0.88F, 0.75F, 0.66F}, .hair = {0.72F, 0.6F, 0.36F}, .hair_style = Hair::Long,
                       .eye = {0.3F, 0.4F, 0.55F}, .cloth = {0.22F, 0.26F, 0.36F}, .collar = {0.88F, 0.86F, 0.8F},
                       .head_w = 1.0F, .jaw_w = 0.8F, .age = 0.0F, .smile = 0.2F},
              .ground = {0.12F, 0.1F, 0.12F}, .halo = {0.32F, 0.26F, 0.3F}};
    case 4:  // the officer
      return {.face = {.skin = {0.76F, 0.6F, 0.5F}, .hair = {0.16F, 0.15F, 0.13F}, .hair_style = Hair::Cap,
                       .eye = {0.3F, 0.3F, 0.3F}, .cloth = {0.32F, 0.1F, 0.08F}, .collar = {0.7F, 0.58F, 0.25F},
                       .jaw_w = 1.1F, .age = 0.55F, .moustache = true, .smile = -0.4F},
              .ground = {0.1F, 0.09F, 0.08F}, .halo = {0.3F, 0.24F, 0.18F}};
    default:  // the grandmother
      return {.face = {.skin = {0.8F, 0.68F, 0.6F}, .hair = {0.66F, 0.64F, 0.62F}, .hair_style = Hair::Long,
                       .eye = {0.3F, 0.32F, 0.35F}, .cloth = {0.12F, 0.12F, 0.16F}, .collar = {0.78F, 0.76F, 0.72F},
                       .head_w = 0.95F, .jaw_w = 0.88F, .age = 0.9F, .glasses = true, .smile = 0.1F},
              .ground = {0.08F, 0.07F, 0.09F}, .halo = {0.24F, 0.2F, 0.26F}};
  }
}

// The seed depends on the sitter's number alone, so the small and the full-screen painting draw
// the face from the same seed. Sitters use 601 to 605, clear of the crew's 901 to 904.
Sitter sitter(int n) {
  Sitter s = sitter_look(n);
  s.face.seed = 600 + static_cast<std::uint64_t>(n);
  return s;
}

// Gilded frame with a wire to its nail; the opening is returned.
constexpr int kFx = 19, kFy = 38, kFw = 127, kFh = 168, kBorder = 10;

// Expects a painting of exactly 107 by 148 pixels, the frame's 127 by 168 less a border of 10 on
// each side; it is laid at (29, 48). The frame is modelled as a solid slab, with no hole cut for
// the opening, because the painting covers the middle afterwards.
Image frame_over(const Image& painting, std::uint64_t seed) {
  Surface s(165, 220);
  // The gilding has to go on before `mottle`, `stains` and `edge_wear`, which alter the colour
  // already there; painted later it would cover them.
  s.colour([](cairo_t* cr) { paint_rgb(cr, 0.62F, 0.44F, 0.16F); });
  s.mottle(seed, 0.25F, 6, 8);
  const Draw outer = [](cairo_t* cr) { rect(cr, kFx, kFy, kFw, kFh); };
  s.relief(outer, 1.0F, 2.5F);
  // Profile: a bead outside, a cove, a ridge at the opening.
  s.relief([](cairo_t* cr) {
    // With the even-odd rule the two nested rectangles fill only the ring between them, here from
    // 3 to 6 pixels inside the edge. The default rule would fill the inner rectangle too and sink
    // the whole middle. `relief` fills the path after this callback returns, so the rule is still
    // in force.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rect(cr, kFx + 3, kFy + 3, kFw - 6, kFh - 6);
    rect(cr, kFx + 6, kFy + 6, kFw - 12, kFh - 12);
  }, 0.5F, 1.0F, Raise::Sub);
  s.relief([](cairo_t* cr) {
    // The same ring trick from 7 to 10 pixels inside the edge; its inner side is the border of the
    // opening, so this ridge must follow `kBorder` if that changes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    rect(cr, kFx + 7, kFy + 7, kFw - 14, kFh - 14);
    rect(cr, kFx + kBorder, kFy + kBorder, kFw - 2 * kBorder, kFh - 2 * kBorder);
  }, 0.5F, 0.8F, Raise::Add);
  // Beads along the outer edge and rosettes on the corners.
  for (float x = kFx + 8; x < kFx + kFw - 6; x += 5) {
    // Domes add to the height below them, so each bead stands on the frame's bevelled rim. Their
    // centres lie 1.8 pixels inside the edge with a radius of 1.4, which keeps them within the
    // outline.
    s.dome(x, kFy + 1.8F, 1.4F, 0.35F);
    s.dome(x, kFy + kFh - 1.8F, 1.4F, 0.35F);
  }
  for (float y = kFy + 8; y < kFy + kFh - 6; y += 5) {
    s.dome(kFx + 1.8F, y, 1.4F, 0.35F);
    s.dome(kFx + kFw - 1.8F, y, 1.4F, 0.35F);
  }
  // The rosettes sit 4.5 pixels inside each corner with a radius of 5, so they overhang by half a
  // pixel; the coverage mask below trims that off.
  for (float cx : {static_cast<float>(kFx) + 4.5F, static_cast<float>(kFx + kFw) - 4.5F}) {
    for (float cy : {static_cast<float>(kFy) + 4.5F, static_cast<float>(kFy + kFh) - 4.5F}) s.dome(cx, cy, 5.0F, 1.0F);
  }
  // Nail and wire.
  s.dome(82.5F, 9, 2.8F, 1.2F);
  // Wear comes after the last `relief` and `dome` because it finds the edges from the finished
  // height field.
  s.stains(seed + 2, 6, 0.7F);
  s.edge_wear(0.2F);
  Image lit = s.render({.ambient = 0.3F, .specular = 0.9F, .shininess = 14});
  // Keeps the frame's rectangle and a disc around the nail, and makes everything else transparent.
  // Starting a new sub-path stops cairo from joining the rectangle to the start of the arc with a
  // stray line.
  const Field cover = shape_mask(165, 220, [](cairo_t* cr) {
    rect(cr, kFx, kFy, kFw, kFh);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 82.5, 9, 3.0, 0, 2 * M_PI);
  });
  Image framed = with_coverage(lit, cover);
  // The painting inside the opening.
  composite_over(framed, painting, kFx + kBorder, kFy + kBorder);
  // The wire, drawn last so it passes behind nothing.
  Image wire = paint(165 * 3, 220 * 3, [](cairo_t* cr) {
    // Drawn at three times the size and then reduced, so the thin slanted wire gets smooth edges.
    // The scale lets the coordinates stay in output pixels.
    cairo_scale(cr, 3, 3);
    polyline(cr, {{kFx + 14, kFy + 1}, {82.5, 9}, {kFx + kFw - 14, kFy + 1}});
    cairo_set_line_width(cr, 1.4);
    cairo_set_source_rgb(cr, 0.32, 0.3, 0.27);
    cairo_stroke(cr);
  });
  composite_over(framed, downsample(wire, 3), 0, 0);
  // Frame drawn again over the wire's ends.
  return framed;
}

// The painting is made at the size of the frame's opening, so it can be laid in without scaling.
Pixels small_painting(int n) {
  Sitter st = sitter(n);
  const int pw = kFw - 2 * kBorder;
  const int ph = kFh - 2 * kBorder;
  Image canv = canvas(pw, ph, st.ground, st.halo, pw * 0.5F, ph * 0.42F, pw * 0.7F, 700 + static_cast<std::uint64_t>(n));
  composite_over(canv, draw_head(st.face, pw, ph, pw * 0.5F, ph * 0.44F, 24), 0, 0);
  // Smoothing runs on ground and head together, which gives both the same brushwork. It has to
  // come before ageing, or it would wipe out the fine cracks and the weave.
  canv = kuwahara(canv, 1);
  age_painting(canv, 710 + static_cast<std::uint64_t>(n), 0.55F, 1.0F, 0.55F);
  return finish_keyed(frame_over(canv, 720 + static_cast<std::uint64_t>(n)), Key::Magenta, {0.12F, 0.08F, 0.03F});
}

// Takes the same sitter as `small_painting` and changes only the fields that make the face
// monstrous. Hair, skin, clothes and seed carry over, so the two pictures still show one person.
Pixels big_painting(int n, int w) {
  Sitter st = sitter(n);
  FaceSpec f = st.face;
  f.jaw_drop = 1.0F;
  f.glowing = true;
  f.blood = 1.0F;
  f.rot = 1.0F;
  f.smile = 0;
  const int h = 384;
  // Halo centre and radius are fractions of the size, so the 512 and 537 pixel widths share one
  // composition.
  Image canv = canvas(w, h, {0.1F, 0.02F, 0.02F}, {0.42F, 0.08F, 0.05F}, w * 0.5F, h * 0.4F, w * 0.6F,
                      800 + static_cast<std::uint64_t>(n));
  composite_over(canv, draw_head(f, w, h, w * 0.5F, h * 0.4F, 92), 0, 0);
  // A radius of 2 averages 9 samples per window instead of the small painting's 4, giving broader
  // strokes.
  canv = kuwahara(canv, 2);
  // Shown at twice its size: fewer, softer cracks two pixels wide.
  age_painting(canv, 810 + static_cast<std::uint64_t>(n), 0.4F, 0.6F, 0.85F, 2.0F);
  return finish_opaque(canv, Key::Magenta);
}

// Each crew member's own face.
FaceSpec crew_look(int n) {
  // Only what differs between the members belongs here; `crew_face` sets clothing and seed
  // afterwards and would overwrite them. The default branch is the fourth member.
  switch (n) {
    case 1:  // Ben: young, short brown hair, stubble
      return {.skin = {0.84F, 0.68F, 0.58F}, .hair = {0.3F, 0.2F, 0.12F}, .hair_style = Hair::Short,
              .eye = {0.3F, 0.42F, 0.55F}, .age = 0.15F, .stubble = 1.0F};
    case 2:  // Edward: older, grey swept hair, moustache, glasses
      return {.skin = {0.82F, 0.68F, 0.6F}, .hair = {0.7F, 0.69F, 0.66F}, .hair_style = Hair::Swept,
              .eye = {0.35F, 0.32F, 0.25F}, .head_w = 0.95F, .jaw_w = 0.9F, .age = 0.75F, .moustache = true,
              .glasses = true};
    case 3:  // Joe: shaved head, dark skin, full black beard
      return {.skin = {0.52F, 0.36F, 0.27F}, .hair = {0.08F, 0.07F, 0.06F}, .hair_style = Hair::Bald,
              .eye = {0.25F, 0.17F, 0.1F}, .head_w = 1.05F, .jaw_w = 1.12F, .age = 0.35F, .beard = 0.85F,
              .brows_heavy = true};
    default:  // Harry: ginger, freckles, a half smile
      return {.skin = {0.9F, 0.74F, 0.64F}, .hair = {0.72F, 0.36F, 0.14F}, .hair_style = Hair::Swept,
              .eye = {0.3F, 0.5F, 0.35F}, .jaw_w = 0.95F, .age = 0.1F, .smile = 0.6F, .freckles = 1.0F};
  }
}

FaceSpec crew_face(int n) {
  FaceSpec f = crew_look(n);
  // The crew's grey jumpsuit with its orange collar stripe.
  f.cloth = {0.3F, 0.31F, 0.33F};
  f.collar = {0.85F, 0.5F, 0.15F};
  f.uniform = true;
  f.seed = 900 + static_cast<std::uint64_t>(n);
  return f;
}

Pixels crew_picture(int n) {
  const FaceSpec f = crew_face(n);
  Image img = paint(128, 128, [](cairo_t* cr) {
    // The outer circle's radius of 100 is more than the 90.5 pixels from its centre to a corner,
    // so the gradient spans the whole 128-pixel tile.
    paint_with(cr, radial(64, 50, 10, 64, 64, 100, {{0, 0.42, 0.46, 0.47}, {1, 0.16, 0.18, 0.19}}));
    // Faint scan lines of the crew monitor.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    // Every second row is darkened by 12 percent. The head is composited later, so the lines show
    // only behind it.
    for (int y = 0; y < 128; y += 2) {
      rect(cr, 0, y, 128, 1);
      cairo_fill(cr);
    }
  });
  composite_over(img, draw_head(f, 128, 128, 64, 58, 27), 0, 0);
  // Shoulder patch.
  Image patch = paint(128 * 3, 128 * 3, [](cairo_t* cr) {
    cairo_scale(cr, 3, 3);
    // A light disc of radius 6 under a dark one of radius 3.5 leaves a light ring 2.5 pixels wide.
    cairo_arc(cr, 100, 116, 6, 0, 2 * M_PI);
    fill_rgb(cr, 0.75, 0.74, 0.7);
    cairo_arc(cr, 100, 116, 3.5, 0, 2 * M_PI);
    fill_rgb(cr, 0.35, 0.34, 0.32);
  });
  composite_over(img, downsample(patch, 3), 0, 0);
  return finish_opaque(img, Key::White);
}

// A dead crew member's panel: the crew monitor's last picture of a face in
// the crew's jumpsuit, ruined. Grey-green pallor and veins, milky eyes in
// bruised sockets, the jaw fallen slack, a split brow and blood run down
// from it, from the nose and the mouth; painted like the portraits, then
// washed red by the failing signal, with scan lines and broken bars.
Pixels dead_picture() {
  FaceSpec f{.skin = {0.7F, 0.58F, 0.5F}, .hair = {0.14F, 0.11F, 0.09F}, .hair_style = Hair::Short,
             .eye = {0.66F, 0.68F, 0.66F}, .cloth = {0.3F, 0.31F, 0.33F}, .collar = {0.85F, 0.5F, 0.15F},
             .uniform = true, .age = 0.45F, .stubble = 0.7F, .smile = -0.8F, .jaw_drop = 0.22F, .rot = 0.9F,
             .seed = 950};
  Image img = paint(128, 128, [](cairo_t* cr) {
    paint_with(cr, radial(64, 50, 10, 64, 64, 100, {{0, 0.3, 0.3, 0.3}, {1, 0.1, 0.1, 0.1}}));
  });
  Image head = draw_head(f, 128, 128, 64, 58, 27);
  // The ruin, in the head's model units (0.9 px each, centred on the face).
  paint_over(head, [](cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_translate(cr, 64, 58);
    cairo_scale(cr, 0.9, 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Bruised, sunken sockets.
    for (int side : {-1, 1}) {
      ellipse(cr, side * 11.0, -2, 11, 8.5);
      fill_with(cr, radial(side * 11.0, -2, 3, side * 11.0, -2, 11,
          {{0, 0.2, 0.08, 0.12, 0.1}, {0.55, 0.18, 0.06, 0.12, 0.6}, {1, 0.2, 0.08, 0.12, 0.0}}));
    }
    // A split across the brow, and the blood it let run.
    cairo_move_to(cr, -17, -25);
    cairo_curve_to(cr, -11, -21, -6, -24, 2, -18);
    cairo_set_line_width(cr, 2.6);
    cairo_set_source_rgba(cr, 0.2, 0.0, 0.0, 0.95);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 0.55, 0.08, 0.06, 0.9);
    cairo_stroke(cr);
    struct Trail {
      double x, y0, len, wide;
    };
    const Trail trails[] = {{-12, -21, 13, 1.2}, {-2, -18, 28, 1.0}, {3, 12, 12, 1.1}, {7, 22, 28, 1.4}};
    for (const Trail& t : trails) {
      cairo_move_to(cr, t.x - t.wide, t.y0);
      cairo_curve_to(cr, t.x - t.wide, t.y0 + t.len * 0.4, t.x + 0.5 - t.wide * 0.6, t.y0 + t.len * 0.8, t.x - t.wide * 0.7,
                     t.y0 + t.len);
      cairo_arc_negative(cr, t.x, t.y0 + t.len, t.wide * 0.8, M_PI, 0);
      cairo_curve_to(cr, t.x + 0.5 + t.wide * 0.6, t.y0 + t.len * 0.8, t.x + t.wide, t.y0 + t.len * 0.4, t.x + t.wide,
                     t.y0);
      cairo_close_path(cr);
      fill_rgba(cr, 0.4, 0.02, 0.02, 0.85);
    }
  });
  composite_over(img, head, 0, 0);
  // Painted like the portraits.
  img = kuwahara(img, 1);
  // The failing signal: washed toward red, scan lines, broken bars, a dark
  // edge to the tube.
  const std::vector<float> n = noise_field(951, 128, 128, 128, 128, 1);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      float* p = img.at(x, y);
      const std::size_t i = static_cast<std::size_t>(y) * 128 + x;
      const float l = p[0] * 0.3F + p[1] * 0.59F + p[2] * 0.11F;
      const float line = y % 2 == 0 ? 0.86F : 1.0F;
      const float u = (static_cast<float>(x) - 63.5F) / 64.0F;
      const float v = (static_cast<float>(y) - 63.5F) / 64.0F;
      const float vig = 1.0F - 0.45F * std::clamp(u * u + v * v - 0.3F, 0.0F, 1.0F);
      const float grain = 0.88F + 0.24F * n[i];
      const float k = line * vig * grain;
      p[0] = (p[0] * 0.6F + l * 0.5F) * k;
      p[1] = (p[1] * 0.6F + l * 0.1F) * k;
      p[2] = (p[2] * 0.55F + l * 0.1F) * k;
    }
  }
  Rng rng(951);
  for (int i = 0; i < 5; ++i) {
    const int y = rng.range(0, 125);
    const int hgt = rng.range(1, 3);
    const int shift = rng.range(2, 6);
    for (int yy = y; yy < std::min(128, y + hgt); ++yy) {
      // The bar's line slips sideways and flares.
      for (int x = 127; x >= 0; --x) {
        float* p = img.at(x, yy);
        const float* q = img.at(std::max(0, x - shift), yy);
        for (int c = 0; c < 3; ++c) p[c] = q[c] * 0.6F + (c == 0 ? 0.22F : 0.06F);
      }
    }
  }
  return finish_opaque(img, Key::White);
}

// Apparition eyes: glowing pairs in ragged patches of darkness.
Pixels apparition_eyes() {
  const int w = 225;
  const int h = 50;
  const int ss = 3;
  const std::vector<float> n = noise_field(960, w * ss, h * ss, 24, 6, 3);
  struct Pair {
    float x, y, r, gap, bright;
  };
  const Pair pairs[3] = {{112, 24, 7.0F, 21, 1.0F}, {40, 27, 4.3F, 13, 0.7F}, {188, 21, 4.8F, 14, 0.8F}};
  Image img(w * ss, h * ss);
  for (int y = 0; y < h * ss; ++y) {
    for (int x = 0; x < w * ss; ++x) {
      const float px = (static_cast<float>(x) + 0.5F) / ss;
      const float py = (static_cast<float>(y) + 0.5F) / ss;
      float dark = 0;
      float glow = 0;
      Rgb gc{0, 0, 0};
      for (const Pair& p : pairs) {
        const float dx = (px - p.x) / (p.gap * 1.5F);
        const float dy = (py - p.y) / (p.r * 2.2F);
        dark = std::max(dark, 1.0F - (dx * dx + dy * dy));
        for (int s : {-1, 1}) {
          const float ex = (px - (p.x + s * p.gap * 0.5F)) / (p.r * 1.3F);
          const float ey = (py - p.y + s * 0.6F) / p.r;
          const float d = std::sqrt(ex * ex + ey * ey);
          if (d < 1) {
            const float g = (1 - d) * p.bright + 0.01F;
            if (g > glow) {
              glow = g;
              // A white-hot centre (the same for every pair, so the eyes keep
              // their brightness in a room of any colour), an orange iris and
              // a red rim, the farther pairs less yellow.
              if (d < 0.5F) {
                gc = {1.0F, 0.98F - 0.1F * d, 0.95F - 0.4F * d};
              } else {
                const float u = (1 - d) / 0.5F;
                gc = {0.45F + 0.55F * u, (0.12F + 0.68F * u * u) * p.bright, (0.1F + 0.5F * u * u * u) * p.bright};
              }
            }
          }
        }
      }
      const float edge = dark > 0 ? dark + (n[static_cast<std::size_t>(y) * w * ss + x] - 0.5F) * 0.5F : 0.0F;
      float* o = img.at(x, y);
      if (glow > 0) {
        o[0] = gc.r;
        o[1] = gc.g;
        o[2] = gc.b;
        o[3] = 1;
      } else if (edge > 0.2F) {
        const float k = std::clamp(edge, 0.0F, 1.0F);
        o[0] = 0.05F + 0.03F * k;
        o[1] = 0.03F;
        o[2] = 0.04F;
        o[3] = 1;
      }
    }
  }
  return finish_keyed(downsample(img, ss), Key::White, {0.04F, 0.03F, 0.04F});
}

}  // namespace

// `save` stands to the left of `&& ok`, so a failed picture does not stop the later ones from
// being written, yet the result is false if any of them failed.
bool draw_portraits(PictureWriter& out) {
  bool ok = true;
  for (int n = 1; n <= 5; ++n) {
    ok = out.save("scary" + std::to_string(n) + ".png", small_painting(n)) && ok;
    // The fifth full-screen painting is 537 pixels wide, the others 512.
    ok = out.save("bigscary_" + std::to_string(n) + ".png", big_painting(n, n == 5 ? 537 : 512)) && ok;
  }
  for (int n = 1; n <= 4; ++n) ok = out.save("face_" + std::to_string(n) + ".png", crew_picture(n)) && ok;
  ok = out.save("dead.png", dead_picture()) && ok;
  ok = out.save("eyes.png", apparition_eyes()) && ok;
  return ok;
}

}  // namespace assetgen
