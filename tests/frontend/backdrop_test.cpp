// The specks background's flicker: every fifth frame a new background grey,
// seen in the colour of each clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "frontend/backdrop.h"
#include "platform/headless_backend.h"
#include "shell/game.h"
#include "support/headless_game.h"
#include "support/media.h"

namespace vp = vaultmire::platform;

namespace {

TEST(Specks, TheBackgroundGreyChangesEveryFifthFrameWithin1To35) {
  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
  vp::Platform& platform = hg.platform;
  // A known black start lets frames 1 to 4 be checked as 0, before the first new grey.
  platform.set_clear_color(0, 0, 0);
  std::vector<int> greys;
  for (int f = 1; f <= 60; ++f) {
    vaultmire::frontend::draw_specks(game);
    platform.clear_screen();
    // The grey can't be read directly; the clear records the colour that draw_specks left set.
    const vp::Rgb c = hg.backend.clears.back();
    ASSERT_TRUE(c.r == c.g && c.g == c.b) << f;
    greys.push_back(c.r);
  }
  std::set<int> seen;
  for (int f = 1; f <= 60; ++f) {
    const int g = greys[static_cast<std::size_t>(f - 1)];
    // The frame before, with the black start standing before frame 1: frame 7 compares greys[6]
    // with greys[5].
    const int before = f == 1 ? 0 : greys[static_cast<std::size_t>(f - 2)];
    if (f < 5) {
      EXPECT_EQ(g, 0) << f;
    } else {
      EXPECT_GE(g, 1) << f;
      EXPECT_LE(g, 35) << f;
      seen.insert(g);
    }
    if (f % 5 != 0) {
      EXPECT_EQ(g, before) << f;  // only a fifth frame sets a new grey
    }
  }
  // Sixty frames give twelve new greys, which may repeat, so only four different ones are asked
  // for.
  EXPECT_GT(seen.size(), 3U);  // the grey does change
  // Frame 60 is itself a fifth frame, so the counter has just started over.
  EXPECT_EQ(game.front.flicker, 0);
}

TEST(Specks, AShorterBandKeepsItsSpecksWithinIt) {
  vmtest::HeadlessGame hg;
  hg.game->assets.piste_png = hg.platform.load_image_png(vmtest::solid_png(8, 2, {9, 9, 9, 255}, false), 0, 0, 0, 1, 1);
  vaultmire::frontend::draw_specks(*hg.game, 336);
  ASSERT_EQ(hg.backend.drawing.size(), 1000U);
  float lowest = 0;
  for (const vp::DrawCall& c : hg.backend.drawing) lowest = std::max(lowest, c.y);
  // y grows downwards, so the largest y is the lowest speck. The first bound keeps all 1000 inside
  // the band; the second shows they spread nearly to its bottom.
  EXPECT_LE(lowest, 336.0F);
  EXPECT_GT(lowest, 300.0F);
}

}  // namespace
