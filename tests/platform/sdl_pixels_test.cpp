// The real renderer's pixels: SdlBackend offscreen (no X), software renderer
// and, where it starts, OpenGL. Each blend, the key colour, own alpha, mirror,
// rotation and clipping on a known source over a known screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "shell/frame_loop.h"
#include "support/frame_replay.h"
#include "support/headless_game.h"
#include "support/heavy_scene.h"
#include "support/media.h"

using vaultmire::platform::Blend;
using vaultmire::platform::Driver;

namespace vaultmire::platform {
// The renderer prints as the name its tests carry.
static void PrintTo(Driver d, std::ostream* os) { *os << (d == Driver::OpenGL ? "OpenGL" : "Software"); }
}  // namespace vaultmire::platform

namespace {

// One pixel's colour with the alpha dropped, since the checks here compare only what shows on the
// screen.
struct Px {
  int r, g, b;
};

// Each test runs on its own backend, platform and 64 x 64 window, so blend, scale, rotation or
// viewport left set by one test never reaches the next. A test draws through platform and reads
// the result back through backend.
class SdlPixels : public ::testing::TestWithParam<Driver> {
 protected:
  // SDL takes its drivers from the environment when it starts, so both are set before the first
  // window opens; the last argument 1 replaces a value already there.
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // The driver is chosen before the window opens, as the window is made for it. Where that fails
  // the test is skipped, not failed. The grey of 100 in all channels is the known screen that the
  // expected colours below are worked out from.
  void SetUp() override {
    backend = std::make_unique<vaultmire::platform::SdlBackend>();
    platform = std::make_unique<vaultmire::platform::Platform>(*backend, dir.path());
    platform->select_driver(GetParam());
    if (!platform->open_window(64, 64, 0, 0)) GTEST_SKIP() << "renderer not available offscreen";
    platform->set_clear_color(100, 100, 100);
    platform->clear_screen();
  }
  // Pixels lie row by row from the top, four bytes each: in a frame 64 wide, (1, 1) starts at byte
  // (64 + 1) * 4 = 260. Nothing checks the range, so x and y must lie inside the frame.
  static Px at_in(const vaultmire::platform::Pixels& frame, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * frame.width + x) * 4;
    return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
  }
  // Reads the whole frame back for a single pixel; loops over many pixels read the frame once and
  // use at_in instead.
  Px at(int x, int y) { return at_in(backend->read_frame(), x, y); }
  // Loads a new one-colour picture on each call and returns its handle for draw_image.
  int picture(vmtest::Rgba colour, bool alpha, int w = 4, int h = 4) {
    const int img = platform->load_image_png(vmtest::solid_png(w, h, colour, alpha), 0, 0, 0, 1, 1);
    return img;
  }
  // Allows two levels either way per channel, because drivers round blends differently: 87.5 may
  // come out as 87 or 88. A miss is reported without ending the test, so later cases still run.
  void expect_px(Px got, Px want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 2) << what;
    EXPECT_NEAR(got.g, want.g, 2) << what;
    EXPECT_NEAR(got.b, want.b, 2) << what;
  }

  // Order matters: platform is built on backend and the directory, and members are destroyed last
  // to first, so platform goes before both.
  vmtest::TempDir dir;
  std::unique_ptr<vaultmire::platform::SdlBackend> backend;
  std::unique_ptr<vaultmire::platform::Platform> platform;
};

TEST_P(SdlPixels, EachBlendOnAKnownScreen) {
  struct Case {
    const char* what;
    Blend blend;
    float alpha;
    vmtest::Rgba source;
    Px expected;
  };
  // Worked over the grey of 100. Alpha at 0.5: 200 * 0.5 + 100 * 0.5 = 150. Texel alpha 64 is 64 /
  // 255 = 0.25, so 200 * 0.25 + 100 * 0.75 = 125. Light at 0.5: 100 + 200 * 0.5 = 200. Shade: 100
  // * 200 / 255 = 78. The two mask rows sit on either side of the cut, 128 and 127, and the 0.3
  // shows that global alpha plays no part there.
  const Case cases[] = {
      {"mask, alpha at one half is opaque", Blend::Mask, 0.3F, {200, 50, 0, 128}, {200, 50, 0}},
      {"mask, alpha below one half is clear", Blend::Mask, 1, {200, 50, 0, 127}, {100, 100, 100}},
      {"solid ignores alpha", Blend::Solid, 0.3F, {200, 50, 0, 0}, {200, 50, 0}},
      {"alpha mixes by the global alpha", Blend::Alpha, 0.5F, {200, 50, 0, 255}, {150, 75, 50}},
      {"alpha mixes by texel alpha too", Blend::Alpha, 1, {200, 50, 0, 64}, {125, 88, 75}},
      {"light adds source x alpha", Blend::Light, 0.5F, {200, 50, 0, 255}, {200, 125, 100}},
      {"shade multiplies the screen", Blend::Shade, 1, {200, 50, 0, 255}, {78, 20, 0}},
      {"shade of a clear texel changes nothing", Blend::Shade, 1, {0, 0, 0, 0}, {100, 100, 100}},
  };
  int x = 0;
  for (const Case& c : cases) {
    platform->set_blend(c.blend);
    platform->set_alpha(c.alpha);
    platform->draw_image(picture(c.source, true), static_cast<float>(x), 0, 0);
    expect_px(at(x + 1, 1), c.expected, c.what);
    // Pictures are 4 wide, so steps of 6 leave a gap and each case blends with untouched grey. The
    // eighth starts at x 42 and still fits in the 64 columns.
    x += 6;
  }
}

TEST_P(SdlPixels, TintMultipliesTheColour) {
  // Each channel is scaled by tint / 255: 200 * 128 / 255 = 100, 50 * 255 / 255 = 50, and 90 * 0 =
  // 0.
  platform->set_color(128, 255, 0);
  platform->draw_image(picture({200, 50, 90, 255}, false), 0, 0, 0);
  expect_px(at(1, 1), {100, 50, 0}, "tinted");
}

TEST_P(SdlPixels, KeyColourIsClearAndOneStepOffIsOpaque) {
  // Set before the load, so the picture is loaded with this key colour in force.
  platform->set_mask_color(255, 0, 255);
  const std::vector<vmtest::Rgba> px = {{255, 0, 255, 255}, {254, 0, 255, 255}};
  platform->draw_image(platform->load_image_png(vmtest::make_png(2, 1, px, false), 0, 0, 0, 1, 1), 10, 10, 0);
  expect_px(at(10, 10), {100, 100, 100}, "key");
  expect_px(at(11, 10), {254, 0, 255}, "one step off");
}

TEST_P(SdlPixels, NegativeScaleMirrors) {
  // Two different texels, red then green, so a picture merely shifted left can be told from a
  // mirrored one: mirrored about x 10, red lands on column 9 and green on column 8.
  const std::vector<vmtest::Rgba> px = {{255, 0, 0, 255}, {0, 255, 0, 255}};
  const int img = platform->load_image_png(vmtest::make_png(2, 1, px, false), 0, 0, 0, 1, 1);
  platform->set_scale(-1, 1);
  platform->draw_image(img, 10, 5, 0);  // handle (0, 0): the picture now lies left of x 10
  expect_px(at(8, 5), {0, 255, 0}, "mirrored left");
  expect_px(at(9, 5), {255, 0, 0}, "mirrored right");
  expect_px(at(10, 5), {100, 100, 100}, "beyond");
}

TEST_P(SdlPixels, RotationTurnsClockwiseAboutTheHandle) {
  const int bar = picture({255, 255, 0, 255}, false, 8, 2);
  // Puts the pivot on the bar's top left corner. The bar lay over x 30..37, y 30..31; a quarter
  // turn clockwise about (30, 30) takes it to x 28..29, y 30..37.
  platform->set_handle(bar, 0, 0);
  platform->set_rotation(90);
  platform->draw_image(bar, 30, 30, 0);
  expect_px(at(28, 34), {255, 255, 0}, "on the turned bar");
  expect_px(at(34, 30), {100, 100, 100}, "where the bar lay");
  expect_px(at(28, 26), {100, 100, 100}, "not turned the other way");
}

// A small picture turned or mirrored covers its own turned square and
// nothing beyond it, each pixel it covers in the picture's colour.
TEST_P(SdlPixels, SmallTurnedPicturesCoverOnlyTheirSquare) {
  const int speck = picture({255, 0, 0, 255}, false, 4, 4);
  platform->center_handle(speck);
  struct Turn {
    float rotation, scale_x, scale_y;
  };
  for (const Turn turn : {Turn{30, 1, 1}, Turn{45, 1, 1}, Turn{90, -1, 1}, Turn{200, 1, -1}, Turn{0, -1, -1}}) {
    platform->clear_screen();
    platform->set_blend(Blend::Alpha);
    platform->set_scale(turn.scale_x, turn.scale_y);
    platform->set_rotation(turn.rotation);
    platform->draw_image(speck, 32, 32, 0);
    // Scale and rotation stay set until changed, so they are put back before the next round.
    platform->set_scale(1, 1);
    platform->set_rotation(0);
    const auto frame = backend->read_frame();
    int covered = 0, beyond = 0, off_colour = 0;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const Px px = at_in(frame, x, y);
        // Untouched background is skipped by exact match; a pixel changed by even one level counts
        // as covered and then has to be pure red, which rules out blended edges.
        if (px.r == 100 && px.g == 100 && px.b == 100) continue;
        ++covered;
        // Measures from the pixel's centre, hence the 0.5. The 4 x 4 square's corners lie 2 *
        // sqrt(2) = 2.83 from its middle and no turn moves them further out; the 0.01 absorbs
        // rounding.
        beyond += std::hypot(x + 0.5 - 32, y + 0.5 - 32) > 2.0 * std::sqrt(2.0) + 0.01 ? 1 : 0;
        off_colour += px.r == 255 && px.g == 0 && px.b == 0 ? 0 : 1;
      }
    }
    // The square's area is 16 at any angle, but how many pixel centres fall inside a turned one
    // varies, so 12 to 20 pass.
    EXPECT_NEAR(covered, 16, 4) << "rotation " << turn.rotation;
    EXPECT_EQ(beyond, 0) << "rotation " << turn.rotation;
    EXPECT_EQ(off_colour, 0) << "rotation " << turn.rotation;
  }
}

// Turned pictures drawn before an opaque one: what it covers wholly is
// hidden, and a picture it covers in part still shows the rest.
TEST_P(SdlPixels, AnOpaquePictureHidesOnlyWhatItCovers) {
  const int speck = picture({255, 0, 0, 255}, false, 4, 4);
  platform->center_handle(speck);
  const int panel = picture({0, 0, 255, 255}, false, 32, 32);
  platform->set_blend(Blend::Alpha);
  platform->set_rotation(45);
  platform->draw_image(speck, 20, 20, 0);  // under the panel (10..41)
  // Turned by 45 degrees, the speck reaches 2.83 either side of x 42, about 39.2 to 44.8. The
  // panel ends after column 41, so column 41 must turn blue while column 43 stays red.
  platform->draw_image(speck, 42, 26, 0);  // across its right edge
  platform->set_rotation(0);
  platform->set_blend(Blend::Mask);
  platform->draw_image(panel, 10, 10, 0);
  expect_px(at(20, 20), {0, 0, 255}, "the speck under the panel");
  expect_px(at(41, 26), {0, 0, 255}, "the covered half");
  expect_px(at(43, 26), {255, 0, 0}, "the half beyond the panel");
}

// A clear waits for the frame's next draw; with none it must still show,
// over the whole frame whatever the viewport, and hide what came before.
TEST_P(SdlPixels, AClearShowsWithNothingDrawnAfterIt) {
  platform->draw_image(picture({0, 0, 255, 255}, false, 10, 10), 30, 30, 0);
  // Shrinks the viewport before the clear, so a clear limited to it would leave (32, 32) and (60,
  // 2) in their old colours.
  platform->set_viewport(0, 0, 5, 5);
  platform->set_clear_color(0, 50, 0);
  platform->clear_screen();
  expect_px(at(32, 32), {0, 50, 0}, "where the picture was");
  expect_px(at(60, 2), {0, 50, 0}, "beyond the viewport");
}

TEST_P(SdlPixels, TheViewportClips) {
  // Five wide from 0 means columns and rows 0 to 4: pixel 4 is the last drawn and pixel 5 the
  // first left alone.
  platform->set_viewport(0, 0, 5, 5);
  platform->draw_image(picture({0, 0, 255, 255}, false, 10, 10), 0, 0, 0);
  expect_px(at(4, 4), {0, 0, 255}, "inside");
  expect_px(at(5, 4), {100, 100, 100}, "right of the clip");
  expect_px(at(4, 5), {100, 100, 100}, "below the clip");
}

// A keyed picture loaded smoothed (flags -1) and drawn scaled or turned over
// black: its edges and its one-pixel wire carry none of the key colour.
TEST_P(SdlPixels, ScaledKeyedPicturesShowNoKeyColour) {
  platform->set_mask_color(255, 0, 255);
  // Starts as all key colour, then gets an 8 x 8 block and the wire in column 2. The wire has key
  // texels on both sides, so smoothing has the most chance to mix the key in there.
  std::vector<vmtest::Rgba> px(16 * 16, {255, 0, 255, 255});
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) px[static_cast<std::size_t>(y * 16 + x)] = {90, 150, 90, 255};
  for (int y = 0; y < 16; ++y) px[static_cast<std::size_t>(y * 16 + 2)] = {90, 150, 90, 255};  // a wire
  const int img = platform->load_image_png(vmtest::make_png(16, 16, px, false), 0, 0, 0, 1, -1);
  platform->center_handle(img);
  struct Draw {
    float scale, rotation;
  };
  // Shrinking, enlarging and turning each make the smoothing sample between picture and key
  // texels.
  for (const Draw d : {Draw{0.25F, 0}, Draw{2.5F, 0}, Draw{1.7F, 30}, Draw{0.6F, 45}}) {
    // Over black, any trace of the key adds red and blue without green, so nothing in the
    // background can hide it.
    platform->set_clear_color(0, 0, 0);
    platform->clear_screen();
    for (const vaultmire::platform::Blend blend : {Blend::Mask, Blend::Alpha}) {
      platform->set_blend(blend);
      platform->set_scale(d.scale, d.scale);
      platform->set_rotation(d.rotation);
      platform->draw_image(img, blend == Blend::Mask ? 20.0F : 44.0F, 32, 0);
    }
    platform->set_blend(Blend::Mask);
    platform->set_scale(1, 1);
    platform->set_rotation(0);
    const auto frame = backend->read_frame();
    int tinted = 0;
    for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
      const int r = frame.rgba[i], g = frame.rgba[i + 1], b = frame.rgba[i + 2];
      // The picture's own colour has green highest and black has all channels equal, so neither
      // counts. An even mix of key and picture, about (172, 75, 172), does. The margin of 4 lets
      // rounding through.
      tinted += r > g + 4 && b > g + 4 ? 1 : 0;
    }
    EXPECT_EQ(tinted, 0) << "scale " << d.scale << ", rotation " << d.rotation;
  }
}

// Whole frames of the game through each driver: apart from the edges of
// turned and smoothed pictures, the software driver shows what OpenGL shows.
class SdlDrivers : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

// The game runs one frame on the headless backend, which records it; the recording is then
// replayed on a real backend per driver. Both drivers thus get the same draws, and differences
// come from the rendering alone.
TEST_P(SdlDrivers, TheSoftwareDriverDrawsWhatOpenGLDraws) {
  vmtest::HeadlessGame hg;
  hg.platform.open_window(1024, 768, 32, 60);
  // Compares the text, not the pointers. Any name other than HeavyPlay takes the other branch.
  if (std::string_view(GetParam()) == "HeavyPlay") {
    vmtest::set_up_heavy_scene(*hg.game);
  } else {
    vaultmire::shell::load_game_assets(*hg.game);
  }
  vaultmire::shell::run_frame(*hg.game);
  vmtest::FrameReplay<vmtest::BackendTarget> replay(hg.platform, hg.backend.last_frame());
  // Opens a backend of its own for each driver and closes it on return, so the two never exist
  // together. An empty result means the window did not open.
  auto frame_of = [&](Driver driver) {
    vaultmire::platform::SdlBackend backend;
    vaultmire::platform::WindowRequest request{1024, 768, 0, 0, driver, "pixels"};
    if (!backend.open_window(request)) return vaultmire::platform::Pixels{};
    vmtest::BackendTarget target{backend};
    replay.upload(target);
    replay.draw(target);
    return backend.read_frame();
  };
  const auto software = frame_of(Driver::Direct3D7);
  const auto gl = frame_of(Driver::OpenGL);
  // The software driver has to work, so an empty frame fails here; a missing OpenGL only skips.
  ASSERT_FALSE(software.rgba.empty());
  if (gl.rgba.empty()) GTEST_SKIP() << "OpenGL not available offscreen";
  std::size_t off = 0, total_error = 0;
  for (std::size_t i = 0; i < software.rgba.size(); i += 4) {
    // A pixel counts as off once, by its worst channel, while total_error sums all three channels.
    // Alpha is left out.
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      const int d = std::abs(software.rgba[i + c] - gl.rgba[i + c]);
      worst = std::max(worst, d);
      total_error += static_cast<std::size_t>(d);
    }
    off += worst > 2;
  }
  const std::size_t pixels = software.rgba.size() / 4;
  // Two limits for two kinds of difference: under 4 % of pixels may be clearly off, which leaves
  // room for edges, and the summed error must stay below one level per channel, which catches a
  // slight shift over the whole frame. For 1024 x 768 that is 31457 pixels and 2359296 levels.
  EXPECT_LT(off, pixels / 25) << "pixels off by more than 2 levels";
  EXPECT_LT(total_error, pixels * 3) << "more than one level off on average";
}

// Each string is both the scene picked in the test and the end of the test's name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, SdlDrivers, ::testing::Values("HeavyPlay", "TitleMenu"),
                         [](const auto& info) { return std::string(info.param); });

// PrintToString finds the PrintTo above through the enum's namespace, which gives the names
// Software and OpenGL; names within one suite must differ.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlPixels, ::testing::Values(Driver::Direct3D7, Driver::OpenGL),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
