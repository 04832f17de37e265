// The shared platform rules, seen through the headless backend's records.
#include <gtest/gtest.h>

#include <fstream>

#include "support/headless_game.h"
#include "support/media.h"

using vaultmire::platform::Blend;
using vaultmire::platform::DrawCall;
using vaultmire::platform::Rect;
using vaultmire::platform::SoundEvent;

namespace {

// Calls the platform as the game does and checks what it hands on: draw calls with their final
// rectangles, sound events and the time on a virtual clock. Draw state set through p stays in
// force for later draws, so the order of calls within a test matters. Sounds and timers follow the
// backend's clock, which a test moves by hand or by presenting and waiting, so no real time has to
// pass.
class PlatformRules : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  vaultmire::platform::Platform& p = hg.platform;

  // Something must have been drawn already, since back() on an empty list is undefined. Call it
  // again after another draw to see the newer record.
  const DrawCall& last_draw() { return hg.backend.drawing.back(); }
  // An opaque picture of one frame; cell sizes of 0 make the frame the whole picture.
  int image(int w, int h) { return p.load_image_png(vmtest::solid_png(w, h, {10, 20, 30, 255}, false), 0, 0, 0, 1, 1); }
};

TEST_F(PlatformRules, MaskColourInForceAtLoadTimeKeysExactlyThatColour) {
  // The exact key, two colours one step away from it, and black, which becomes the key of the
  // second load.
  const std::vector<vmtest::Rgba> px = {{255, 0, 255, 255}, {254, 0, 255, 255}, {255, 1, 255, 255}, {0, 0, 0, 255}};
  const auto png = vmtest::make_png(4, 1, px, false);
  p.set_mask_color(255, 0, 255);
  const int magenta = p.load_image_png(png, 0, 0, 0, 1, 1);
  p.set_mask_color(0, 0, 0);  // changing the colour afterwards changes nothing already loaded
  const int black = p.load_image_png(png, 0, 0, 0, 1, 1);
  // Four bytes a pixel with alpha last, so pixel 2 has its alpha at index 11.
  const auto alpha = [&](int img, int i) { return p.image_pixels(img)->rgba[static_cast<std::size_t>(i) * 4 + 3]; };
  EXPECT_EQ(alpha(magenta, 0), 0);
  EXPECT_EQ(alpha(magenta, 1), 255);  // one step off the key is opaque
  EXPECT_EQ(alpha(magenta, 2), 255);
  EXPECT_EQ(alpha(magenta, 3), 255);
  EXPECT_EQ(alpha(black, 0), 255);
  EXPECT_EQ(alpha(black, 3), 0);
}

TEST_F(PlatformRules, PictureWithItsOwnAlphaKeepsIt) {
  const std::vector<vmtest::Rgba> px = {{255, 255, 255, 17}, {255, 255, 255, 200}};
  // Both pixels have exactly the mask colour, so keying would set their alpha to 0. That 17 and
  // 200 survive shows the mask is skipped for a picture with alpha.
  p.set_mask_color(255, 255, 255);
  const int img = p.load_image_png(vmtest::make_png(2, 1, px, true), 0, 0, 0, 1, 1);
  EXPECT_EQ(p.image_pixels(img)->rgba[3], 17);
  EXPECT_EQ(p.image_pixels(img)->rgba[7], 200);
}

TEST_F(PlatformRules, HandlesAndSizes) {
  const int img = image(31, 17);
  EXPECT_EQ(p.image_width(img), 31);
  EXPECT_EQ(p.image_height(img), 17);
  p.center_handle(img);  // unrounded: 15.5, 8.5
  p.draw_image(img, 100, 50, 0);
  EXPECT_EQ(last_draw().dest, (Rect{85, 42, 31, 17}));  // 84.5 and 41.5 round up
  // The pivot is measured from the rounded edge: 100 - 85 gives 15, not the handle's 15.5.
  // Otherwise rounding would shift the centre of rotation.
  EXPECT_FLOAT_EQ(last_draw().dest.x + last_draw().pivot_x, 100.0F);  // turning happens about the handle
  p.set_handle(img, 0, 0);
  p.draw_image(img, 100, 50, 0);
  EXPECT_EQ(last_draw().dest, (Rect{100, 50, 31, 17}));
  EXPECT_EQ(p.image_width(999), 0);
  p.draw_image(999, 0, 0, 0);  // no such picture: nothing drawn, no crash
  // Only the two draws of the real picture were recorded.
  EXPECT_EQ(hg.backend.drawing.size(), 2U);
}

TEST_F(PlatformRules, StripFramesCountFromZeroAcrossThenDown) {
  // 34 x 17 with 17 x 17 cells side by side; 132 x 48 with 132 x 24 cells stacked.
  const int across = p.load_image_png(vmtest::solid_png(34, 17, {1, 2, 3, 255}, false), 17, 17, 0, 2, 1);
  const int stacked = p.load_image_png(vmtest::solid_png(132, 48, {1, 2, 3, 255}, false), 132, 24, 0, 2, 1);
  EXPECT_EQ(p.image_width(across), 17);
  p.draw_image(across, 0, 0, 1);
  // Two 17-pixel cells fit across 34 pixels, so frame 1 is the next one along.
  EXPECT_EQ(last_draw().source, (Rect{17, 0, 17, 17}));
  p.draw_image(stacked, 0, 0, 1);
  // Only one cell fits across 132 pixels, so frame 1 moves down a row to y = 24.
  EXPECT_EQ(last_draw().source, (Rect{0, 24, 132, 24}));
  const auto before = hg.backend.drawing.size();
  p.draw_image(stacked, 0, 0, 2);  // past the last frame
  p.draw_image(stacked, 0, 0, -1);
  EXPECT_EQ(hg.backend.drawing.size(), before);
}

TEST_F(PlatformRules, DrawStatePersistsAndReachesTheBackend) {
  const int img = image(10, 10);
  p.set_color(1, 2, 3);
  p.set_alpha(0.25F);
  p.set_blend(Blend::Light);
  p.set_rotation(30);
  p.set_origin(100, 200);
  p.set_viewport(5, 6, 7, 8);
  p.draw_image(img, 1, 2, 0);
  // The second draw, with no setter in between, is the one examined: it shows that drawing does
  // not reset the state.
  p.draw_image(img, 1, 2, 0);
  const DrawCall& c = last_draw();
  EXPECT_EQ(c.color, (vaultmire::platform::Rgb{1, 2, 3}));
  EXPECT_FLOAT_EQ(c.alpha, 0.25F);
  EXPECT_EQ(c.blend, Blend::Light);
  EXPECT_FLOAT_EQ(c.rotation, 30);
  // The viewport is not moved by the origin, though the picture is.
  EXPECT_EQ(c.clip, (Rect{5, 6, 7, 8}));
  EXPECT_EQ(c.dest, (Rect{101, 202, 10, 10}));  // the origin moves the picture
  p.set_blend(9);  // not a blend mode: ignored
  p.draw_image(img, 0, 0, 0);
  EXPECT_EQ(last_draw().blend, Blend::Light);
}

TEST_F(PlatformRules, NegativeScaleMirrorsAboutTheHandle) {
  const int img = image(20, 10);
  p.set_handle(img, 5, 0);
  p.set_scale(-2, 1);
  p.draw_image(img, 100, 0, 0);
  // Handle 5 px from the left edge; mirrored and doubled, the picture spans
  // 100 - 15 * 2 .. 100 + 5 * 2.
  EXPECT_EQ(last_draw().dest, (Rect{70, 0, 40, 10}));
  // The width stays positive at 40 and the mirroring travels in the flag, so a backend never meets
  // a negative size.
  EXPECT_TRUE(last_draw().flip_x);
  EXPECT_FALSE(last_draw().flip_y);
  // The handle is at x = 100 and the left edge at 70, which leaves 30: the 15 pixels beyond the
  // handle, doubled.
  EXPECT_FLOAT_EQ(last_draw().pivot_x, 30);
}

TEST_F(PlatformRules, TextIsMonospacedAndDrawnAtItsPoint) {
  EXPECT_EQ(p.text_width("Version 1.02"), 12 * vaultmire::platform::kGlyphWidth);
  EXPECT_LT(vaultmire::platform::kGlyphHeight, 20);  // rows are 20 px apart
  p.set_origin(10, 20);
  p.draw_text("\xBD", 1, 2);  // Latin-1
  EXPECT_EQ(last_draw().kind, DrawCall::Kind::Text);
  // The text goes through as its single byte; converted to UTF-8 it would be two.
  EXPECT_EQ(last_draw().text, "\xBD");
  EXPECT_EQ(last_draw().dest.x, 11);
  EXPECT_EQ(last_draw().dest.y, 22);
}

TEST_F(PlatformRules, SoundChannelsAreValidIdleOrPlayingAndFinish) {
  const auto wav = vmtest::make_wav(0.5);
  const int once = p.load_sound_wav(wav, false);
  const int loop = p.load_sound_wav(wav, true);
  const int idle = p.new_channel();
  EXPECT_GT(idle, 0);
  EXPECT_FALSE(p.channel_playing(idle));
  p.stop_channel(idle);  // valid on an idle channel
  p.pause_channel(idle);
  p.resume_channel(idle);
  const int a = p.play_sound(once);
  const int b = p.play_sound(once);
  const int c = p.play_sound(loop);
  EXPECT_NE(a, b);  // each play gets a fresh channel
  EXPECT_TRUE(p.channel_playing(a));
  p.pause_channel(b);
  // The sounds last 500 ms, so 600 is past the end of one that runs freely.
  hg.backend.clock_ms += 600;
  EXPECT_FALSE(p.channel_playing(a));  // finished
  EXPECT_TRUE(p.channel_playing(b));   // paused counts as playing
  EXPECT_TRUE(p.channel_playing(c));   // a loop goes on
  p.resume_channel(b);
  EXPECT_TRUE(p.channel_playing(b));
  // b was paused before the clock moved and still had its full 500 ms left, so it needs this
  // second step to finish.
  hg.backend.clock_ms += 600;
  EXPECT_FALSE(p.channel_playing(b));
  p.stop_channel(c);
  EXPECT_FALSE(p.channel_playing(c));
  EXPECT_EQ(hg.backend.sounds.back(), (SoundEvent{SoundEvent::Op::Stop, 0, c}));
  // There is no sound 0, and the answer is 0 too, which is never a channel since real ones are
  // above it.
  EXPECT_EQ(p.play_sound(0), 0);
}

TEST_F(PlatformRules, RandomIsInclusiveAndRepeatsForASeed) {
  p.seed_random(1234);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) first.push_back(p.rand(0, 3));
  p.seed_random(1234);
  std::vector<int> second;
  for (int i = 0; i < 200; ++i) second.push_back(p.rand(0, 3));
  EXPECT_EQ(first, second);
  // Both ends of the range have to turn up. With 200 draws from four values a miss is very
  // unlikely, and the fixed seed makes the outcome the same on every run.
  EXPECT_NE(std::find(first.begin(), first.end(), 0), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), 3), first.end());
  for (int v : first) EXPECT_TRUE(v >= 0 && v <= 3);
  EXPECT_EQ(p.rand(7, 7), 7);
  EXPECT_EQ(p.rand(5, 5), 5);
  // The sequence itself is part of the game: a seed gives the same game on
  // every machine. These values pin the generator down.
  p.seed_random(42);
  // A braced list is evaluated from left to right, so the order of the draws is fixed; as function
  // arguments they could run in any order.
  const int pinned[4] = {p.rand(1, 1000000), p.rand(1, 1000000), p.rand(1, 1000000), p.rand(-5, 5)};
  p.seed_random(42);
  EXPECT_EQ(p.rand(1, 1000000), pinned[0]);
  EXPECT_EQ((std::vector<int>{pinned[0], pinned[1], pinned[2], pinned[3]}),
            (std::vector<int>{660616, 126881, 111702, 3}));
}

TEST_F(PlatformRules, VirtualClockAdvancesWithPacedPresents) {
  ASSERT_TRUE(p.open_window(1024, 768, 32, 60));
  const int start = p.millisecs();
  for (int i = 0; i < 60; ++i) p.present();
  // 60 presents at 60 a second make 1000 ms. One frame is 16.67 ms, not a whole number, hence the
  // small tolerance.
  EXPECT_NEAR(p.millisecs() - start, 1000, 2);
  const int timer = p.create_timer(60);
  const int before = p.millisecs();
  for (int i = 0; i < 6; ++i) p.wait_timer(timer);
  // Six waits on a timer of 60 a second come to 6 / 60 s, or 100 ms.
  EXPECT_NEAR(p.millisecs() - before, 100, 2);
}

}  // namespace
