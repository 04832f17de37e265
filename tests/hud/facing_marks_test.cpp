// The facing marks point at the wall the crew member faces: on the minimap
// at the cell of the room behind that wall, and the top bar's needle the
// same way. What a mark points at is read from its picture's pixels, turned
// as the game turns it.
#include <array>
#include <cmath>

#include "hud/hud_fixture.h"
#include "hud/minimap.h"
#include "hud/panels.h"
#include "platform/embedded.h"
#include "platform/png_decode.h"

namespace {

using vaultmire::platform::Pixels;

struct Dir {
  int x, y;
  bool operator==(const Dir&) const = default;
};
constexpr std::array<Dir, 4> kDirs{{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};  // west, north, east, south

bool opaque(const Pixels& p, int x, int y) { return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] != 0; }

// The way a mark points: of four arrowheads laid over the picture, one per
// direction, the one that covers most of its opaque pixels. A ring around a
// needle counts the same for all four.
Dir pointing(const Pixels& p) {
  const double cx = p.width / 2.0, cy = p.height / 2.0, r = std::min(cx, cy);
  Dir best{0, 0};
  int best_count = -1;
  for (const Dir d : kDirs) {
    // Tip at 0.9 r ahead, base 0.6 r behind, 0.8 r to either side.
    const double tip = 0.9 * r, back = 0.6 * r, half = 0.8 * r;
    int count = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (!opaque(p, x, y)) continue;
        const double along = (x + 0.5 - cx) * d.x + (y + 0.5 - cy) * d.y;
        const double across = std::abs((x + 0.5 - cx) * -d.y + (y + 0.5 - cy) * d.x);
        if (along > tip || along < -back) continue;
        count += across <= half * (tip - along) / (tip + back) ? 1 : 0;
      }
    }
    if (count > best_count) {
      best_count = count;
      best = d;
    }
  }
  return best;
}

// A direction turned clockwise on the screen by a multiple of 90 degrees.
Dir turned(Dir d, float degrees) {
  const int quarters = (static_cast<int>(std::lround(degrees / 90.0F)) % 4 + 4) % 4;
  for (int i = 0; i < quarters; ++i) d = {-d.y, d.x};
  return d;
}

Pixels picture(const char* file) {
  const auto bytes = vaultmire::shell::embedded_file(file);
  EXPECT_TRUE(bytes.has_value()) << file;
  auto png = vaultmire::platform::decode_png(*bytes);
  EXPECT_TRUE(png.has_value()) << file;
  vaultmire::platform::apply_mask(png->pixels, {255, 255, 255});
  return png->pixels;
}

class FacingMarks : public vmtest::HudTest {};

TEST_F(FacingMarks, UnturnedBothPointWest) {
  EXPECT_EQ(pointing(picture("indicator.png")), (Dir{-1, 0}));
  EXPECT_EQ(pointing(picture("mm_you.png")), (Dir{-1, 0}));
}

TEST_F(FacingMarks, EachWallTurnsBothMarksAtTheRoomBehindIt) {
  const Dir needle = pointing(picture("indicator.png"));
  const Dir you = pointing(picture("mm_you.png"));
  put_in_room(1, 101);
  for (int wall = 1; wall <= 4; ++wall) {
    member(1).view_wall = wall;
    const Dir behind = kDirs[static_cast<std::size_t>(wall - 1)];  // walls 1..4: west, north, east, south
    clear_record();
    vaultmire::hud::draw_view_hud(game, 1);
    const auto needles = draws_of(a.indicator_png);
    const auto marks = draws_of(a.mm_you_png);
    ASSERT_EQ(needles.size(), 1U);
    ASSERT_EQ(marks.size(), 1U);
    EXPECT_EQ(turned(needle, needles[0].rotation), behind) << "the top bar's needle, wall " << wall;
    EXPECT_EQ(turned(you, marks[0].rotation), behind) << "the minimap's mark, wall " << wall;
  }
}

}  // namespace
