// Menu items, captions, launcher labels and the logo, all in the label typeface.
#include <string>

#include "common/font.h"
#include "pictures/groups.h"
#include "pictures/label_text.h"

namespace assetgen {

namespace {

// Draws one text in a w x h box, keys it and saves it, passing back the save result so that
// draw_labels can fold it into its running flag.
bool label(PictureWriter& out, const Font& font, const std::string& file, int w, int h,
           const std::string& text, const LabelStyle& style, std::uint64_t seed, Key key) {
  return out.save(file, finish_keyed(draw_label(font, w, h, text, style, seed), key));
}

// Two labels stacked into one strip picture.
bool strip(PictureWriter& out, const Font& font, const std::string& file, int w, int h,
           const std::string& a, const std::string& b, bool across, const LabelStyle& style,
           std::uint64_t seed, Key key) {
  const Image first = draw_label(font, w, h, a, style, seed);
  // The second label takes seed + 1, so a strip uses up two seeds: "players.png" is given 104 and
  // the next picture starts at 106.
  const Image second = draw_label(font, w, h, b, style, seed + 1);
  // The boxes sit side by side or one above the other; stacked, two 188 x 30 labels make a 188 x
  // 60 picture.
  Image both(across ? 2 * w : w, across ? h : 2 * h);
  composite_over(both, first, 0, 0);
  composite_over(both, second, across ? w : 0, across ? 0 : h);
  // Keying waits until both labels are in place, because compositing works on their alpha
  // coverage.
  return out.save(file, finish_keyed(both, key));
}

}  // namespace

// Without the font it returns false before any picture is saved. After that, a failed save only
// clears the flag and the remaining pictures are still attempted.
bool draw_labels(PictureWriter& out) {
  Font font("AveriaSerifGWF-Bold.ttf");
  if (!loaded(font)) return false;
  const Key W = Key::White;
  const Key M = Key::Magenta;
  bool ok = true;
  LabelStyle loading = menu_style();
  loading.height = 0.5F;
  // The call stands left of "&& ok" so that it runs even after an earlier failure; swapped round,
  // short-circuiting would skip it.
  ok = label(out, font, "loading.png", 252, 48, "Loading...", loading, 101, W) && ok;
  const LabelStyle menu = menu_style();
  ok = label(out, font, "newgame.png", 197, 30, "New game", menu, 102, W) && ok;
  ok = label(out, font, "exitgame.png", 192, 30, "Exit game", menu, 103, W) && ok;
  ok = strip(out, font, "players.png", 188, 30, "One player", "Two players", false, menu, 104, W) && ok;
  ok = label(out, font, "options.png", 159, 30, "Options", menu, 106, W) && ok;
  ok = label(out, font, "exit.png", 81, 30, "Exit", menu, 107, W) && ok;
  // The end screens' captions stand alone on the specks, so they are drawn
  // bigger and heavier than menu items: failure in running blood, success
  // in cold steel.
  LabelStyle failed = menu_style();
  failed.height = 0.8F;
  failed.drips = 0.9F;
  failed.drip_len = 0.5F;
  // A negative baseline moves the text up, here by 0.08 * 30 = 2.4 pixels, which leaves more room
  // below for the long drips.
  failed.baseline = -0.08F;
  failed.outline_px = 1.8F;
  failed.emboss = 0.9F;
  ok = label(out, font, "failed.png", 295, 30, "Mission failed", failed, 108, W) && ok;
  // This is a local copy, so the changes below don't reach "title.png", which asks for a fresh
  // logo_style().
  LabelStyle complete = logo_style();
  complete.top = {0.86F, 0.88F, 0.9F};
  complete.bottom = {0.4F, 0.43F, 0.47F};
  complete.outline = {0.04F, 0.04F, 0.05F};
  complete.height = 0.8F;
  complete.rust = 0.3F;
  complete.erosion = 0.5F;
  complete.drips = 0.2F;
  complete.outline_px = 1.8F;
  ok = label(out, font, "complete.png", 355, 30, "Mission complete", complete, 109, W) && ok;

  const LabelStyle bone = bone_style();
  ok = label(out, font, "sm_play.png", 76, 28, "PLAY", bone, 201, M) && ok;
  ok = label(out, font, "sm_graphics.png", 142, 28, "GRAPHICS", bone, 202, M) && ok;
  ok = strip(out, font, "sm_driver.png", 132, 24, "OpenGL", "Software", false, bone, 203, M) && ok;
  ok = label(out, font, "sm_quit.png", 74, 32, "QUIT", bone, 205, M) && ok;

  ok = label(out, font, "title.png", 537, 62, "VAULTMIRE", logo_style(), 110, M) && ok;

  // The quit question: two lines on one picture.
  LabelStyle ask = menu_style();
  ask.height = 0.8F;
  const Image line1 = draw_label(font, 312, 40, "Quit this game?", ask, 111);
  LabelStyle yn = bone_style();
  yn.height = 0.75F;
  const Image line2 = draw_label(font, 312, 34, "Y / N", yn, 112);
  // The first line fills rows 1 to 40 and the second rows 42 to 75, leaving rows 0, 41 and 76
  // empty. Changing either box height means changing the offsets and the 77 as well.
  Image both(312, 77);
  composite_over(both, line1, 0, 1);
  composite_over(both, line2, 0, 42);
  ok = out.save("endgame.png", finish_keyed(both, W)) && ok;
  return ok;
}

}  // namespace assetgen
