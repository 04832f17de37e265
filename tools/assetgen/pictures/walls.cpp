// Wall tiles, the ammunition store, the door, the floor strip, the floor
// slabs, the ladder hatches and the slime: steel, pipes and grime, mostly
// grey so that the room's light colour shows.
#include <cairo.h>

#include <cmath>
#include <string>

#include "common/draw.h"
#include "common/font.h"
#include "common/noise.h"
#include "pictures/groups.h"
#include "pictures/surface.h"

namespace assetgen {

namespace {

// The tile painters below place most features by plain numbers, for example 82.5 for the middle of
// the width and 157 for a right edge. A new width or height here would move the frame but leave
// those features where they are.
constexpr int kTileW = 165;
constexpr int kTileH = 220;

// Rivets along a line from (x0, y0) to (x1, y1).
void rivet_line(Surface& s, float x0, float y0, float x1, float y1, float step, float r = 1.6F, float h = 0.45F) {
  const float len = std::hypot(x1 - x0, y1 - y0);
  const int n = std::max(1, static_cast<int>(len / step));
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    s.dome(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, h);
  }
}

// Rust weeping from the lower rivets of a line, some of them.
void rivet_rust(Surface& s, Rng& rng, float x0, float y, float x1, float step, float amount) {
  for (float x = x0; x <= x1 + 0.1F; x += step) {
    // Both numbers are drawn before the test, even where no run follows. The count taken from rng
    // thus depends on the positions alone, and a change to the 0.45 does not shift the random
    // choices the caller makes afterwards.
    const double roll = rng.uniform();
    const double len = rng.uniform(6, 30);
    if (roll < 0.45) s.rust_run(x, y, static_cast<float>(len), 1.3F, amount);
  }
}

// Steel base colour with a slight cast, mottled.
void steel(Surface& s, std::uint64_t seed, float grey, float warm = 0.0F) {
  s.colour([&](cairo_t* cr) { paint_rgb(cr, grey + warm, grey + warm * 0.3F, grey - warm * 0.4F); });
  s.mottle(seed, 0.18F, 5, 7);
  // Takes seed + 1 for the second mottling so that it does not repeat the first. A painter that
  // adds noise of its own uses other offsets for the same reason.
  s.mottle(seed + 1, 0.08F, 30, 40);
}

// The frame every wall tile shares: posts at both edges, a rail on top and a
// skirt at the bottom, so any two tiles meet cleanly side by side. A tile
// without posts runs on into its neighbour of the same kind. Each kind of
// tile has its own steel: lighter or darker, warmer or colder, so a wall of
// different tiles does not read as one grey stamp.
struct Tone {
  // The defaults serve tile_xbrace and tile_ammo, which pass no tone of their own.
  float grey = 0.41F;
  // Positive is warmer and negative colder; steel() turns it into shifts of the three channels.
  float warm = 0.012F;
};

// Returns an unfinished surface: the caller adds its own relief and colour and then hands it to
// finish_tile. The rng is shared with the caller, and the rust on the top rail takes 24 numbers
// from it (12 positions, two each). A change to that row therefore changes the random details of
// the tiles that go on drawing from it.
Surface framed_tile(Rng& rng, std::uint64_t seed, Tone tone = {}, bool posts = true) {
  Surface s(kTileW, kTileH, !posts);
  steel(s, seed, tone.grey, tone.warm);
  if (posts) {
    s.relief([](cairo_t* cr) { rect(cr, 0, 0, 5.5, kTileH); }, 1.3F, 1.8F);
    s.relief([](cairo_t* cr) { rect(cr, kTileW - 5.5, 0, 5.5, kTileH); }, 1.3F, 1.8F);
  }
  // The rail ends at y 14 and the skirt starts at y 203, which leaves the field of 189 pixels that
  // the painters fill with their plates, mostly from y 17 or 18 to about 200.
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, kTileW, 14); }, 1.15F, 2.0F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 203, kTileW, 17); }, 1.0F, 2.0F);
  // Slots in the skirt.
  for (int i = 0; i < 6; ++i) {
    // The slots start at 16, 39.5 and so on up to 133.5. The last ends at 148.5, so the margins
    // left and right are nearly equal (16 and 16.5).
    const double x = 16 + i * 23.5;
    s.relief([x](cairo_t* cr) { rounded_rect(cr, x, 209, 15, 5, 2); }, 0.6F, 0.8F, Raise::Sub);
  }
  rivet_line(s, 9, 7, kTileW - 9, 7, 13, 1.7F);
  // With posts the dark field spans x 5.5 to 159.5 and leaves the posts in their base colour.
  // Without posts it spans the full width, as a lighter strip at the edges would show a seam
  // between two joined tiles.
  s.colour([posts](cairo_t* cr) {
    // The recess behind the plates is darker; the skirt is soiled.
    if (posts) rect(cr, 5.5, 14, kTileW - 11, 189);
    else rect(cr, 0, 14, kTileW, 189);
    fill_rgba(cr, 0.1, 0.1, 0.1, 0.55);
    rect(cr, 0, 203, kTileW, 17);
    fill_rgba(cr, 0.15, 0.13, 0.11, 0.35);
  });
  // Starts one pixel below the rivets' centres at y 7, so the rust seems to come out from under
  // their heads.
  rivet_rust(s, rng, 9, 8, kTileW - 9, 13, 0.35F);
  return s;
}

// A lamp or an LED lights itself: a coloured halo round a near-white core,
// painted over the lit tile, so it still shines in a room of any colour
// (rooms multiply every picture by their colour, and only white keeps its
// brightness under all of them).
void glow_spot(cairo_t* cr, double x, double y, double r, Rgb c) {
  cairo_arc(cr, x, y, r * 1.9, 0, 2 * M_PI);
  fill_with(cr, radial(x, y, r * 0.5, x, y, r * 1.9, {{0, c.r, c.g, c.b, 0.55}, {1, c.r, c.g, c.b, 0.0}}));
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  fill_with(cr, radial(x, y, 0, x, y, r, {{0, 1, 1, 1}, {0.45, 1, 0.97, 0.92}, {0.75, c.r, c.g, c.b}, {1, c.r * 0.7, c.g * 0.7, c.b * 0.7}}));
}

// Finishes a tile: pitted by `rough`, soiled by `grime`, lit, downsampled,
// its lights painted on (`lights`, in output pixels) and kept clear of the
// white key.
Pixels finish_tile(Surface& s, std::uint64_t seed, float rough, float grime, const Draw& lights = {}) {
  s.roughen(seed + 5, rough);
  s.streaks(seed + 11, 0.6F * grime, 0.05F, 1.0F);
  s.streaks(seed + 13, 0.35F * grime, 0.4F, 1.0F);
  s.stains(seed + 12, 7, 0.55F * grime);
  s.edge_wear(0.3F);
  s.dirt_bottom(0.6F, 0.55F * grime);
  Image lit = s.render({.ambient = 0.27F, .diffuse = 0.8F, .specular = 0.3F});
  if (lights) paint_over(lit, lights);
  return finish_opaque(lit, Key::White);
}

Pixels tile_xbrace(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed);
  // The plate covers x 9 to 156 and y 18 to 200. The next line sinks a field 8 pixels inside it,
  // which leaves a raised border for the rivets.
  s.relief([](cairo_t* cr) { rounded_rect(cr, 9, 18, 147, 182, 3); }, 0.9F, 2.5F);
  s.relief([](cairo_t* cr) { rect(cr, 17, 26, 131, 166); }, 0.28F, 1.5F, Raise::Sub);
  // The two bars of the brace, stroked twice over so their soft edges come out denser.
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 9);
        // The path is built afresh in both passes because cairo_stroke_preserve keeps it. What is
        // left after the second pass is two bare lines; they enclose no area, so filling them
        // would add nothing.
        for (int pass = 0; pass < 2; ++pass) {
          cairo_new_path(cr);
          cairo_move_to(cr, 20, 29);
          cairo_line_to(cr, 145, 189);
          cairo_move_to(cr, 145, 29);
          cairo_line_to(cr, 20, 189);
          cairo_stroke_preserve(cr);
        }
      },
      1.0F, 2.0F);
  // The hub sits where the bars cross: halfway between x 20 and 145 is 82.5, halfway between y 29
  // and 189 is 109. If the ends of the bars move, the hub and its bolts must move too.
  s.relief([](cairo_t* cr) { cairo_arc(cr, 82.5, 109, 15, 0, 2 * M_PI); }, 1.25F, 3.0F);
  for (int k = 0; k < 4; ++k) {
    // The bolts stand on the diagonals at 45, 135, 225 and 315 degrees, 9 pixels out. That is 6.4
    // pixels sideways and 6.4 up or down, well inside the hub's radius of 15.
    const double a = M_PI / 4 + k * M_PI / 2;
    s.dome(82.5F + 9.0F * static_cast<float>(std::cos(a)), 109 + 9.0F * static_cast<float>(std::sin(a)), 2.0F, 0.5F);
  }
  rivet_line(s, 13, 22, 152, 22, 11.5F);
  rivet_line(s, 13, 196, 152, 196, 11.5F);
  rivet_line(s, 13, 22, 13, 196, 12.1F);
  rivet_line(s, 152, 22, 152, 196, 12.1F);
  rivet_rust(s, rng, 13, 23, 152, 11.5F, 0.45F);
  return finish_tile(s, seed, 0.08F, 1.0F);
}

Pixels tile_pipes(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.37F, 0.035F});
  // The parts are laid from back to front: back plate 0.35, brackets 0.7, pipes from 1.95, flanges
  // 0.3 above their pipe, and the valve wheel at 2.6.
  s.relief([](cairo_t* cr) { rect(cr, 8, 17, 149, 184); }, 0.35F, 1.5F);
  // Vertical brackets holding the pipes.
  for (double x : {34.0, 128.0}) {
    s.relief([x](cairo_t* cr) { rect(cr, x, 18, 10, 182); }, 0.7F, 1.5F);
    rivet_line(s, static_cast<float>(x + 5), 26, static_cast<float>(x + 5), 192, 20, 1.5F);
  }
  struct P {
    float y, r;
    float grey;
  };
  // Later steps rely on these rows. The painted band at y 93 lies on the third pipe (y 92 to 116),
  // the rust runs start at that pipe's lower edge, and the valve wheel at y 142 sits on the middle
  // of the fourth. Moving a pipe means moving these with it.
  const P pipes[] = {{44, 10, 0.5F}, {75, 7, 0.42F}, {104, 12, 0.55F}, {142, 8, 0.47F}, {172, 11, 0.4F}};
  for (const P& p : pipes) {
    // A thicker pipe also stands out further: radius 7 gives 1.95 and radius 12 gives 2.2. The
    // pipe spans the whole tile, across both posts.
    s.pipe_h(0, kTileW, p.y, p.r, 1.6F + p.r * 0.05F);
    s.colour([&](cairo_t* cr) {
      rect(cr, 0, p.y - p.r, kTileW, 2 * p.r);
      fill_rgb(cr, p.grey, p.grey * 0.99, p.grey * 0.97);
    });
    // Flanges with bolts.
    for (double x : {18.0, 86.0, 150.0}) {
      const float fx = static_cast<float>(x);
      // The 1.9 keeps a flange 0.3 above its own pipe whatever the radius. The highest one reaches
      // 2.5, just below the valve wheel at 2.6.
      s.relief([&](cairo_t* cr) { rect(cr, fx - 3, p.y - p.r - 2.5, 6, 2 * p.r + 5); }, 1.9F + p.r * 0.05F, 1.2F);
      s.dome(fx, p.y - p.r - 1, 1.2F, 0.4F);
      s.dome(fx, p.y + p.r + 1, 1.2F, 0.4F);
    }
  }
  // A painted band and a valve wheel.
  s.colour([](cairo_t* cr) {
    rect(cr, 96, 93, 22, 23);
    fill_rgba(cr, 0.55, 0.45, 0.2, 0.55);
  });
  // The rim and the spokes are stroked here with two line widths. The small hub circle at the end
  // is left as a bare path, since relief fills whatever path the drawing leaves behind.
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 3.2);
        cairo_arc(cr, 60, 142, 13, 0, 2 * M_PI);
        cairo_stroke(cr);
        for (int k = 0; k < 3; ++k) {
          const double a = k * 2 * M_PI / 3 + 0.3;
          cairo_move_to(cr, 60, 142);
          cairo_line_to(cr, 60 + 13 * std::cos(a), 142 + 13 * std::sin(a));
        }
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        cairo_arc(cr, 60, 142, 3.5, 0, 2 * M_PI);
      },
      2.6F, 0.8F);
  // Colours the rim along the same circle and width as its relief; the spokes and the hub keep the
  // colour of the pipe behind them.
  s.colour([](cairo_t* cr) {
    cairo_set_line_width(cr, 3.2);
    cairo_arc(cr, 60, 142, 13, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.42, 0.2, 0.16);
    cairo_stroke(cr);
  });
  // The position and the length are drawn in separate statements. As arguments of one call their
  // order would be up to the compiler, and the picture could differ between builds.
  for (int i = 0; i < 7; ++i) {
    const double x = rng.uniform(10, 155);
    const double l = rng.uniform(10, 40);
    s.rust_run(static_cast<float>(x), 116, static_cast<float>(l), 2.0F, 0.5F);
  }
  return finish_tile(s, seed, 0.06F, 1.1F);
}

Pixels tile_vent(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.44F, -0.01F});
  s.relief([](cairo_t* cr) { rounded_rect(cr, 9, 18, 147, 182, 4); }, 0.85F, 2.5F);
  // Louvre vent.
  s.relief([](cairo_t* cr) { rect(cr, 20, 28, 125, 84); }, 0.85F, 1.0F, Raise::Sub);
  // Nine slats 6.2 high, 9.2 apart. The last covers y 103.6 to 109.8 and so stays inside the
  // opening, which ends at 112.
  for (int i = 0; i < 9; ++i) {
    const double y = 30 + i * 9.2;
    s.relief([y](cairo_t* cr) { rect(cr, 21, y, 123, 6.2); }, 0.9F, 2.6F, Raise::Max);
  }
  // Half-transparent, so it darkens slats and gaps alike and the slats still show through their
  // shading.
  s.colour([](cairo_t* cr) {
    rect(cr, 20, 28, 125, 84);
    fill_rgba(cr, 0.05, 0.05, 0.05, 0.5);
  });
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 3.5);
        rect(cr, 19, 27, 127, 86);
        cairo_stroke(cr);
      },
      1.1F, 1.0F);
  // Round fan grille.
  s.relief([](cairo_t* cr) { cairo_arc(cr, 82.5, 158, 34, 0, 2 * M_PI); }, 1.0F, 1.0F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    cairo_arc(cr, 82.5, 158, 34, 0, 2 * M_PI);
    fill_rgb(cr, 0.06, 0.06, 0.06);
    // Fan blades deep inside.
    for (int k = 0; k < 5; ++k) {
      const double a = k * 2 * M_PI / 5;
      cairo_move_to(cr, 82.5, 158);
      // With a current point at the centre, cairo_arc first draws a line out to the start of the
      // arc, and closing the path gives a wedge. A blade is 0.75 radians wide at a spacing of
      // 1.26, which leaves gaps of about half a radian. The five wedges are then filled in one go.
      cairo_arc(cr, 82.5, 158, 29, a, a + 0.75);
      cairo_close_path(cr);
    }
    fill_rgb(cr, 0.2, 0.2, 0.2);
  });
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 2.2);
        for (double r : {10.0, 19.0, 28.0}) {
          // Without a new subpath cairo would join the end of one circle to the start of the next
          // with a straight line.
          cairo_new_sub_path(cr);
          cairo_arc(cr, 82.5, 158, r, 0, 2 * M_PI);
        }
        cairo_move_to(cr, 48, 158);
        cairo_line_to(cr, 117, 158);
        cairo_move_to(cr, 82.5, 124);
        cairo_line_to(cr, 82.5, 192);
        cairo_stroke(cr);
        // The rings and the cross are stroked before the width changes, because a stroke applies
        // one width to its whole path.
        cairo_set_line_width(cr, 4);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 82.5, 158, 35, 0, 2 * M_PI);
        cairo_stroke(cr);
      },
      0.9F, 0.7F);
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3 + 0.5;
    // The outer ring ends at radius 37 (35 plus half its width of 4). At radius 39, screws of size
    // 1.8 start at 37.2 and just clear it.
    s.dome(82.5F + 39.0F * static_cast<float>(std::cos(a)), 158 + 39.0F * static_cast<float>(std::sin(a)), 1.8F, 0.5F);
  }
  s.soot(82, 118, 55, 30, 0.35F);
  return finish_tile(s, seed, 0.07F, 1.0F);
}

// A stretch of control bank: no posts, and the back plate, the desk and a
// cable duct run through both edges, so consoles side by side (a room may
// have several in a row) read as one long bank of monitors.
Pixels tile_console(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.34F, -0.015F}, false);
  s.relief([](cairo_t* cr) { rect(cr, -10, 18, kTileW + 20, 182); }, 0.8F, 2.0F);
  // The duct under the desk, joining the next console's.
  s.pipe_h(-10, kTileW + 10, 196, 3.0F, 1.2F);
  // Screen in a thick bezel.
  s.relief([](cairo_t* cr) { rounded_rect(cr, 18, 26, 129, 78, 6); }, 1.4F, 3.0F);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 26, 33, 113, 63, 4); }, 0.7F, 1.2F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    rounded_rect(cr, 26, 33, 113, 63, 4);
    fill_with(cr, radial(82, 64, 5, 82, 64, 70, {{0, 0.16, 0.22, 0.2}, {1, 0.04, 0.06, 0.06}}));
    // Dim trace and grid on the dead screen.
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0.35, 0.55, 0.5, 0.35);
    for (int i = 1; i < 6; ++i) {
      cairo_move_to(cr, 26 + i * 19, 34);
      cairo_line_to(cr, 26 + i * 19, 95);
    }
    for (int i = 1; i < 4; ++i) {
      cairo_move_to(cr, 27, 33 + i * 16);
      cairo_line_to(cr, 138, 33 + i * 16);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.3);
    cairo_set_source_rgba(cr, 0.6, 0.85, 0.75, 0.7);
    cairo_move_to(cr, 28, 66);
    for (int x = 28; x < 137; x += 2) {
      const double y = 66 - 14 * std::sin(x * 0.21) * std::exp(-std::pow((x - 80) / 30.0, 2)) - 3 * std::sin(x * 0.9);
      cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  });
  s.gloss([](cairo_t* cr) {
    rounded_rect(cr, 26, 33, 113, 63, 4);
    fill_rgb(cr, 1, 1, 1);
  });
  // Desk with buttons, knobs and switches.
  s.relief([](cairo_t* cr) { rect(cr, -10, 112, kTileW + 20, 78); }, 1.1F, 2.0F);
  const double bcol[6][3] = {{0.55, 0.12, 0.1}, {0.2, 0.45, 0.2}, {0.5, 0.5, 0.48},
                             {0.6, 0.45, 0.12}, {0.45, 0.45, 0.45}, {0.2, 0.3, 0.5}};
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 6; ++col) {
      const double x = 28 + col * 14;
      const double y = 124 + row * 14;
      s.relief([x, y](cairo_t* cr) { rounded_rect(cr, x - 5, y - 4, 10, 8, 1.5); }, 1.55F, 1.2F);
      const double* c = bcol[(row * 3 + col) % 6];
      s.colour([x, y, c](cairo_t* cr) {
        rounded_rect(cr, x - 5, y - 4, 10, 8, 1.5);
        fill_rgb(cr, c[0], c[1], c[2]);
      });
    }
  }
  for (int k = 0; k < 2; ++k) {
    const float x = 124;
    const float y = 128 + k * 26.0F;
    s.relief([x, y](cairo_t* cr) { cairo_arc(cr, x, y, 9, 0, 2 * M_PI); }, 1.7F, 2.5F);
    s.relief([x, y, k](cairo_t* cr) {
      cairo_set_line_width(cr, 1.6);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 7 * std::cos(0.8 + k * 2.0), y + 7 * std::sin(0.8 + k * 2.0));
      cairo_stroke(cr);
    }, 2.0F, 0.4F);
  }
  for (int k = 0; k < 5; ++k) {
    const float x = 26 + k * 15.0F;
    s.relief([x](cairo_t* cr) { rounded_rect(cr, x - 3, 160, 6, 14, 1); }, 1.4F, 0.8F, Raise::Max);
    s.pipe_v(x, 153 + (k % 2) * 10.0F, 163 + (k % 2) * 10.0F, 1.6F, 1.9F);
  }
  s.colour([&](cairo_t* cr) {
    for (int k = 0; k < 4; ++k) {
      cairo_arc(cr, 100 + k * 8, 180, 1.8, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
      cairo_fill(cr);
    }
  });
  // The lit LEDs and the screen's trace shine by themselves: a white-hot
  // line along the green one.
  return finish_tile(s, seed, 0.05F, 0.8F, [](cairo_t* cr) {
    glow_spot(cr, 108, 180, 1.9, {0.95F, 0.2F, 0.1F});
    glow_spot(cr, 116, 180, 1.9, {0.3F, 0.95F, 0.3F});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
      cairo_move_to(cr, 28, 66);
      for (int x = 28; x < 137; x += 2) {
        const double y = 66 - 14 * std::sin(x * 0.21) * std::exp(-std::pow((x - 80) / 30.0, 2)) - 3 * std::sin(x * 0.9);
        cairo_line_to(cr, x, y);
      }
      cairo_set_line_width(cr, pass == 0 ? 2.6 : 0.9);
      if (pass == 0) cairo_set_source_rgba(cr, 0.35, 0.95, 0.7, 0.45);
      else cairo_set_source_rgba(cr, 0.92, 1.0, 0.95, 0.95);
      cairo_stroke(cr);
    }
  });
}

Pixels tile_grille(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.36F, 0.0F});
  s.relief([](cairo_t* cr) { rect(cr, 9, 18, 147, 182); }, 1.0F, 2.0F);
  // Cuts out the same 1.0 that the plate above was given, which leaves a border 10 pixels wide at
  // the sides and 9 at top and bottom.
  s.relief([](cairo_t* cr) { rect(cr, 19, 27, 127, 164); }, 1.0F, 0.8F, Raise::Sub);
  // Cables and a pipe in the cavity behind the mesh.
  s.colour([](cairo_t* cr) {
    rect(cr, 19, 27, 127, 164);
    fill_rgb(cr, 0.05, 0.05, 0.05);
  });
  // Each row holds the x of the centre, the radius and the grey.
  const float cables[][3] = {{34, 4, 0.28F}, {45, 3, 0.35F}, {58, 5, 0.22F}, {104, 7, 0.4F}, {122, 3, 0.3F}};
  for (const auto& c : cables) {
    // The thickest cable, radius 7, comes to 0.85 and so stays behind the mesh at 0.95. A cable of
    // radius 9 would come level with it.
    s.pipe_v(c[0], 27, 191, c[1], 0.5F + c[1] * 0.05F);
    s.colour([&](cairo_t* cr) {
      rect(cr, c[0] - c[1], 27, 2 * c[1], 164);
      fill_rgb(cr, c[2], c[2] * 0.95, c[2] * 0.9);
    });
  }
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 1.6);
        // The lines run at 45 degrees, 164 across and 164 down. The start at -20 is needed for the
        // lower left corner: that line begins at x -141 and reaches x 23 at the bottom, just
        // inside the window's edge at 19. The second family mirrors this from the right edge at
        // 146.
        for (int i = -20; i < 30; ++i) {
          cairo_move_to(cr, 19 + i * 8, 27);
          cairo_line_to(cr, 19 + i * 8 + 164, 191);
          cairo_move_to(cr, 146 - i * 8, 27);
          cairo_line_to(cr, 146 - i * 8 - 164, 191);
        }
        cairo_stroke(cr);
      },
      0.95F, 0.5F);
  // Clip the mesh to the window by raising the frame again.
  s.relief(
      [](cairo_t* cr) {
        // With the even-odd rule the two rectangles leave a ring. Under the default winding rule
        // the inner one would be filled as well, and the plate would cover the mesh.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        rect(cr, 9, 18, 147, 182);
        rect(cr, 19, 27, 127, 164);
      },
      1.0F, 0.0F, Raise::Max);
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 3);
        rect(cr, 19, 27, 127, 164);
        cairo_stroke(cr);
      },
      1.2F, 0.8F);
  rivet_line(s, 14, 22, 151, 22, 17);
  rivet_line(s, 14, 196, 151, 196, 17);
  return finish_tile(s, seed, 0.06F, 1.0F);
}

Pixels tile_window(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.40F, -0.02F});
  s.relief([](cairo_t* cr) { rect(cr, 9, 18, 147, 182); }, 0.8F, 2.0F);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 20, 30, 125, 122, 14); }, 1.6F, 4.0F);
  // The opening spans x 29 to 136 and y 39 to 143. Glass colour and gloss repeat this shape, so a
  // change must be made in all three places.
  s.relief([](cairo_t* cr) { rounded_rect(cr, 29, 39, 107, 104, 9); }, 1.5F, 1.5F, Raise::Sub);
  // The glass: black void outside, a faint mist and a few specks of light.
  s.colour([&](cairo_t* cr) {
    rounded_rect(cr, 29, 39, 107, 104, 9);
    fill_with(cr, linear(0, 39, 0, 143, {{0, 0.05, 0.06, 0.08}, {1, 0.1, 0.11, 0.12}}));
    for (int i = 0; i < 18; ++i) {
      // Specks keep at least 3 pixels from the edges of the opening, so they do not land on the
      // frame, although their radius is below 1.
      const double x = rng.uniform(32, 133);
      const double y = rng.uniform(42, 140);
      const double r = rng.uniform(0.3, 0.8);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      fill_rgba(cr, 0.8, 0.82, 0.85, 0.7);
    }
    // Cracks from an impact point.
    const double ix = 98;
    const double iy = 72;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 11; ++k) {
      // Eleven cracks start 0.57 radians apart and are shifted by up to 0.2 either way. Two
      // neighbours thus leave the impact point at least 0.17 apart.
      double a = k * 2 * M_PI / 11 + rng.uniform(-0.2, 0.2);
      double x = ix;
      double y = iy;
      const double len = rng.uniform(20, 70);
      cairo_move_to(cr, x, y);
      // Goes outward in steps of 6 pixels and turns by up to 0.35 at each. The turns add up in a,
      // so the crack wanders instead of trembling round a straight line. The length is rounded up
      // to whole steps: 20 gives four steps, or 24 pixels.
      for (double d = 0; d < len; d += 6) {
        a += rng.uniform(-0.35, 0.35);
        x += 6 * std::cos(a);
        y += 6 * std::sin(a);
        cairo_line_to(cr, x, y);
      }
      cairo_set_line_width(cr, 0.7);
      cairo_set_source_rgba(cr, 0.75, 0.78, 0.8, 0.8);
      cairo_stroke(cr);
    }
    for (double r : {6.0, 13.0, 22.0}) {
      cairo_new_path(cr);
      double a0 = rng.uniform(0, 2 * M_PI);
      // The rings are left broken: an arc covers between 1.5 and 4.0 of the 6.28 radians of a full
      // circle.
      cairo_arc(cr, ix, iy, r, a0, a0 + rng.uniform(1.5, 4.0));
      cairo_set_line_width(cr, 0.6);
      cairo_set_source_rgba(cr, 0.7, 0.72, 0.75, 0.6);
      cairo_stroke(cr);
    }
    // Drawn after the cracks so that it covers the point where they meet.
    cairo_arc(cr, ix, iy, 3, 0, 2 * M_PI);
    fill_rgba(cr, 0.85, 0.85, 0.88, 0.8);
  });
  s.gloss([](cairo_t* cr) {
    rounded_rect(cr, 29, 39, 107, 104, 9);
    fill_rgb(cr, 1, 1, 1);
  });
  // Bolts round the window frame and a label plate below.
  for (int k = 0; k < 12; ++k) {
    const double a = k * 2 * M_PI / 12;
    s.dome(82.5F + 58 * static_cast<float>(std::cos(a)), 91 + 56 * static_cast<float>(std::sin(a)), 1.8F, 0.5F);
  }
  s.relief([](cairo_t* cr) { rect(cr, 45, 164, 75, 18); }, 1.1F, 1.0F);
  s.colour([](cairo_t* cr) {
    rect(cr, 45, 164, 75, 18);
    fill_rgb(cr, 0.55, 0.54, 0.5);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    for (int i = 0; i < 3; ++i) {
      // Three dark bars of 40, 60 and 40 pixels stand in for lines of print.
      rect(cr, 50, 168 + i * 4, 40 + (i % 2) * 20, 1.6);
      cairo_fill(cr);
    }
  });
  // An extra pass of streaks besides those of finish_tile, with an offset of its own so that the
  // two do not match.
  s.streaks(seed + 30, 0.5F, 0.62F, 1.0F);
  return finish_tile(s, seed, 0.06F, 1.0F);
}

Pixels tile_plating(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.45F, 0.05F});
  // These are edges, not sizes: three for two columns, and four in ys for three rows. A plate is
  // set in by 1 pixel on each side, so two neighbours have a seam of 2 pixels. The left column
  // comes out 73.5 wide and the right one 71.5.
  const double xs[3] = {8, 83.5, 157};
  const double ys[4] = {17, 78, 139, 201};
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < 3; ++r) {
      const double x = xs[c] + 1;
      const double y = ys[r] + 1;
      const double w = xs[c + 1] - xs[c] - 2;
      const double h = ys[r + 1] - ys[r] - 2;
      // The plates differ in height, from 0.77 to 0.93, so the wall looks assembled from separate
      // sheets.
      const float ht = 0.85F + static_cast<float>(rng.uniform(-0.08, 0.08));
      s.relief([=](cairo_t* cr) { rounded_rect(cr, x, y, w, h, 2); }, ht, 2.2F);
      rivet_line(s, static_cast<float>(x + 4), static_cast<float>(y + 4), static_cast<float>(x + w - 4),
                 static_cast<float>(y + 4), static_cast<float>(w / 5));
      rivet_line(s, static_cast<float>(x + 4), static_cast<float>(y + h - 4), static_cast<float>(x + w - 4),
                 static_cast<float>(y + h - 4), static_cast<float>(w / 5));
      // The rust starts one pixel below the lower row of rivets and takes the same step as that
      // row.
      rivet_rust(s, rng, static_cast<float>(x + 4), static_cast<float>(y + h - 3), static_cast<float>(x + w - 4),
                 static_cast<float>(w / 5), 0.5F);
      // Drawn after the rust, which takes numbers from the same rng. The shade moves between 0.45
      // and 0.55 and is laid on at 35 percent, so the steel below still shows.
      const float sh = static_cast<float>(rng.uniform(-0.05, 0.05));
      s.colour([=](cairo_t* cr) {
        rounded_rect(cr, x, y, w, h, 2);
        fill_rgba(cr, 0.5 + sh, 0.5 + sh, 0.5 + sh, 0.35);
      });
    }
  }
  // Dents.
  for (int i = 0; i < 5; ++i) {
    const float x = static_cast<float>(rng.uniform(20, 145));
    const float y = static_cast<float>(rng.uniform(30, 190));
    const float r = static_cast<float>(rng.uniform(4, 9));
    // A negative height presses the dome inward. The dents come after the plates and rivets, so
    // they deform these too.
    s.dome(x, y, r, -0.25F);
  }
  return finish_tile(s, seed, 0.1F, 1.2F);
}

Pixels tile_gauge(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.39F, 0.02F});
  s.relief([](cairo_t* cr) { rect(cr, 8, 17, 149, 184); }, 0.4F, 1.5F);
  const float px[3][3] = {{26, 9, 0.5F}, {50, 6, 0.38F}, {70, 9, 0.46F}};
  for (const auto& p : px) {
    // The pipes run from the rail's lower edge at 14 to the skirt at 203, so they seem to pass
    // behind both.
    s.pipe_v(p[0], 14, 203, p[1], 1.8F);
    s.colour([&](cairo_t* cr) {
      rect(cr, p[0] - p[1], 14, 2 * p[1], 189);
      fill_rgb(cr, p[2], p[2], p[2] * 0.97);
    });
    for (double y : {40.0, 120.0, 185.0}) {
      s.relief([&](cairo_t* cr) { rect(cr, p[0] - p[1] - 2.5, y - 3, 2 * p[1] + 5, 6); }, 2.1F, 1.2F);
    }
  }
  // Elbow into the junction box.
  s.pipe_h(70, 108, 150, 6, 1.7F);
  // Gauge dial.
  s.relief([](cairo_t* cr) { cairo_arc(cr, 117, 68, 25, 0, 2 * M_PI); }, 1.9F, 3.0F);
  s.relief([](cairo_t* cr) { cairo_arc(cr, 117, 68, 19, 0, 2 * M_PI); }, 0.5F, 1.0F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    cairo_arc(cr, 117, 68, 19, 0, 2 * M_PI);
    fill_rgb(cr, 0.75, 0.73, 0.66);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 0.8);
    for (int k = 0; k <= 10; ++k) {
      // Eleven ticks spread over 270 degrees, 27 apart. Angles grow clockwise on the screen
      // because y points down, so the scale starts at the lower left, passes the top and ends at
      // the lower right.
      const double a = M_PI * 0.75 + k * M_PI * 1.5 / 10;
      cairo_move_to(cr, 117 + 13 * std::cos(a), 68 + 13 * std::sin(a));
      cairo_line_to(cr, 117 + 17 * std::cos(a), 68 + 17 * std::sin(a));
    }
    cairo_stroke(cr);
    // The red zone covers 18 to 45 degrees, the last tenth of the scale. The needle below stands
    // at 0.15 radians, about 8.6 degrees, which is just short of it. A new needle angle should be
    // weighed against these limits.
    cairo_arc(cr, 117, 68, 15, M_PI * 0.1, M_PI * 0.25);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgb(cr, 0.6, 0.1, 0.08);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, 117, 68);
    cairo_line_to(cr, 117 + 16 * std::cos(0.15), 68 + 16 * std::sin(0.15));
    cairo_set_source_rgb(cr, 0.1, 0.08, 0.07);
    cairo_stroke(cr);
  });
  s.gloss([](cairo_t* cr) {
    cairo_arc(cr, 117, 68, 19, 0, 2 * M_PI);
    fill_rgb(cr, 1, 1, 1);
  });
  // Junction box.
  s.relief([](cairo_t* cr) { rounded_rect(cr, 96, 118, 54, 66, 3); }, 1.7F, 2.0F);
  // Traces the lid as a shallow step 4 pixels inside the box; the four screws sit on its corners.
  s.relief([](cairo_t* cr) { rect(cr, 100, 122, 46, 58); }, 0.2F, 0.6F, Raise::Sub);
  s.dome(100, 122, 1.6F, 0.5F);
  s.dome(146, 122, 1.6F, 0.5F);
  s.dome(100, 180, 1.6F, 0.5F);
  s.dome(146, 180, 1.6F, 0.5F);
  s.colour([](cairo_t* cr) {
    // A small warning triangle.
    polygon(cr, {{123, 136}, {135, 157}, {111, 157}});
    fill_rgb(cr, 0.62, 0.52, 0.2);
    polyline(cr, {{123, 141}, {120, 150}, {125, 149}, {122, 155}});
    cairo_set_line_width(cr, 1.1);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_stroke(cr);
  });
  for (int i = 0; i < 6; ++i) {
    const double x = rng.uniform(18, 80);
    const double y = rng.uniform(40, 180);
    const double l = rng.uniform(8, 25);
    s.rust_run(static_cast<float>(x), static_cast<float>(y), static_cast<float>(l), 2.5F, 0.5F);
  }
  return finish_tile(s, seed, 0.06F, 1.0F);
}

Pixels tile_power(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.42F, 0.03F});
  s.relief([](cairo_t* cr) { rect(cr, 8, 17, 149, 184); }, 0.5F, 1.5F);
  // Conduits from the ceiling into the box.
  for (float x : {40.0F, 56.0F, 110.0F}) s.pipe_v(x, 14, 50, 4.5F, 1.6F);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 22, 46, 121, 130, 4); }, 1.9F, 2.5F);
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 1.4);
        rect(cr, 28, 52, 109, 118);
        cairo_stroke(cr);
      },
      0.4F, 0.5F, Raise::Sub);
  s.colour([](cairo_t* cr) { hazard_stripes(cr, 22, 46, 121, 12, 7, 0.8); });
  s.colour([](cairo_t* cr) {
    // High voltage sign.
    polygon(cr, {{82, 76}, {104, 114}, {60, 114}});
    fill_rgb(cr, 0.6, 0.5, 0.18);
    // The triangle is built a second time because the fill has used up the path, and the outline
    // needs one of its own.
    polygon(cr, {{82, 76}, {104, 114}, {60, 114}});
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_stroke(cr);
    polygon(cr, {{85, 86}, {77, 99}, {84, 98}, {79, 110}, {90, 95}, {83, 96}});
    fill_rgb(cr, 0.1, 0.1, 0.1);
  });
  // Lever and handle.
  s.relief([](cairo_t* cr) { rounded_rect(cr, 118, 120, 14, 36, 3); }, 2.2F, 1.5F);
  // The grip crosses the lever at 2.6 against the lever's 2.2, so it lies in front.
  s.pipe_h(108, 142, 127, 3, 2.6F);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 38, 135, 34, 8, 3); }, 2.3F, 1.5F);
  for (float x : {28.0F, 137.0F}) {
    // The screws stand on the groove round the box door, whose sides are at x 28 and 137.
    s.dome(x, 64, 1.8F, 0.5F);
    s.dome(x, 165, 1.8F, 0.5F);
  }
  s.colour([](cairo_t* cr) { hazard_stripes(cr, 8, 185, 149, 14, 8, 0.65); });
  s.relief([](cairo_t* cr) { rect(cr, 8, 185, 149, 14); }, 0.65F, 1.0F);
  s.soot(82, 150, 40, 30, 0.3F);
  return finish_tile(s, seed, 0.06F, 1.1F);
}

Pixels tile_tread(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.48F, 0.0F});
  s.relief([](cairo_t* cr) { rect(cr, 8, 17, 149, 184); }, 0.9F, 2.0F);
  // Diamond tread: rows of short slanted bars, alternating direction.
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 2.2);
        for (int r = 0; r < 30; ++r) {
          for (int c = 0; c < 18; ++c) {
            // Odd rows are shifted by half the column spacing of 8.5, so the bars interlock like
            // bricks.
            const double x = 12 + c * 8.5 + (r % 2) * 4.25;
            const double y = 22 + r * 6.2;
            // The slant flips from one bar to the next along a row and down a column. At row 0,
            // column 0 it is 1 and the bar falls to the right; at column 1 it is -1 and the bar
            // rises.
            const double d = (r + c) % 2 == 0 ? 1 : -1;
            cairo_move_to(cr, x - 2.2, y - 1.6 * d);
            cairo_line_to(cr, x + 2.2, y + 1.6 * d);
          }
        }
        cairo_stroke(cr);
      },
      0.35F, 0.6F, Raise::Add);
  // Heavy horizontal ribs.
  for (double y : {60.0, 112.0, 164.0}) {
    s.relief([y](cairo_t* cr) { rect(cr, 8, y - 5, 149, 10); }, 1.5F, 2.0F);
    // The step nearly divides the length: 137 / 15.2 gives 9 gaps of 15.22. The rust below walks
    // in steps of 15.2 and so stays under the rivets to within a fraction of a pixel.
    rivet_line(s, 14, static_cast<float>(y), 151, static_cast<float>(y), 15.2F, 1.7F, 0.5F);
    rivet_rust(s, rng, 14, static_cast<float>(y + 2), 151, 15.2F, 0.45F);
  }
  return finish_tile(s, seed, 0.08F, 1.2F);
}

Pixels tile_lockers(std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed, {0.38F, -0.035F});
  for (int d = 0; d < 2; ++d) {
    // The doors cover x 9 to 82 and 83 to 156, which leaves a gap of one pixel in the middle.
    const double x = 9 + d * 74;
    s.relief([x](cairo_t* cr) { rounded_rect(cr, x, 18, 73, 182, 2); }, 1.0F, 2.0F);
    for (int i = 0; i < 6; ++i) {
      const double y = 28 + i * 6;
      s.relief([x, y](cairo_t* cr) { rounded_rect(cr, x + 14, y, 45, 3.2, 1.5); }, 0.5F, 0.6F, Raise::Sub);
    }
    for (int i = 0; i < 6; ++i) {
      const double y = 168 + i * 5;
      s.relief([x, y](cairo_t* cr) { rounded_rect(cr, x + 14, y, 45, 2.8, 1.4); }, 0.5F, 0.6F, Raise::Sub);
    }
    // Name card holder and handle.
    s.relief([x](cairo_t* cr) { rect(cr, x + 22, 72, 29, 13); }, 1.3F, 0.8F);
    s.colour([x, d](cairo_t* cr) {
      rect(cr, x + 24, 74, 25, 9);
      fill_rgb(cr, 0.68, 0.66, 0.58);
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      // The door number changes the lengths of the two lines of writing: 12 and 16 pixels on the
      // left card, 17 and 13 on the right one.
      rect(cr, x + 27, 77, 12 + d * 5, 1.4);
      cairo_fill(cr);
      rect(cr, x + 27, 80, 16 - d * 3, 1.2);
      cairo_fill(cr);
    });
    // The doors open from the middle: the left handle is at x 71, the right one at 94, both close
    // to the gap.
    const float hx = static_cast<float>(d == 0 ? x + 62 : x + 11);
    s.relief([hx](cairo_t* cr) { rounded_rect(cr, hx - 3, 100, 6, 28, 2); }, 1.8F, 1.3F);
    s.dome(hx, 135, 2.4F, 0.6F);
  }
  // A big dent and claw scratches on the right door.
  s.dome(120, 120, 14, -0.3F);
  s.colour([&](cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 4; ++k) {
      // The same four curves are drawn again below to cut the scratches into the metal. The bright
      // colour and the groove match only while both loops keep the same points.
      cairo_move_to(cr, 100 + k * 7, 92 + k * 2);
      cairo_curve_to(cr, 106 + k * 7, 115, 110 + k * 7, 130, 112 + k * 6, 150 + k * 3);
      cairo_set_line_width(cr, 1.6);
      cairo_set_source_rgba(cr, 0.8, 0.8, 0.78, 0.8);
      cairo_stroke(cr);
    }
  });
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 4; ++k) {
          cairo_move_to(cr, 100 + k * 7, 92 + k * 2);
          cairo_curve_to(cr, 106 + k * 7, 115, 110 + k * 7, 130, 112 + k * 6, 150 + k * 3);
        }
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
      },
      0.25F, 0.3F, Raise::Sub);
  return finish_tile(s, seed, 0.06F, 1.0F);
}

Pixels tile_ammo(const Font& stencil, std::uint64_t seed) {
  Rng rng(seed);
  Surface s = framed_tile(rng, seed);
  s.relief([](cairo_t* cr) { rect(cr, 8, 17, 149, 184); }, 0.3F, 1.5F);
  // Sign plate.
  s.relief([](cairo_t* cr) { rect(cr, 14, 19, 137, 22); }, 1.2F, 1.2F);
  s.colour([&](cairo_t* cr) {
    hazard_stripes(cr, 14, 19, 137, 22, 6, 0.85);
    // The black plate leaves the stripes showing as a border, 10 pixels at the sides and 3 at top
    // and bottom.
    rect(cr, 24, 22, 117, 16);
    fill_rgb(cr, 0.1, 0.1, 0.09);
    cairo_set_font_face(cr, stencil.face());
    cairo_set_font_size(cr, 14);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "AMMUNITION", &e);
    // Centres the ink of the word, not its advance: the bearing is the gap between the pen
    // position and the first visible pixel, so it is taken off along with half the width. The
    // extents hold for the current face and size, which is why both are set before measuring.
    cairo_move_to(cr, 82.5 - e.width / 2 - e.x_bearing, 35);
    cairo_set_source_rgb(cr, 0.8, 0.72, 0.4);
    cairo_show_text(cr, "AMMUNITION");
  });
  // Three shelves.
  const double shelves[3] = {92, 146, 196};
  for (double y : shelves) {
    s.relief([y](cairo_t* cr) { rect(cr, 8, y, 149, 5); }, 1.8F, 1.0F);
    s.colour([y](cairo_t* cr) {
      // A strip of shadow 3 pixels high just below the board, which is 5 thick.
      rect(cr, 8, y + 5, 149, 3);
      fill_rgba(cr, 0, 0, 0, 0.5);
    });
  }
  // Top shelf: standing brass shells.
  for (int i = 0; i < 13; ++i) {
    // Thirteen shells from x 16 to 145.6. Their rims are 9.2 wide at a spacing of 10.8, so 1.6
    // pixels stay free between them.
    const float x = 16 + i * 10.8F;
    s.pipe_v(x, 58, 92, 4.2F, 1.7F);
    s.dome(x, 58, 4.2F, 1.6F);
    s.relief([x](cairo_t* cr) { rect(cr, x - 4.6, 88, 9.2, 4); }, 1.9F, 0.6F);
    s.colour([x](cairo_t* cr) {
      rect(cr, x - 4.2, 58, 8.4, 34);
      // The gradient starts at y 52, above the body's top at 58, so the shell is already part way
      // from grey to brass there and reaches full brass at y 66.
      fill_with(cr, linear(0, 52, 0, 92, {{0, 0.45, 0.42, 0.4}, {0.35, 0.62, 0.5, 0.26}, {1, 0.58, 0.46, 0.22}}));
      // From pi to 2 pi is the upper half of the circle, because y points down; it colours the
      // rounded tip.
      cairo_arc(cr, x, 58, 4.2, M_PI, 2 * M_PI);
      fill_rgb(cr, 0.45, 0.42, 0.4);
    });
  }
  s.gloss([](cairo_t* cr) {
    rect(cr, 10, 50, 145, 42);
    fill_rgb(cr, 1, 1, 1);
  });
  // Middle and bottom shelves: stencilled ammunition boxes.
  auto crate = [&](double x, double y, double w, double h, const char* label, double tone) {
    s.relief([=](cairo_t* cr) { rounded_rect(cr, x, y, w, h, 1.5); }, 1.6F, 1.6F);
    s.relief([=](cairo_t* cr) { rect(cr, x + 2, y + 4, w - 4, 2); }, 0.25F, 0.4F, Raise::Sub);
    s.relief([=](cairo_t* cr) { rounded_rect(cr, x + w / 2 - 6, y - 2, 12, 3.5, 1.5); }, 1.9F, 0.6F);
    s.colour([&](cairo_t* cr) {
      rounded_rect(cr, x, y, w, h, 1.5);
      fill_rgb(cr, 0.36 * tone, 0.38 * tone, 0.28 * tone);
      cairo_set_font_face(cr, stencil.face());
      cairo_set_font_size(cr, h * 0.42);
      cairo_text_extents_t e;
      cairo_text_extents(cr, label, &e);
      cairo_move_to(cr, x + w / 2 - e.width / 2 - e.x_bearing, y + h * 0.72);
      cairo_set_source_rgba(cr, 0.85, 0.82, 0.7, 0.85);
      cairo_show_text(cr, label);
    });
  };
  crate(12, 104, 46, 42, "AMMO", 1.0);
  crate(60, 110, 44, 36, "9MM", 0.9);
  crate(106, 100, 48, 46, "AMMO", 1.05);
  crate(12, 162, 36, 34, "12G", 0.95);
  crate(50, 158, 52, 38, "AMMO", 1.0);
  crate(104, 166, 50, 30, "AP", 0.85);
  return finish_tile(s, seed, 0.05F, 0.9F);
}

Pixels tile_door(std::uint64_t seed) {
  Surface s(kTileW, kTileH);
  Rng rng(seed);
  steel(s, seed, 0.4F);
  // Door frame with hazard posts.
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, kTileW, kTileH); }, 1.3F, 0);
  s.relief([](cairo_t* cr) { rect(cr, 12, 22, 141, 198); }, 1.0F, 2.0F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    hazard_stripes(cr, 2, 30, 9, 188, 9, 0.85);
    hazard_stripes(cr, 154, 30, 9, 188, 9, 0.85);
  });
  s.relief([](cairo_t* cr) { rect(cr, 2, 30, 9, 188); }, 0.15F, 0.8F, Raise::Add);
  s.relief([](cairo_t* cr) { rect(cr, 154, 30, 9, 188); }, 0.15F, 0.8F, Raise::Add);
  rivet_line(s, 8, 8, 157, 8, 13, 1.8F);
  // Warning lamp above the door.
  s.relief([](cairo_t* cr) { cairo_arc(cr, 82.5, 11, 7.5, 0, 2 * M_PI); }, 2.0F, 1.5F);
  s.dome(82.5F, 11, 5.5F, 1.2F);
  s.colour([](cairo_t* cr) {
    cairo_arc(cr, 82.5, 11, 5.5, 0, 2 * M_PI);
    fill_with(cr, radial(81, 9.5, 0.5, 82.5, 11, 6,
        {{0, 1.0, 0.75, 0.6}, {0.5, 0.85, 0.12, 0.08}, {1, 0.4, 0.04, 0.03}}));
  });
  // Two sliding leaves.
  for (int leaf = 0; leaf < 2; ++leaf) {
    const double x = leaf == 0 ? 14 : 83.5;
    s.relief([x](cairo_t* cr) { rect(cr, x, 24, 67.5, 196); }, 0.85F, 1.8F);
    s.relief([x](cairo_t* cr) { rect(cr, x + 6, 92, 55.5, 4); }, 0.3F, 0.7F, Raise::Sub);
    s.relief([x](cairo_t* cr) { rect(cr, x + 6, 150, 55.5, 3); }, 0.3F, 0.7F, Raise::Sub);
    // Window.
    const double wx = leaf == 0 ? x + 14 : x + 15;
    s.relief([wx](cairo_t* cr) { rounded_rect(cr, wx - 3, 37, 45, 44, 3); }, 1.3F, 1.6F);
    s.relief([wx](cairo_t* cr) { rect(cr, wx + 2, 42, 35, 34); }, 0.9F, 0.9F, Raise::Sub);
    s.colour([wx](cairo_t* cr) {
      rect(cr, wx + 2, 42, 35, 34);
      fill_with(cr, linear(wx, 42, wx + 35, 76, {{0, 0.16, 0.26, 0.25}, {1, 0.06, 0.1, 0.1}}));
      cairo_move_to(cr, wx + 6, 74);
      cairo_line_to(cr, wx + 30, 44);
      cairo_set_line_width(cr, 2.5);
      cairo_set_source_rgba(cr, 0.6, 0.7, 0.7, 0.25);
      cairo_stroke(cr);
    });
    // Handle recess.
    const double hx = leaf == 0 ? x + 55 : x + 6;
    s.relief([hx](cairo_t* cr) { rounded_rect(cr, hx, 108, 6, 30, 2); }, 0.5F, 0.8F, Raise::Sub);
  }
  s.gloss([](cairo_t* cr) {
    rect(cr, 30, 42, 110, 34);
    fill_rgb(cr, 1, 1, 1);
  });
  // Centre seam and the bottom hazard band.
  s.relief([](cairo_t* cr) { rect(cr, 81.5, 24, 2, 196); }, 0.8F, 0.3F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    rect(cr, 81.5, 24, 2, 196);
    fill_rgb(cr, 0.05, 0.05, 0.05);
    hazard_stripes(cr, 14, 198, 137, 16, 9, 0.75);
  });
  s.relief([](cairo_t* cr) { rect(cr, 14, 198, 137, 16); }, 0.12F, 0.6F, Raise::Add);
  for (int i = 0; i < 6; ++i) {
    const double x = rng.uniform(16, 150);
    const double y = rng.uniform(25, 60);
    const double l = rng.uniform(20, 60);
    s.rust_run(static_cast<float>(x), static_cast<float>(y), static_cast<float>(l), 1.5F, 0.35F);
  }
  s.roughen(seed + 5, 0.06F);
  s.streaks(seed + 11, 0.4F);
  s.stains(seed + 12, 4, 0.4F);
  s.edge_wear(0.3F);
  s.dirt_bottom(0.75F, 0.4F);
  Image lit = s.render();
  paint_over(lit, [](cairo_t* cr) { glow_spot(cr, 82.5, 11, 4.2, {1.0F, 0.15F, 0.08F}); });
  return finish_opaque(lit, Key::White);
}

// The floor strip under the panels: a grating seen from above at a slant.
Pixels floor_strip(std::uint64_t seed) {
  // As wide as a wall tile, so a strip fits under one panel.
  Surface s(165, 64, true);
  steel(s, seed, 0.3F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 165, 64); }, 0.2F, 0);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 165, 5); }, 1.2F, 1.2F);
  // Slats getting wider toward the viewer.
  double y = 7;
  // The loop ends by position, not by count. The slats start at y 7, 10.6, 15.8, 22.6, 31, 41 and
  // 52.6, with heights growing from 2.2 to 8.8. The next would start at 65.8, outside the strip.
  // Other growth rates change how many there are.
  for (int i = 0; y < 64; ++i) {
    const double hgt = 2.2 + i * 1.1;
    const double yy = y;
    s.relief([yy, hgt](cairo_t* cr) { rect(cr, -2, yy, 169, hgt); }, 0.9F, 0.6F + static_cast<float>(i) * 0.2F);
    y += hgt + 1.4 + i * 0.5;
  }
  // Cross bars converging on the room's middle.
  s.relief(
      [](cairo_t* cr) {
        cairo_set_line_width(cr, 2.0);
        for (int k = 0; k < 4; ++k) {
          // Four bars 41.25 apart, a quarter of the width, so at the top the spacing carries on
          // into the next strip.
          const double x0 = k * 41.25 + 20;
          cairo_move_to(cr, x0, 5);
          // The lower end moves away from the middle by a quarter of the bar's distance from it:
          // the bar at x 20 ends at 4.4 and the one at 102.5 ends at 107.5. Toward the viewer the
          // bars thus spread apart.
          cairo_line_to(cr, x0 + (x0 - 82.5) * 0.25, 64);
        }
        cairo_stroke(cr);
      },
      1.1F, 0.5F);
  s.colour([](cairo_t* cr) {
    // Shadow under the wall.
    rect(cr, 0, 5, 165, 17);
    fill_with(cr, linear(0, 5, 0, 22, {{0, 0, 0, 0, 0.7}, {1, 0, 0, 0, 0}}));
  });
  s.streaks(seed + 3, 0.3F);
  s.stains(seed + 4, 4, 0.6F);
  s.roughen(seed + 5, 0.06F, 40, 16);
  return finish_opaque(s.render({.ly = -0.9F}), Key::White);
}

// A floor slab in section: steel beams, concrete, ducts and cables.
Pixels floor_slab(std::uint64_t seed) {
  Surface s(256, 71, true);
  steel(s, seed, 0.36F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 256, 71); }, 0.5F, 0);
  // The concrete fills y 12 to 59, between the two beams. It is painted before the second mottling
  // so that this roughens its colour as well.
  s.colour([](cairo_t* cr) {
    rect(cr, 0, 12, 256, 47);
    fill_rgb(cr, 0.34, 0.33, 0.31);
  });
  s.mottle(seed + 20, 0.25F, 24, 8);
  // Beams top and bottom.
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 256, 11); }, 1.4F, 1.5F);
  s.relief([](cairo_t* cr) { rect(cr, 0, 60, 256, 11); }, 1.4F, 1.5F);
  rivet_line(s, 4, 5.5F, 252, 5.5F, 12.4F, 1.5F);
  rivet_line(s, 4, 65.5F, 252, 65.5F, 12.4F, 1.5F);
  // Ducts and cables inside.
  s.pipe_h(0, 256, 24, 7, 1.1F);
  s.pipe_h(0, 256, 43, 9, 1.2F);
  s.pipe_h(0, 256, 54, 3, 0.9F);
  // The uprights stand at x 16, 80, 144 and 208. Their spacing of 64 divides the width of 256, so
  // the rhythm continues when slabs are joined. They are raised after the ducts and to 1.3, above
  // the highest duct at 1.2, so they pass in front.
  for (double x = 16; x < 256; x += 64) {
    s.relief([x](cairo_t* cr) { rect(cr, x, 12, 8, 47); }, 1.3F, 1.0F);
  }
  // A reddish tint along the lowest cable, which spans y 51 to 57.
  s.colour([](cairo_t* cr) {
    rect(cr, 0, 52, 256, 4);
    fill_rgba(cr, 0.3, 0.15, 0.1, 0.5);
  });
  s.streaks(seed + 3, 0.4F);
  s.stains(seed + 4, 6, 0.5F);
  s.roughen(seed + 5, 0.1F, 64, 18);
  return finish_opaque(s.render(), Key::White);
}

// A steel ladder: two rails from `top` to `bottom`, rungs `rung_step` apart.
struct Ladder {
  // The rails stand at cx minus and plus half_w. Both ladder() and ladder_cutout() read the same
  // values, which keeps the cut-out in step with the relief.
  float cx, top, bottom, half_w, rung_step;
};

void ladder(Surface& s, const Ladder& l) {
  s.pipe_v(l.cx - l.half_w, l.top, l.bottom, 2.6F, 1.6F);
  s.pipe_v(l.cx + l.half_w, l.top, l.bottom, 2.6F, 1.6F);
  // The first rung hangs 0.6 of a step below the top. For the upper ladder that means 7.8, 20.8
  // and so on to 98.8, eight rungs; the limit of bottom - 1 stops a rung from lying on the
  // picture's lower edge.
  for (float y = l.top + l.rung_step * 0.6F; y < l.bottom - 1; y += l.rung_step) {
    s.pipe_h(l.cx - l.half_w, l.cx + l.half_w, y, 1.8F, 1.3F);
  }
}

// A ladder picture lit and cut out: only the hatch's rim and the ladder show.
// The ladder's rails show all the way down, its rungs only above `rungs_end`.
Pixels ladder_cutout(const Surface& s, const Draw& rim, const Ladder& l, double rungs_end) {
  const double left = l.cx - l.half_w;
  const double right = l.cx + l.half_w;
  return keyed_surface(s, [&](cairo_t* cr) {
    rim(cr);
    cairo_fill(cr);
    // Slightly wider than the rails of radius 2.6 (5.6 against 5.2), so their rounded edges are
    // not shaved off. The rungs get the same margin below, 3.8 against 3.6.
    cairo_set_line_width(cr, 5.6);
    for (double x : {left, right}) {
      cairo_move_to(cr, x, l.top);
      cairo_line_to(cr, x, l.bottom);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3.8);
    // Must repeat the start and step used in ladder(), or the mask would cut between the rungs
    // instead of along them.
    for (double y = l.top + l.rung_step * 0.6; y < rungs_end; y += l.rung_step) {
      cairo_move_to(cr, left, y);
      cairo_line_to(cr, right, y);
    }
    cairo_stroke(cr);
  }, Key::White);
}

Pixels ladder_up(std::uint64_t seed) {
  Surface s(512, 100);
  steel(s, seed, 0.42F);
  // The hatch in the ceiling: a dark opening with a frame, and the ladder below it.
  const Draw rim = [](cairo_t* cr) { polygon(cr, {{176, 0}, {336, 0}, {322, 22}, {190, 22}}); };
  const Draw hole = [](cairo_t* cr) { polygon(cr, {{188, 0}, {324, 0}, {314, 15}, {198, 15}}); };
  s.relief(rim, 1.2F, 2.0F);
  s.relief(hole, 1.0F, 1.0F, Raise::Sub);
  s.colour([&](cairo_t* cr) {
    // The stripes cover y 15 to 22, the part of the rim below the opening. The opening is painted
    // after them.
    hazard_stripes(cr, 176, 15, 160, 7, 5, 0.8);
    hole(cr);
    fill_rgb(cr, 0.03, 0.03, 0.03);
  });
  // Standing 26 pixels either side of x 256, the ladder fits inside the opening, which is
  // narrowest between x 198 and 314.
  const Ladder l{256, 0, 100, 26, 13};
  ladder(s, l);
  s.streaks(seed + 3, 0.3F);
  s.roughen(seed + 5, 0.05F);
  // The limit is the one ladder() uses itself, so each rung in the relief is also kept in the
  // cut-out.
  return ladder_cutout(s, rim, l, l.bottom - 1);
}

Pixels ladder_down(std::uint64_t seed) {
  Surface s(512, 100);
  steel(s, seed, 0.4F);
  // The hole in the floor strip (the floor line lies at y 36) with the top of
  // the ladder; below the hole's top edge its rungs are lost in the dark.
  const Draw rim = [](cairo_t* cr) { polygon(cr, {{176, 36}, {336, 36}, {366, 100}, {146, 100}}); };
  const Draw hole = [](cairo_t* cr) { polygon(cr, {{186, 40}, {326, 40}, {352, 100}, {160, 100}}); };
  s.relief(rim, 1.0F, 2.0F);
  s.relief(hole, 1.2F, 1.0F, Raise::Sub);
  s.colour([&](cairo_t* cr) {
    rim(cr);
    fill_rgb(cr, 0.35, 0.35, 0.34);
    // The stripes are drawn as a plain rectangle, so the clip holds them to the slanted rim.
    // Restoring lifts the clip again before the hole is painted.
    cairo_save(cr);
    rim(cr);
    cairo_clip(cr);
    hazard_stripes(cr, 140, 36, 240, 64, 8, 0.8);
    cairo_restore(cr);
    hole(cr);
    fill_with(cr, linear(0, 40, 0, 100, {{0, 0.02, 0.02, 0.02}, {1, 0.07, 0.07, 0.07}}));
  });
  // Starts at y 2, so the ladder stands 34 pixels above the floor line at 36, something to hold on
  // to when climbing down.
  const Ladder l{256, 2, 100, 28, 14};
  ladder(s, l);
  s.roughen(seed + 5, 0.05F);
  s.stains(seed + 6, 5, 0.5F);
  // The limit of 40 is the hole's upper edge. The rungs at 10.4, 24.4 and 38.4 are kept; those
  // further down exist in the relief but get no part in the mask, so the dark hole shows there
  // between the rails.
  return ladder_cutout(s, rim, l, 40);
}

// Alien slime, stamped on a slimed panel at twice its size, unfiltered. Ooze
// seeping from the ceiling seam right across the panel (its edges meet the
// next panel's, so a slimed wall reads as one coat rather than a row of
// stamps), runs of every length hanging from it, two uneven splats lower
// down with drips of their own. It has depth: thick where it pooled, thin
// and darker along the runs, glossy with near-white highlights that show in
// any room light. Shapes are smooth and no part is thinner than about two
// pixels, so doubling them makes no stair-steps; the edge fades to a dark
// green of its own instead of a black fringe.
Pixels slime(std::uint64_t seed) {
  const int w = 83;
  const int h = 110;
  Rng rng(seed);
  const Noise edge(seed + 9);
  // The seam's ooze: its lower edge a sum of waves with whole periods
  // across the picture, so it meets itself at the sides.
  const auto seep = [&](double x) {
    const double u = x / w * 2 * M_PI;
    return 9.0 + 3.5 * std::sin(u + 0.7) + 2.5 * std::sin(2 * u + 2.1) + 1.5 * std::sin(5 * u + 0.4);
  };
  struct Splat {
    double x, y, r;
  };
  // Each splat a cluster of overlapping blobs, so none is a round stamp.
  const Splat splats[] = {{27, 50, 10}, {61, 79, 6.5}};
  struct Blob {
    double x, y, rx, ry;
  };
  std::vector<Blob> blobs;
  for (const Splat& sp : splats) {
    blobs.push_back({sp.x, sp.y, sp.r * 1.1, sp.r * 0.8});
    for (int k = 0; k < 4; ++k) {
      const double a = rng.uniform(0, 2 * M_PI);
      const double d = sp.r * rng.uniform(0.3, 0.55);
      const double r = sp.r * rng.uniform(0.5, 0.72);
      blobs.push_back({sp.x + d * std::cos(a), sp.y + d * std::sin(a) * 0.8, r * 1.15, r});
    }
  }
  struct Run {
    double x, y0, len, r, sway;
  };
  std::vector<Run> runs;
  const double run_x[] = {4, 10, 17, 24, 31, 38, 45, 52, 58, 65, 72, 79};
  for (const double x0 : run_x) {
    const double x = x0 + rng.uniform(-2.5, 2.5);
    const double len = rng.uniform(6, 78);
    const double r = rng.uniform(1.4, 3.2);
    const double sway = rng.uniform(-3, 3);
    runs.push_back({x, seep(x) - 1, len, r, sway});
  }
  for (const Splat& sp : splats) {
    for (int k = 0; k < 3; ++k) {
      const double x = sp.x + rng.uniform(-0.7, 0.7) * sp.r;
      const double len = rng.uniform(0.8, 2.6) * sp.r;
      const double r = rng.uniform(1.2, 2.2);
      runs.push_back({x, sp.y + sp.r * 0.5, len, r, rng.uniform(-1.5, 1.5)});
    }
  }
  const Draw all = [&](cairo_t* cr) {
    cairo_move_to(cr, 0, -2);
    for (int x = 0; x <= w; ++x) cairo_line_to(cr, x, seep(x));
    cairo_line_to(cr, w, -2);
    cairo_close_path(cr);
    for (std::size_t b = 0; b < blobs.size(); ++b) {
      const Blob& bl = blobs[b];
      const int n = 48;
      cairo_new_sub_path(cr);
      for (int k = 0; k < n; ++k) {
        const double a = k * 2 * M_PI / n;
        // A slow wobble of the radius: uneven, but no jags.
        const float e = edge.value(static_cast<float>(k) * 0.16F + static_cast<float>(b) * 11.0F, 2.0F, 256, 256);
        const double k_r = 0.8 + 0.4 * e;
        const double x = bl.x + bl.rx * k_r * std::cos(a);
        const double y = bl.y + bl.ry * k_r * std::sin(a);
        if (k == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
    }
    for (const Run& r : runs) {
      const double y1 = r.y0 + r.len;
      cairo_new_sub_path(cr);
      cairo_move_to(cr, r.x - r.r, r.y0);
      cairo_curve_to(cr, r.x - r.r * 0.8 + r.sway * 0.3, r.y0 + r.len * 0.4, r.x - r.r * 0.7 + r.sway, y1 - r.len * 0.25,
                     r.x - r.r * 0.9 + r.sway, y1);
      cairo_arc_negative(cr, r.x + r.sway, y1, r.r * 0.9, M_PI, 0);  // the drop swelling at the end
      cairo_curve_to(cr, r.x + r.r * 0.7 + r.sway, y1 - r.len * 0.25, r.x + r.r * 0.8 + r.sway * 0.3, r.y0 + r.len * 0.4,
                     r.x + r.r, r.y0);
      cairo_close_path(cr);
    }
    // A few drops flung from the splats, each at least three pixels across.
    for (int i = 0; i < 5; ++i) {
      const Splat& sp = splats[i % 2];
      const double a = rng.uniform(-M_PI, 0.3);
      const double d = sp.r * rng.uniform(1.5, 2.1);
      cairo_new_sub_path(cr);
      cairo_arc(cr, sp.x + d * std::cos(a), sp.y + d * std::sin(a), rng.uniform(1.4, 2.0), 0, 2 * M_PI);
    }
  };
  const Field m = shape_mask(w, h, all);
  // Thick where it pooled, thin along the runs: the height rises with the
  // distance from the edge, as the blur of the mask gives it.
  const Field wide = blurred(m, 5.0F);
  const Field narrow = blurred(m, 1.6F);
  Field height(m.w, m.h);
  for (std::size_t i = 0; i < height.v.size(); ++i) {
    height.v[i] = (0.35F * std::sqrt(std::max(0.0F, narrow.v[i])) + 0.65F * wide.v[i] * wide.v[i]) * m.v[i];
  }
  Surface s(w, h);
  s.height_field() = height;
  // Colour by thickness: dark olive where it is thin, a sickly yellow-green
  // where it pooled.
  const std::vector<float> mottle = noise_field(seed + 1, m.w, m.h, 9, 12, 3);
  Image& albedo = s.albedo();
  for (std::size_t i = 0; i < height.v.size(); ++i) {
    const float t = std::clamp(wide.v[i] * 1.3F - 0.1F, 0.0F, 1.0F);
    const float k = 0.85F + 0.3F * mottle[i];
    albedo.p[i * 4] = (0.12F + 0.38F * t) * k;
    albedo.p[i * 4 + 1] = (0.24F + 0.42F * t) * k;
    albedo.p[i * 4 + 2] = (0.05F + 0.08F * t) * k;
  }
  s.gloss([](cairo_t* cr) { paint_rgb(cr, 1, 1, 1); });
  const LightSetup wet{.height_scale = 6, .ambient = 0.62F, .diffuse = 0.5F, .specular = 1.2F, .shininess = 36,
                       .shadow_len = 0};
  Image lit = with_coverage(s.render(wet), m);
  // Wet glints along the top of each pooled shape: short near-white
  // strokes, so the gloss survives any room colour.
  paint_over(lit, [&](cairo_t* cr) {
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.93, 1.0, 0.85, 0.85);
    cairo_set_line_width(cr, 1.3);
    for (const Splat& sp : splats) {
      cairo_arc(cr, sp.x - sp.r * 0.15, sp.y - sp.r * 0.1, sp.r * 0.55, M_PI * 1.05, M_PI * 1.45);
      cairo_stroke(cr);
    }
    for (const Run& r : runs) {
      if (r.r < 1.8) continue;
      cairo_move_to(cr, r.x - r.r * 0.3 + r.sway * 0.1, r.y0 + r.len * 0.3);
      cairo_line_to(cr, r.x - r.r * 0.3 + r.sway * 0.5, r.y0 + r.len * 0.6);
      cairo_stroke(cr);
    }
  });
  darken_partial_edges(lit, 0.5F);
  drop_loose_pixels(lit);
  return finish_keyed(lit, Key::White, {0.05F, 0.08F, 0.02F});
}

}  // namespace

// Paints and saves the whole set. Without the font it returns false before anything is written,
// although tile_ammo alone uses it.
bool draw_walls(PictureWriter& out) {
  Font stencil("DejaVuSansMono.ttf");
  if (!loaded(stencil)) return false;
  bool ok = true;
  // The save stands before the "&& ok" on purpose: after one failure the remaining pictures are
  // still painted and saved, while the result stays false. The other way round, the first failure
  // would skip the rest. The seeds are fixed and differ, so a picture can be varied by its own
  // number without touching the others.
  ok = out.save("tile_1.png", tile_xbrace(1001)) && ok;
  ok = out.save("tile_2.png", tile_pipes(1002)) && ok;
  ok = out.save("tile_3.png", tile_vent(1003)) && ok;
  ok = out.save("tile_4.png", tile_console(1004)) && ok;
  ok = out.save("tile_5.png", tile_grille(1005)) && ok;
  ok = out.save("tile_6.png", tile_window(1006)) && ok;
  ok = out.save("tile_7.png", tile_plating(1007)) && ok;
  ok = out.save("tile_8.png", tile_gauge(1008)) && ok;
  ok = out.save("tile_9.png", tile_power(1009)) && ok;
  ok = out.save("tile_10.png", tile_tread(1010)) && ok;
  ok = out.save("tile_11.png", tile_lockers(1011)) && ok;
  ok = out.save("tile_ammo.png", tile_ammo(stencil, 1012)) && ok;
  ok = out.save("tile_door.png", tile_door(1013)) && ok;
  ok = out.save("floor.png", floor_strip(1014)) && ok;
  ok = out.save("kerrostuma.png", floor_slab(1015)) && ok;
  ok = out.save("ladderup.png", ladder_up(1016)) && ok;
  ok = out.save("ladderdown.png", ladder_down(1017)) && ok;
  ok = out.save("tile_slime.png", slime(1018)) && ok;
  return ok;
}

}  // namespace assetgen
