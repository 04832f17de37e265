// What a view shows of enemies, dying enemies and blasts: the pictures, their
// places in the three ring copies, mirroring, animation frames and scales.
#include <gtest/gtest.h>

#include <vector>

#include "hostiles/enemy_draw.h"
#include "hostiles/records.h"
#include "hostiles_fixture.h"
#include "view/passes.h"

using namespace vaultmire;
using hostiles::kBoss;
using hostiles::kBull;
using platform::Blend;
using platform::DrawCall;

namespace {

class EnemyDraw : public vmtest::HostilesTest {
 protected:
  EnemyDraw() {
    put(1, vmtest::kRoomX, vmtest::kRoomY);
    game.crew.current_crew = 1;
    probe = picture();
  }

  // Checks that the last draws are one picture in its three ring copies, and
  // that a picture drawn afterwards comes out at scale 1 with MASK blending.
  void expect_copies(int image, float x, float y, float sx, float sy, Blend blend = Blend::Mask) {
    game.platform.draw_image(probe, 0, 0, 0);
    const std::vector<DrawCall> drawn = images_drawn();
    ASSERT_EQ(drawn.size(), 4U);
    for (int k = 0; k < 3; ++k) {
      const DrawCall& d = drawn[static_cast<std::size_t>(k)];
      SCOPED_TRACE(k);
      EXPECT_EQ(d.image, image);
      EXPECT_FLOAT_EQ(d.x, x + static_cast<float>((k - 1) * 3960));
      EXPECT_FLOAT_EQ(d.y, y);
      EXPECT_FLOAT_EQ(d.scale_x, sx);
      EXPECT_FLOAT_EQ(d.scale_y, sy);
      EXPECT_EQ(d.blend, blend);
    }
    EXPECT_FLOAT_EQ(drawn[3].scale_x, 1);
    EXPECT_FLOAT_EQ(drawn[3].scale_y, 1);
    EXPECT_EQ(drawn[3].blend, Blend::Mask);
    hg.backend.drawing.clear();
  }

  int probe = 0;
};

TEST_F(EnemyDraw, WalkingAndLungingPicturesOfEachKind) {
  const auto& a = game.assets;
  struct Case {
    const char* what;
    int row, direction, anim_frame, lunge_frames;  // lunge_frames < 0: walking
    int image;
    float x, y, sx, sy;
  };
  const Case cases[] = {
      {"alien, walk frame 4 shows 2", 1, 1, 4, -1, a.enemy_img[2], 1000, 110, 1, 1},
      {"alien walking back, mirrored", 1, 2, 3, -1, a.enemy_img[3], 1129, 110, -1, 1},
      {"boss walking back, mirrored", kBoss, 2, 1, -1, a.boss_img[1], 1267, 40, -1, 1},
      {"bull, never mirrored", kBull, 2, 3, -1, a.bull_img[1], 1000, 0, 1, 1},
      // s = 0.875: dx 71, dy 69.
      {"alien half way through the lunge", 1, 2, 1, 40, a.enemy_img[4], 929, 41, 1.75F, 1.75F},
      // Flipped: offset Int(142 * 1.75) = 248.
      {"alien flipped", 1, 1, 2, 40, a.enemy_img[4], 1177, 41, -1.75F, 1.75F},
      // A walk frame of 3 is shown as attack frame 2: offset Int(250 * 0.75).
      {"boss as the lunge starts", kBoss, 1, 3, 0, a.boss_img[4], 1251, 70, -0.75F, 0.75F},
      // dx 125, dy 75 from the boss's attack picture.
      {"bull half way", kBull, 1, 1, 40, a.bull_img[2], 907, -45, 1.75F, 1.75F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& e = place_enemy(c.row, vmtest::kRoomX, vmtest::kRoomY, 500, 1000);
    e.direction = c.direction;
    e.anim_frame = c.anim_frame;
    e.attack_timer = c.lunge_frames < 0 ? 499 : 500 + c.lunge_frames;
    hostiles::draw_enemy(game, c.row, view::kMainPass);
    expect_copies(c.image, c.x, c.y, c.sx, c.sy);
  }
}

TEST_F(EnemyDraw, ARowOutsideTheTableIsAFault) {
  if (!kCheckedTables) GTEST_SKIP() << "unchecked in a release build";
  EXPECT_DEATH(hostiles::draw_enemy(game, 36, view::kMainPass), "table index 36 outside rows 1\\.\\.35");
}

// The dying animation shows pictures 1..4 over frames 5..19, at twice the
// frozen scale, with the feet on one line, and only in its own room.
TEST_F(EnemyDraw, DeathRecordsAnimateOverFifteenFramesAtTheirFrozenSize) {
  const auto& a = game.assets;
  struct Case {
    const char* what;
    int kind, pass;
    float scale;
    int offset_x, offset_y;
    Table<int, 4> image;
    Table<float, 4> y;  // per picture 1..4
    float x;
  };
  const Case cases[] = {
      // 110 - 69 + Int((277 - h) * 1.75) for h 258, 277, 197, 277.
      {"alien killed half way", 1, view::kMainPass, 0.875F, 71, 69, a.enemyd_img, {74, 41, 181, 41}, 929},
      // Killed as its lunge began: k 0.75, no offsets.
      {"alien killed early", 1, view::kMainPass, 0.375F, 0, 0, a.enemyd_img, {124, 110, 170, 110}, 1000},
      // 70 - 69 + Int((300 - h) * 1.75) for h 286, 263, 206, 142.
      {"boss", 2, view::kTorchPass, 0.875F, 71, 69, a.bossd_img, {25, 65, 165, 277}, 929},
      {"bull, main pass", 3, view::kMainPass, 0.875F, 71, 69, a.bulld_img, {51, 1, 1, 1}, 1000 - 71 * 1.3F},
      {"bull, torch pass", 3, view::kTorchPass, 0.875F, 71, 69, a.bulld_img, {51, 1, 1, 1}, 929},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.records = {};
    hostiles::Death d;
    d.x = 1000;
    d.frame = 4;
    d.room_x = vmtest::kRoomX;
    d.room_y = vmtest::kRoomY;
    d.scale = c.scale;
    d.offset_x = c.offset_x;
    d.offset_y = c.offset_y;
    d.kind = c.kind;
    hostiles::add_death(game, d);
    d.room_x = vmtest::kOtherX;  // another room's record is not drawn here
    hostiles::add_death(game, d);
    int frames_drawn = 0;
    for (int frame = 5; frame <= 21; ++frame) {
      SCOPED_TRACE(frame);
      hostiles::update_records(game);
      hostiles::draw_deaths(game, c.pass);
      if (images_drawn().empty()) continue;
      ++frames_drawn;
      const int n = frame / 4;
      expect_copies(c.image[n], c.x, c.y[n], 2 * c.scale,
                    2 * c.scale);
    }
    EXPECT_EQ(frames_drawn, 15);
  }
}

// Each blast grows from 0.625 at life 7 to 1.5 at life 0, on its own.
TEST_F(EnemyDraw, BlastsGrowWithTheirAgeAndEndAfterEightFrames) {
  hostiles::add_effect(game, {1500, 200, 8, vmtest::kRoomX, vmtest::kRoomY});
  hostiles::add_effect(game, {2500, 100, 8, vmtest::kOtherX, vmtest::kOtherY});
  for (int life = 7; life >= 0; --life) {
    SCOPED_TRACE(life);
    if (life == 4) hostiles::add_effect(game, {700, 60, 8, vmtest::kRoomX, vmtest::kRoomY});
    hostiles::update_records(game);
    hostiles::draw_effects(game);
    const float s = static_cast<float>(6 - life) / 8 + 0.75F;
    if (life > 4) {
      expect_copies(game.assets.blast_png, 1500, 200, s, s, Blend::Alpha);
      continue;
    }
    // A second shot three frames later: its blast grows on its own.
    const std::vector<DrawCall> drawn = images_drawn();
    ASSERT_EQ(drawn.size(), 6U);
    EXPECT_FLOAT_EQ(drawn[0].scale_x, s);
    EXPECT_FLOAT_EQ(drawn[4].x, 700);
    EXPECT_FLOAT_EQ(drawn[4].scale_x, static_cast<float>(6 - (life + 3)) / 8 + 0.75F);
    EXPECT_EQ(drawn[3].blend, Blend::Alpha);
    hg.backend.drawing.clear();
  }
  hostiles::update_records(game);
  hostiles::draw_effects(game);
  ASSERT_EQ(images_drawn().size(), 3U);  // only the later blast is left
  EXPECT_FLOAT_EQ(images_drawn()[0].x, 700 - 3960);
}

}  // namespace
