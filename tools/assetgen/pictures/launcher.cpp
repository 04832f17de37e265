// The launcher window: its background with the game's name, the button
// plates, the close box and the eyes that open in the dark.
#include <cairo.h>

#include <cmath>

#include "common/draw.h"
#include "common/font.h"
#include "common/noise.h"
#include "pictures/groups.h"
#include "pictures/label_text.h"
#include "pictures/surface.h"

namespace assetgen {

namespace {

// Builds the metal frame and the dark recess on a Surface, wears them down, renders the lighting
// and only then lays the name on top. The recess rectangle appears twice, once as relief and once
// as colour, and both must stay the same or the dark area will not match its sunken edge.
Pixels background(const Font& font, std::uint64_t seed) {
  Surface s(480, 360);
  s.colour([](cairo_t* cr) { paint_rgb(cr, 0.3, 0.28, 0.26); });
  s.mottle(seed, 0.25F, 8, 6);
  s.relief([](cairo_t* cr) { rect(cr, 0, 0, 480, 360); }, 1.2F, 0);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 12, 66, 456, 282, 8); }, 1.2F, 3.0F, Raise::Sub);
  // The void behind the controls, where the eyes appear.
  s.colour([](cairo_t* cr) {
    rounded_rect(cr, 12, 66, 456, 282, 8);
    fill_with(cr, radial(240, 160, 20, 240, 200, 300, {{0, 0.06, 0.03, 0.03}, {1, 0.015, 0.012, 0.012}}));
  });
  // Follows the recess colour, so the dark area gets a faint variation of its own.
  s.mottle(seed + 3, 0.12F, 5, 4);
  // Rivets run along the middle of the 12 pixel border: x goes from 10 to 458.5 in steps of 19.5,
  // and the bottom row at 354 is halfway between the recess edge at 348 and the window edge.
  for (int i = 0; i < 24; ++i) {
    const float x = 10 + i * 19.5F;
    s.dome(x, 6, 1.8F, 0.5F);
    s.dome(x, 354, 1.8F, 0.5F);
  }
  for (int i = 0; i < 14; ++i) {
    s.dome(6, 70 + i * 20.0F, 1.8F, 0.5F);
    s.dome(474, 70 + i * 20.0F, 1.8F, 0.5F);
    s.rust_run(6, 71 + i * 20.0F, 14, 1.5F, 0.4F);
  }
  for (int i = 0; i < 24; ++i) s.rust_run(10 + i * 19.5F, 7, 30, 1.8F, 0.45F);
  // Claw marks raked across the void.
  s.colour([](cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The four marks start 11 pixels apart and end 9 apart, so they draw together, while their
    // width falls from 2.2 to 1.3.
    for (int k = 0; k < 4; ++k) {
      cairo_move_to(cr, 360 + k * 11, 250);
      cairo_curve_to(cr, 375 + k * 11, 280, 385 + k * 10, 300, 392 + k * 9, 335);
      cairo_set_line_width(cr, 2.2 - k * 0.3);
      cairo_set_source_rgba(cr, 0.25, 0.06, 0.05, 0.8);
      cairo_stroke(cr);
    }
  });
  s.streaks(seed + 5, 0.45F);
  s.stains(seed + 6, 5, 0.3F);
  s.edge_wear(0.35F);
  s.roughen(seed + 7, 0.07F, 100, 80);
  Image img = s.render({.ambient = 0.3F});
  // The name across the top.
  LabelStyle logo = logo_style();
  logo.height = 0.7F;
  // Composited after render, so the wear and lighting of the metal do not touch the letters. At
  // 400 x 54 it is centred across the 480 pixels and ends at row 60, just above the recess at 66.
  composite_over(img, draw_label(font, 400, 54, "VAULTMIRE", logo, 901), 40, 7);
  return finish_opaque(img, Key::Magenta);
}

Pixels plate(std::uint64_t seed) {
  Surface s(280, 48);
  s.colour([](cairo_t* cr) { paint_rgb(cr, 0.42, 0.4, 0.38); });
  s.mottle(seed, 0.25F, 10, 2);
  // Used both for the raised edge and as the outline passed to keyed_surface, so the cut-out
  // follows the relief.
  const Draw shape = [](cairo_t* cr) { rounded_rect(cr, 1, 3, 278, 42, 7); };
  s.relief(shape, 1.2F, 2.5F);
  s.relief([](cairo_t* cr) { rounded_rect(cr, 16, 8, 248, 32, 5); }, 0.5F, 1.5F, Raise::Sub);
  s.colour([](cairo_t* cr) {
    rounded_rect(cr, 16, 8, 248, 32, 5);
    // The alpha of 0.85 lets some of the mottled metal show through the dark face.
    fill_rgba(cr, 0.05, 0.04, 0.04, 0.85);
  });
  // Screw columns halfway between the plate's outer edge and the recess: 8.5 between 1 and 16,
  // 271.5 between 264 and 279.
  for (float x : {8.5F, 271.5F}) {
    s.dome(x, 14, 1.8F, 0.5F);
    s.dome(x, 34, 1.8F, 0.5F);
    s.rust_run(x, 35, 8, 1.4F, 0.5F);
  }
  s.streaks(seed + 2, 0.4F);
  s.stains(seed + 3, 4, 0.5F);
  s.edge_wear(0.4F);
  return keyed_surface(s, shape, Key::Magenta, {.ambient = 0.35F});
}

// Draws the close box twice, plain on the left and glowing red on the right. Each state is
// finished as its own 17 x 17 picture and then copied into its half of the 34 pixel strip.
Pixels ticker() {
  Pixels both(34, 17, 3);
  for (int f = 0; f < 2; ++f) {
    Surface s(17, 17);
    s.colour([](cairo_t* cr) { paint_rgb(cr, 0.38, 0.36, 0.34); });
    const Draw shape = [](cairo_t* cr) { rounded_rect(cr, 0.5, 0.5, 16, 16, 2.5); };
    s.relief(shape, 1.0F, 1.5F);
    s.relief([](cairo_t* cr) { rect(cr, 3, 3, 11, 11); }, 0.4F, 0.8F, Raise::Sub);
    s.colour([f](cairo_t* cr) {
      rect(cr, 3, 3, 11, 11);
      fill_rgb(cr, f == 1 ? 0.25 : 0.06, f == 1 ? 0.02 : 0.05, 0.03);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, 2.0);
      cairo_move_to(cr, 5.5, 5.5);
      cairo_line_to(cr, 11.5, 11.5);
      cairo_move_to(cr, 11.5, 5.5);
      cairo_line_to(cr, 5.5, 11.5);
      if (f == 1) cairo_set_source_rgb(cr, 1.0, 0.3, 0.15);
      else cairo_set_source_rgb(cr, 0.75, 0.7, 0.62);
      cairo_stroke(cr);
    });
    const Pixels one = keyed_surface(s, shape, Key::Magenta, {.ambient = 0.5F, .shadow_len = 0});
    for (int y = 0; y < 17; ++y) {
      for (int x = 0; x < 17; ++x) {
        for (int c = 0; c < 3; ++c) both.at(x + f * 17, y)[c] = one.at(x, y)[c];
      }
    }
  }
  return both;
}

// A pair of eyes in the dark, opened by `open` (0.15 a slit, 1 wide open).
Pixels eyes(float open, std::uint64_t seed) {
  const int w = 440;
  const int h = 118;
  const int ss = 3;
  // Made at the supersampled size, because the vein pass below reads it pixel by pixel before the
  // picture is scaled down.
  const std::vector<float> vein = noise_field(seed, w * ss, h * ss, 40, 12, 3);
  Image img = paint(w * ss, h * ss, [&](cairo_t* cr) {
    cairo_scale(cr, ss, ss);
    for (int e = 0; e < 2; ++e) {
      const double cx = e == 0 ? 128 : 312;
      const double cy = 60;
      const double ew = 74;                       // half width of the eye
      // The calls below give half heights of 9.6, 21 and 36 for 0.12, 0.5 and 1.
      const double eh = 6 + 30 * open;            // half height of the opening
      const double tilt = e == 0 ? 0.12 : -0.12;  // angry slant toward the nose
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, tilt);
      // Socket shadow around the eye.
      ellipse(cr, 0, 0, ew + 22, eh + 22);
      fill_with(cr, radial(0, 0, 0, 0, 0, ew + 22,
          {{0, 0.25, 0.08, 0.03}, {0.6, 0.09, 0.03, 0.02}, {1, 0.03, 0.015, 0.015}}));
      // The opening: an almond shape.
      cairo_move_to(cr, -ew, 0);
      // A curve of this kind reaches three quarters of its control height, so 1.35 puts the upper
      // lid almost exactly at eh.
      cairo_curve_to(cr, -ew * 0.45, -eh * 1.35, ew * 0.45, -eh * 1.35, ew, 0);
      cairo_curve_to(cr, ew * 0.45, eh * 1.25, -ew * 0.45, eh * 1.25, -ew, 0);
      cairo_close_path(cr);
      cairo_save(cr);
      // Keeps the almond as the current path for the fill that follows. The clip then trims iris,
      // pupil and glint to the opening, so a narrow eye needs no shapes of its own.
      cairo_clip_preserve(cr);
      fill_with(cr, radial(0, 0, 4, 0, 0, ew, {{0, 0.85, 0.75, 0.45}, {1, 0.45, 0.15, 0.08}}));
      // Iris, glowing, with a slit pupil.
      const double ir = 25;
      cairo_arc(cr, 0, 0, ir, 0, 2 * M_PI);
      fill_with(cr, radial(0, 0, 2, 0, 0, ir, {{0, 1.0, 0.95, 0.5}, {0.55, 0.95, 0.55, 0.05}, {1, 0.45, 0.12, 0.0}}));
      cairo_set_line_width(cr, 0.7);
      // The rays are stroked as one path, so their transparency does not build up where they meet
      // near the pupil.
      for (int k = 0; k < 28; ++k) {
        const double a = k * 2 * M_PI / 28;
        cairo_move_to(cr, 5 * std::cos(a), 5 * std::sin(a));
        cairo_line_to(cr, ir * 0.95 * std::cos(a + 0.1), ir * 0.95 * std::sin(a + 0.1));
      }
      cairo_set_source_rgba(cr, 0.5, 0.2, 0.0, 0.45);
      cairo_stroke(cr);
      ellipse(cr, 0, 0, 4.5, 20);
      fill_rgb(cr, 0.02, 0.0, 0.0);
      cairo_arc(cr, -7, -8, 3, 0, 2 * M_PI);
      fill_rgba(cr, 1, 1, 0.95, 0.85);
      // Lid shadow across the top of the eyeball.
      paint_with(cr, linear(0, -eh * 1.1, 0, -eh * 0.2, {{0, 0.05, 0.0, 0.0, 0.9}, {1, 0.05, 0.0, 0.0, 0.0}}));
      cairo_restore(cr);
      // Lid rims.
      cairo_move_to(cr, -ew, 0);
      // Repeats the upper curve of the opening, with the clip gone so the rim has its full width.
      // Change both together.
      cairo_curve_to(cr, -ew * 0.45, -eh * 1.35, ew * 0.45, -eh * 1.35, ew, 0);
      cairo_set_line_width(cr, 3);
      cairo_set_source_rgb(cr, 0.12, 0.04, 0.03);
      cairo_stroke(cr);
      // Creases above the lid, each one higher and narrower than the last; they depend on eh and
      // so rise as the eye opens.
      for (int k = 1; k <= 3; ++k) {
        cairo_move_to(cr, -ew * (0.9 - k * 0.08), -eh * (0.6 + k * 0.25) - k * 3);
        cairo_curve_to(cr, -ew * 0.3, -eh * 1.4 - k * 5, ew * 0.3, -eh * 1.4 - k * 5,
                       ew * (0.9 - k * 0.08), -eh * (0.6 + k * 0.25) - k * 3);
        cairo_set_line_width(cr, 1.0);
        cairo_set_source_rgba(cr, 0.02, 0.0, 0.0, 0.6);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
    }
  });
  // Red veins in the whites.
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      float* p = img.at(x, y);
      const float v = vein[static_cast<std::size_t>(y) * img.w + x];
      // Veins lie where the noise passes through 0.5, which gives thin winding lines. At 0.51 k is
      // 0.42, so green and blue keep 58 percent; beyond about 0.033 from the middle nothing
      // changes.
      const float k = std::clamp(1.0F - std::fabs(v - 0.5F) * 30.0F, 0.0F, 1.0F) * 0.6F;
      // Chosen by colour, not by shape: the green range leaves out the dark socket, lids and
      // pupil.
      if (p[3] > 0 && p[1] > 0.2F && p[1] < 0.7F) {
        p[1] *= 1 - k;
        p[2] *= 1 - k;
      }
    }
  }
  // The last colour equals the outer stop of the socket gradient.
  return finish_keyed(downsample(img, ss), Key::Magenta, {0.03F, 0.015F, 0.015F});
}

}  // namespace

bool draw_launcher(PictureWriter& out) {
  Font font("AveriaSerifGWF-Bold.ttf");
  if (!loaded(font)) return false;
  bool ok = true;
  ok = out.save("sm_back.png", background(font, 2001)) && ok;
  ok = out.save("sm_tab.png", plate(2002)) && ok;
  ok = out.save("sm_ticker.png", ticker()) && ok;
  // The three stages share one seed, so the veins stay in place and only the opening changes
  // between them.
  ok = out.save("sm_eyes1.png", eyes(0.12F, 2004)) && ok;
  ok = out.save("sm_eyes2.png", eyes(0.5F, 2004)) && ok;
  ok = out.save("sm_eyes3.png", eyes(1.0F, 2004)) && ok;
  return ok;
}

}  // namespace assetgen
