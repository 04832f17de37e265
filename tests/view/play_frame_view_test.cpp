// The views inside a whole play frame on the shipped map and pictures: two
// players get one band each, drawn in turn before the lower bar.
#include <gtest/gtest.h>

#include <vector>

#include "shell/assets.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "support/headless_game.h"
#include "world/new_game.h"
#include "world/world_map.h"

using namespace vaultmire;
using platform::DrawCall;
using platform::Rect;

namespace vmtest {
namespace {

TEST(PlayFrameView, TwoPlayersGetTheirBandsInTurn) {
  HeadlessGame hg;
  Game& game = *hg.game;
  hg.platform.open_window(1024, 768, 32, 60);
  shell::load_game_assets(game);
  world::load_world_map(game);
  game.players = 2;
  hg.platform.seed_random(5);
  world::setup_new_game(game);
  game.game_in_progress = 1;
  game.game_state = 1;
  game.enemies = {};
  shell::run_frame(game);  // the first play frame also warms up every picture
  shell::run_frame(game);

  const auto& frame = hg.backend.last_frame();
  std::vector<Rect> floor_clips;
  std::size_t last_floor = 0, first_lowbar = frame.size();
  int single_bars = 0;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].kind != DrawCall::Kind::Image) continue;
    if (frame[i].image == game.assets.floor_png) {
      if (floor_clips.empty() || !(floor_clips.back() == frame[i].clip)) floor_clips.push_back(frame[i].clip);
      last_floor = i;
    }
    if (frame[i].image == game.assets.lowbar2_png && first_lowbar == frame.size()) first_lowbar = i;
    single_bars += frame[i].image == game.assets.lowbar_png ? 1 : 0;
  }
  EXPECT_EQ(floor_clips, (std::vector<Rect>{{0, 0, 1024, 284}, {0, 284, 1024, 284}}));
  ASSERT_LT(first_lowbar, frame.size()) << "two players get the short lower bar";
  EXPECT_LT(last_floor, first_lowbar) << "the lower bar comes after both views";
  EXPECT_EQ(single_bars, 0) << "and never the one-player bar";

  // Both start in the purple room: each band shows its own crosshair once on
  // the screen and the other player's through the camera, in its three ring
  // copies.
  auto count = [&](int image, int band_top, bool screen) {
    int n = 0;
    for (const auto& call : frame)
      n += call.image == image && call.clip.y == band_top && (call.origin_x == 0 && call.origin_y == 0) == screen;
    return n;
  };
  const int cross_1 = game.assets.crosshair_img[1], cross_2 = game.assets.crosshair_img[2];
  EXPECT_EQ(count(cross_1, 0, true), 1);
  EXPECT_EQ(count(cross_2, 0, false), 3);
  EXPECT_EQ(count(cross_2, 284, true), 1);
  EXPECT_EQ(count(cross_1, 284, false), 3);
}

}  // namespace
}  // namespace vmtest
