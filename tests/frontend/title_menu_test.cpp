// The title menu driven through whole frames: hover and clicks on the four
// items, the players toggle, Escape, the first-frame read of keys.dat, and
// what a frame draws.
#include <gtest/gtest.h>

#include "frontend/key_bindings.h"
#include "frontend/screens.h"
#include "platform/random.h"

using vaultmire::Game;
using vaultmire::platform::Blend;
using vaultmire::platform::DrawCall;
using vaultmire::platform::ProgramEnded;

namespace {

// Drives the menu by placing the mouse, buttons and keys in the headless backend, running whole
// frames and reading back the draw calls and game fields. The constructor polls once with nothing
// held, so the first press of a test counts as new, and it runs no frame, so a test can still
// write keys.dat before the first one. Clicks act inside the frame that sees them: the next screen
// may already be drawn in it, or ProgramEnded may leave it.
class TitleMenu : public vmtest::Screens {
 protected:
  TitleMenu() { arm(); }
};

TEST_F(TitleMenu, HoverHighlightsTheItemUnderTheMouseEdgesIncluded) {
  struct Case {
    int x, y;
    int highlight_y;  // 0: none
  };
  // The items lie 78 apart, at y 266, 344, 422 and 500. Each takes the mouse from 25 above its
  // middle to 24 below, so the first covers 241 to 290 and the second starts at 319, which leaves
  // y 300 in the gap. In x the hits run from 255 to 768.
  const Case cases[] = {
      {255, 241, 266}, {254, 241, 0}, {255, 240, 0}, {768, 290, 266}, {769, 290, 0},
      {600, 300, 0},   // between two items
      {600, 344, 344}, {600, 422, 422}, {600, 500, 500}, {768, 524, 500}, {768, 525, 0},
  };
  for (const Case& c : cases) {
    move_to(c.x, c.y);
    frame();
    const auto splish = draws_of(game.assets.splish_png);
    if (c.highlight_y == 0) {
      EXPECT_TRUE(splish.empty()) << c.x << "," << c.y;
    } else {
      ASSERT_EQ(splish.size(), 1U) << c.x << "," << c.y;
      EXPECT_EQ(splish[0].x, 512);
      EXPECT_EQ(splish[0].y, c.highlight_y);
      EXPECT_EQ(splish[0].blend, Blend::Alpha);
    }
  }
  EXPECT_EQ(game.game_state, 0);  // hovering alone never acts
}

TEST_F(TitleMenu, NewGameStartsTheSetupInTheSameFrame) {
  // Stands in for the real setup and draws its text only if the state, the game in progress and
  // the warm-up were all set before it was called. The text in the frame thus proves both the
  // order and that no second frame was needed.
  game.blocks.new_game_setup = [](Game& g) {
    if (g.game_state == 100 && g.game_in_progress == 1 && g.warm_up_armed == 1) g.platform.draw_text("setup", 0, 0);
  };
  // Cleared so that the 1 seen by the setup must come from the click.
  game.warm_up_armed = 0;
  click(255, 241);
  EXPECT_TRUE(drew_text("setup"));
  EXPECT_EQ(game.game_state, 100);
}

TEST_F(TitleMenu, PlayersToggleOncePerClickAndShowsTheirPicture) {
  const auto players_frame = [&] {
    const auto d = draws_of(game.assets.players_png);
    // Anything but exactly one players picture gives -1, which matches no expected frame. Frame 0
    // is one player and frame 1 is two.
    return d.size() == 1 ? d[0].frame : -1;
  };
  frame();
  EXPECT_EQ(players_frame(), 0);
  move_to(400, 330);
  hg.backend.buttons_held[1] = true;
  // Three toggles from one player would also end at 2, but a toggle on each frame is not what the
  // single click below starts from.
  for (int i = 0; i < 3; ++i) frame();  // a held button clicks once
  EXPECT_EQ(game.players, 2);
  EXPECT_EQ(players_frame(), 1);
  EXPECT_EQ(draws_of(game.assets.players_png)[0].y, 344);
  hg.backend.buttons_held[1] = false;
  // Sees the button up; without this frame the click below would continue the held press and
  // toggle nothing.
  frame();
  click(400, 330);
  EXPECT_EQ(game.players, 1);
  EXPECT_EQ(players_frame(), 0);
}

TEST_F(TitleMenu, EscapeEndsTheProgramBeforeAnythingIsDrawn) {
  frame();
  hg.backend.keys_held = {27};
  EXPECT_THROW(frame(), ProgramEnded);
  // The exception left the frame before its first draw call, so the list being filled is still
  // empty.
  EXPECT_TRUE(hg.backend.drawing.empty());
}

TEST_F(TitleMenu, ExitGameEndsTheProgram) {
  frame();
  // The exception comes out of the frame inside click(), so the button is never let go there.
  EXPECT_THROW(click(500, 476), ProgramEnded);
}

TEST_F(TitleMenu, OptionsOpensInTheSameFrameWithNoKeyRowSelected) {
  // (300, 420) is on the Options item and on player 1's "Use ladder" row.
  click(300, 420);
  // The button is still down when the options screen runs in this frame. The row under the mouse,
  // at 296 + 6 * 20 = 416, may light up, but the same press must not start a capture on it.
  EXPECT_EQ(game.game_state, 5);
  EXPECT_TRUE(drew_text("-PLAYER 1 KEYS-"));
  EXPECT_EQ(game.front.options.capture_action, 0);
  EXPECT_TRUE(drew_text("Use ladder....ENTER"));
  auto keyback = draws_of(game.assets.keyback_png);
  ASSERT_EQ(keyback.size(), 2U);  // the row's highlight and the Defaults plate
  EXPECT_EQ(keyback[0].y, 416);  // hovered, not captured
  EXPECT_EQ(keyback[0].color, (vaultmire::platform::Rgb{0, 0, 200}));
}

TEST_F(TitleMenu, KeysFileIsReadOnTheFirstFrameOnly) {
  auto custom = vaultmire::frontend::kDefaultKeyBindings;
  custom[1][5] = 32;
  custom[2][8] = 226;
  write_keys(vmtest::keys_file(custom));
  frame();
  EXPECT_EQ(game.front.key_bindings, custom);
  // Differs from what was loaded, so a second read on a later frame would show in the bindings.
  write_keys(vmtest::keys_file(vaultmire::frontend::kDefaultKeyBindings));
  frame();
  frame();
  EXPECT_EQ(game.front.key_bindings, custom);
}

TEST_F(TitleMenu, AFrameDrawsSpecksMenuLogoAndVersion) {
  game.ambient.hum_playing = 3;
  hg.platform.seed_random(1234);
  // A second generator with the same seed repeats the numbers the frame draws. One extra number
  // taken before or between the specks would shift all that follow, hence the ASSERTs that stop at
  // the first difference.
  vaultmire::platform::Random shadow;
  shadow.seed(1234);
  move_to(600, 266);
  frame();
  EXPECT_EQ(game.ambient.hum_playing, 0);
  const auto& drawn = hg.backend.last_frame();
  const int piste = game.assets.piste_png;

  // The specks come first, their numbers drawn as alpha, rotation, y, x.
  ASSERT_GE(drawn.size(), 1000U);
  for (std::size_t i = 0; i < 1000; ++i) {
    const DrawCall& c = drawn[i];
    ASSERT_EQ(c.image, piste);
    ASSERT_EQ(c.blend, Blend::Alpha);
    const int alpha = shadow.range(1, 100);
    const int rotation = shadow.range(1, 360);
    const int y = shadow.range(0, 768);
    const int x = shadow.range(0, 1024);
    ASSERT_FLOAT_EQ(c.alpha, static_cast<float>(alpha) / 100.0F) << i;
    ASSERT_EQ(c.rotation, static_cast<float>(rotation)) << i;
    ASSERT_EQ(c.x, static_cast<float>(x)) << i;
    ASSERT_EQ(c.y, static_cast<float>(y)) << i;
  }

  // Then the menu, the logo, the highlight and the version, each in its state.
  std::vector<DrawCall> rest(drawn.begin() + 1000, drawn.end());
  const auto& a = game.assets;
  // The closing 0 is the version line: a text call carries no image.
  const std::vector<int> order{a.minimeny_png, a.newgame_png, a.players_png, a.options_png, a.exitgame_png,
                               a.titleback_png, a.title_png, a.splish_png, 0};
  ASSERT_EQ(rest.size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(rest[i].image, order[i]) << i;
  // The specks leave alpha blending, a faded alpha and a rotation behind; the menu pictures must
  // not inherit them.
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(rest[i].blend, Blend::Mask);
    EXPECT_EQ(rest[i].alpha, 1.0F);
    EXPECT_EQ(rest[i].rotation, 0.0F);
  }
  EXPECT_EQ(rest[0].dest.x, 256);  // top-left corner at (256, 192)
  EXPECT_EQ(rest[0].dest.y, 192);
  const DrawCall& band = rest[5];
  EXPECT_EQ(band.blend, Blend::Alpha);
  EXPECT_FLOAT_EQ(band.alpha, 0.33F);
  EXPECT_EQ(band.scale_x, 10.0F);
  EXPECT_EQ(band.scale_y, 10.0F);
  EXPECT_EQ(band.x, 512);
  EXPECT_EQ(band.y, 80);
  const DrawCall& logo = rest[6];
  // The band before it was drawn ten times as large at alpha 0.33, so this checks that scale,
  // alpha and blend were put back.
  EXPECT_EQ(logo.blend, Blend::Mask);
  EXPECT_EQ(logo.scale_x, 1.0F);
  EXPECT_EQ(logo.alpha, 1.0F);
  EXPECT_EQ(rest[7].y, 266);
  const DrawCall& version = rest[8];
  EXPECT_EQ(version.text, "Version 1.02");
  EXPECT_EQ(version.blend, Blend::Mask);
  EXPECT_EQ(version.dest.x, 0);
  EXPECT_EQ(version.dest.y, 754);
}

}  // namespace
