// The software driver's compositor without a window: the blend recipes on
// exact values, and whole frames of the game (the heavy play scene, the title
// menu's specks) that come out the same in one piece on one thread as in
// bands on four, and with our own loop for small draws as through pixman
// alone.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include "platform/embedded.h"
#include "platform/pixman_compositor.h"
#include "platform/png_decode.h"
#include "shell/frame_loop.h"
#include "support/frame_replay.h"
#include "support/headless_game.h"
#include "support/heavy_scene.h"

using vaultmire::platform::Blend;
using vaultmire::platform::DrawCall;
using vaultmire::platform::PixmanCompositor;
using vaultmire::platform::Pixels;
using vaultmire::platform::Rgb;

namespace vmtest {
namespace {

struct CompositorTarget {
  PixmanCompositor& c;
  int font = 0;
  int upload(const Pixels& p, bool filtered) { return c.add_picture(p, filtered); }
  void set_font(int id) { font = id; }
  void clear(Rgb colour) { c.clear(colour); }
  void draw(const DrawCall& call, int id) {
    if (call.kind == DrawCall::Kind::Text) {
      c.draw_text(call, font, vaultmire::platform::kGlyphWidth, vaultmire::platform::kGlyphHeight);
    } else {
      c.draw(call, id);
    }
  }
};

using Replay = PixmanCompositor::Replay;

std::vector<std::uint32_t> render(FrameReplay<CompositorTarget>& replay, int threads, Replay how) {
  PixmanCompositor compositor(1024, 768, threads, how);
  CompositorTarget target{compositor};
  replay.upload(target);
  // Three frames of the same draws: a draw that comes back is resampled once
  // and then blended flat.
  for (int frame = 0; frame < 3; ++frame) {
    replay.draw(target);
    compositor.flush();
  }
  return {compositor.frame(), compositor.frame() + 1024 * 768};
}

// The reference is the frame through pixman alone, in one piece; every word
// counts, the unused top byte too.
void expect_same_every_way(const HeadlessGame& hg) {
  FrameReplay<CompositorTarget> replay(hg.platform, hg.backend.last_frame());
  ASSERT_GT(replay.draws().size(), 100U);
  const auto reference = render(replay, 1, Replay::PixmanOnly);
  std::size_t lit = 0;
  for (const std::uint32_t p : reference) lit += (p & 0xFFFFFFU) != 0;
  EXPECT_GT(lit, reference.size() / 4) << "the scene drew next to nothing";
  for (const auto& [threads, how] : {std::pair{4, Replay::PixmanOnly}, {1, Replay::Fast}, {4, Replay::Fast}}) {
    const auto frame = render(replay, threads, how);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) differ += reference[i] != frame[i];
    EXPECT_EQ(differ, 0U) << "pixels that differ on " << threads << " threads"
                          << (how == Replay::Fast ? ", small draws our own" : "");
  }
}

TEST(PixmanCompositorThreads, TheHeavyPlaySceneIsTheSameEveryWay) {
  HeadlessGame hg;
  hg.platform.open_window(1024, 768, 32, 60);
  set_up_heavy_scene(*hg.game);
  vaultmire::shell::run_frame(*hg.game);
  expect_same_every_way(hg);
}

TEST(PixmanCompositorThreads, TheTitleMenusSpecksAreTheSameEveryWay) {
  HeadlessGame hg;
  hg.platform.open_window(1024, 768, 32, 60);
  vaultmire::shell::load_game_assets(*hg.game);
  hg.game->game_state = 0;
  vaultmire::shell::run_frame(*hg.game);
  expect_same_every_way(hg);
}

TEST(PixmanCompositorThreads, TheFirstStartCardIsTheSameEveryWay) {
  HeadlessGame hg;
  hg.platform.open_window(1024, 768, 32, 60);
  vaultmire::shell::load_game_assets(*hg.game);
  hg.game->game_state = 0;
  hg.game->front.card_at_first_title = true;
  vaultmire::shell::run_frame(*hg.game);
  ASSERT_TRUE(hg.game->front.card_open);
  expect_same_every_way(hg);
}

// The pictures of one recorded game, uploaded once into a compositor, and
// its frames drawn there as they were recorded.
class RecordedInto {
 public:
  RecordedInto(PixmanCompositor& c, const vaultmire::platform::Platform& from) : c_(c), from_(from) {
    const auto png = vaultmire::shell::embedded_file("font.png");
    font_ = c_.add_picture(vaultmire::platform::decode_png(*png)->pixels, false);
  }
  void draw(const std::vector<DrawCall>& frame) {
    c_.clear({0, 0, 0});
    for (const DrawCall& call : frame) {
      if (call.kind == DrawCall::Kind::Text) {
        c_.draw_text(call, font_, vaultmire::platform::kGlyphWidth, vaultmire::platform::kGlyphHeight);
        continue;
      }
      auto [at, first_time] = ids_.try_emplace(call.image, 0);
      if (first_time) at->second = c_.add_picture(*from_.image_pixels(call.image), from_.image_filtered(call.image));
      c_.draw(call, at->second);
    }
  }

 private:
  PixmanCompositor& c_;
  const vaultmire::platform::Platform& from_;
  std::map<int, int> ids_;
  int font_ = 0;
};

std::vector<std::uint32_t> reference_frame(const vaultmire::platform::Platform& from, const std::vector<DrawCall>& frame) {
  PixmanCompositor c(1024, 768, 1, Replay::PixmanOnly);
  RecordedInto(c, from).draw(frame);
  c.flush();
  return {c.frame(), c.frame() + 1024 * 768};
}

std::size_t differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Frame after frame into one window: the first-start card, the title with
// the pointer off and on an item, then play. The menu's box is left as the
// window holds it while it is drawn the same, and every frame comes out as
// pixman alone draws it.
TEST(PixmanPresent, TheWindowKeepsTheMenuWhileItIsDrawnTheSame) {
  HeadlessGame title;
  title.platform.open_window(1024, 768, 32, 60);
  vaultmire::shell::load_game_assets(*title.game);
  title.game->front.card_at_first_title = true;
  struct Step {
    const char* what;
    int mouse_x = 0, mouse_y = 0;
    bool f1 = false;
  };
  std::vector<std::pair<std::string, std::vector<DrawCall>>> frames;
  for (const Step& step : {Step{"card"}, Step{"card again"}, Step{"card a third time"}, Step{"card closed", 0, 0, true},
                           Step{"title"}, Step{"title, New game lit", 512, 266}, Step{"title, New game lit again", 512, 266},
                           Step{"title, Options lit", 512, 422}, Step{"title, none lit"}}) {
    title.backend.mouse_at_x = step.mouse_x;
    title.backend.mouse_at_y = step.mouse_y;
    if (step.f1) title.backend.keys_held.insert(vaultmire::shell::kF1Key);
    vaultmire::shell::run_frame(*title.game);
    title.backend.keys_held.clear();
    frames.emplace_back(step.what, title.backend.last_frame());
  }
  ASSERT_FALSE(title.game->front.card_open);

  PixmanCompositor comp(1024, 768, 4);
  RecordedInto into(comp, title.platform);
  std::vector<std::uint32_t> window(1024 * 768, 0x12345678U);
  auto present = [&] { comp.present_into(window.data(), 1024, 768, 1024 * 4, {0, 0, 1024, 768}); };
  for (const auto& [what, frame] : frames) {
    into.draw(frame);
    present();
    EXPECT_EQ(differing(window, reference_frame(title.platform, frame)), 0U) << what;
  }

  // A pixel inside the menu's box stays as someone else left it while the
  // menu is drawn the same, until the compositor is told to forget the window.
  const std::vector<DrawCall>& last = frames.back().second;
  const auto reference = reference_frame(title.platform, last);
  const std::size_t inside = 400 * 1024 + 512;
  window[inside] = ~reference[inside];
  into.draw(last);
  present();
  EXPECT_EQ(differing(window, reference), 1U) << "the menu's box was drawn again";
  comp.forget_window();
  into.draw(last);
  present();
  EXPECT_EQ(differing(window, reference), 0U) << "a forgotten window is drawn whole";

  HeadlessGame play;
  play.platform.open_window(1024, 768, 32, 60);
  set_up_heavy_scene(*play.game);
  RecordedInto play_into(comp, play.platform);
  for (const char* what : {"play", "play again"}) {
    vaultmire::shell::run_frame(*play.game);
    play_into.draw(play.backend.last_frame());
    present();
    EXPECT_EQ(differing(window, reference_frame(play.platform, play.backend.last_frame())), 0U) << what;
  }
}

// Small pictures of every alpha, faded, masked, added and turned, over a
// screen of random words, across band and frame edges and a viewport: our
// own loop against pixman, word for word.
TEST(PixmanCompositorThreads, SmallDrawsOfEveryKindMatchPixmanToTheBit) {
  std::mt19937 random(24);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto picture = [&](int w, int h) {
    Pixels p{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
      const int kind = below(4);
      const auto a = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : below(256));
      p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(below(256)), static_cast<std::uint8_t>(below(256)),
                                   static_cast<std::uint8_t>(below(256)), a});
    }
    return p;
  };
  const Pixels screen = picture(64, 48);
  std::vector<Pixels> pictures;
  for (int i = 0; i < 8; ++i) pictures.push_back(picture(1 + below(12), 1 + below(12)));
  std::vector<DrawCall> calls;
  for (int i = 0; i < 400; ++i) {
    DrawCall call;
    call.image = below(8);
    const Pixels& p = pictures[static_cast<std::size_t>(call.image)];
    const Blend blends[] = {Blend::Alpha, Blend::Alpha, Blend::Mask, Blend::Light};
    call.blend = blends[below(4)];
    call.alpha = static_cast<float>(below(101)) / 100.0F;
    call.rotation = below(3) == 0 ? static_cast<float>(below(360)) : 0.0F;
    call.pivot_x = static_cast<float>(p.width) / 2;
    call.pivot_y = static_cast<float>(p.height) / 2;
    call.clip = below(4) == 0 ? vaultmire::platform::Rect{10, 7, 40, 30} : vaultmire::platform::Rect{0, 0, 64, 48};
    call.source = {0, 0, p.width, p.height};
    call.dest = {below(80) - 8, below(64) - 8, p.width, p.height};
    calls.push_back(call);
  }
  auto render_small = [&](int threads, Replay how) {
    PixmanCompositor c(64, 48, threads, how);
    std::vector<int> ids;
    for (const Pixels& p : pictures) ids.push_back(c.add_picture(p, true));
    DrawCall under;
    under.blend = Blend::Solid;
    under.clip = under.source = under.dest = {0, 0, 64, 48};
    c.clear({9, 9, 9});
    c.draw(under, c.add_picture(screen, false));
    for (const DrawCall& call : calls) c.draw(call, ids[static_cast<std::size_t>(call.image)]);
    c.flush();
    return std::vector<std::uint32_t>(c.frame(), c.frame() + 64 * 48);
  };
  const auto reference = render_small(1, Replay::PixmanOnly);
  for (const int threads : {1, 4}) {
    const auto frame = render_small(threads, Replay::Fast);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) differ += reference[i] != frame[i];
    EXPECT_EQ(differ, 0U) << "pixels that differ on " << threads << " threads";
  }
}

// Small faded pictures turned by whole degrees are kept as runs: runs that
// cross band edges, broken by other draws (small unturned ones wait while
// the last frame's occluder is thought to hide them), partly hidden by an
// opaque picture drawn between two runs, and runs over it. Frame after
// frame into one window, as pixman alone draws.
TEST(PixmanPresent, RunsOfTurnedFadesMatchPixmanAroundTheOccluder) {
  constexpr int kSide = 256;
  std::mt19937 random(30);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto picture = [&](int w, int h, bool opaque) {
    Pixels p{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
      const auto a = static_cast<std::uint8_t>(opaque ? 255 : below(256));
      p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(below(256)), static_cast<std::uint8_t>(below(256)),
                                   static_cast<std::uint8_t>(below(256)), a});
    }
    return p;
  };
  const std::vector<Pixels> pictures{picture(9, 7, false), picture(5, 5, false), picture(160, 150, true)};
  // Over the opaque picture, crowded: each draw lies on the ones before.
  auto small = [&](int image, float rotation, bool crowded) {
    DrawCall call;
    call.image = image;
    const Pixels& p = pictures[static_cast<std::size_t>(image)];
    call.blend = Blend::Alpha;
    call.alpha = static_cast<float>(below(101)) / 100.0F;
    call.rotation = rotation;
    call.pivot_x = static_cast<float>(p.width) / 2;
    call.pivot_y = static_cast<float>(p.height) / 2;
    call.clip = {0, 0, kSide, kSide};
    call.source = {0, 0, p.width, p.height};
    call.dest = crowded ? vaultmire::platform::Rect{60 + below(40), 60 + below(40), p.width, p.height}
                        : vaultmire::platform::Rect{below(kSide + 16) - 8, below(kSide + 16) - 8, p.width, p.height};
    return call;
  };
  std::vector<DrawCall> calls;
  for (int i = 0; i < 600; ++i) {
    if (i == 300) {
      DrawCall panel;
      panel.image = 2;
      panel.blend = Blend::Solid;
      panel.clip = {0, 0, kSide, kSide};
      panel.source = {0, 0, 160, 150};
      panel.dest = {40, 50, 160, 150};
      calls.push_back(panel);
    }
    calls.push_back(small(below(2), below(5) == 0 ? 0.0F : static_cast<float>(1 + below(360)), i > 400));
  }
  PixmanCompositor reference(kSide, kSide, 1, Replay::PixmanOnly);
  PixmanCompositor fast(kSide, kSide, 4);
  std::vector<int> reference_ids, fast_ids;
  for (const Pixels& p : pictures) {
    reference_ids.push_back(reference.add_picture(p, true));
    fast_ids.push_back(fast.add_picture(p, true));
  }
  std::vector<std::uint32_t> window(kSide * kSide, 0);
  for (int frame = 0; frame < 3; ++frame) {
    for (auto [c, ids] : {std::pair{&reference, &reference_ids}, {&fast, &fast_ids}}) {
      c->clear({7, 8, 9});
      for (const DrawCall& call : calls) c->draw(call, (*ids)[static_cast<std::size_t>(call.image)]);
    }
    reference.flush();
    fast.present_into(window.data(), kSide, kSide, kSide * 4, {0, 0, kSide, kSide});
    std::size_t differ = 0;
    for (std::size_t i = 0; i < window.size(); ++i) differ += window[i] != reference.frame()[i];
    EXPECT_EQ(differ, 0U) << "frame " << frame;
  }
}

// What reaches the window: the frame itself in a window of its size (rows
// at any stride and alignment), or scaled into the letterbox with black
// bars round it.
TEST(PixmanPresent, TheWindowGetsTheFrameWholeOrScaledBetweenBlackBars) {
  struct Case {
    int window_w, window_h, stride_words, offset_words;
    vaultmire::platform::Rect into;
    bool cleared = true;  // else the draws go over the frame as it was
  };
  for (const Case c : {Case{16, 8, 16, 0, {0, 0, 16, 8}}, Case{16, 8, 19, 1, {0, 0, 16, 8}},
                       Case{16, 8, 16, 0, {0, 0, 16, 8}, false}, Case{40, 16, 40, 0, {4, 0, 32, 16}}}) {
    SCOPED_TRACE(std::to_string(c.window_w) + " wide, stride " + std::to_string(c.stride_words) +
                 (c.cleared ? "" : ", not cleared"));
    PixmanCompositor comp(16, 8, 4);
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 8; ++i) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(i), 7, 200, 255});
    const int id = comp.add_picture({16, 8, rgba}, false);
    if (c.cleared) comp.clear({1, 2, 3});
    DrawCall call;
    call.blend = Blend::Solid;
    call.clip = {0, 0, 16, 8};
    call.source = {0, 0, 16, 8};
    call.dest = {3, 2, 16, 8};
    comp.draw(call, id);
    std::vector<std::uint32_t> window(static_cast<std::size_t>(c.stride_words * c.window_h + c.offset_words), 0x12345678U);
    comp.present_into(window.data() + c.offset_words, c.window_w, c.window_h, c.stride_words * 4, c.into);
    comp.flush();  // a present may leave the frame itself undrawn until asked
    std::size_t differ = 0;
    for (int y = 0; y < c.window_h; ++y) {
      for (int x = 0; x < c.window_w; ++x) {
        const int fx = (x - c.into.x) * 16 / c.into.w, fy = (y - c.into.y) * 8 / c.into.h;
        const bool inside = x >= c.into.x && x < c.into.x + c.into.w && y >= c.into.y && y < c.into.y + c.into.h;
        const std::uint32_t expected = inside ? comp.frame()[fy * 16 + fx] : 0xFF000000U;
        const std::uint32_t got = window[static_cast<std::size_t>(c.offset_words + y * c.stride_words + x)];
        differ += (got & 0xFFFFFFU) != (expected & 0xFFFFFFU) ? 1 : 0;
      }
    }
    EXPECT_EQ(differ, 0U);
    EXPECT_EQ(comp.frame()[3 * 16 + 5] & 0xFFFFFFU, 0x1207C8U) << "the picture was drawn";
  }
}

// One 1 x 1 picture drawn over a grey screen; the pixel it lands on.
class PixmanRecipes : public ::testing::Test {
 protected:
  std::uint32_t over_grey(std::array<std::uint8_t, 4> rgba, Blend blend, Rgb tint = {}, float alpha = 1) {
    PixmanCompositor c(4, 4, 1);
    const int id = c.add_picture({1, 1, {rgba[0], rgba[1], rgba[2], rgba[3]}}, false);
    c.clear({100, 100, 100});
    DrawCall call;
    call.blend = blend;
    call.color = tint;
    call.alpha = alpha;
    call.clip = {0, 0, 4, 4};
    call.source = {0, 0, 1, 1};
    call.dest = {1, 1, 1, 1};
    c.draw(call, id);
    c.flush();
    return c.frame()[4 + 1] & 0xFFFFFFU;
  }
};

TEST_F(PixmanRecipes, MaskThresholdsAlphaAtOneHalfExactly) {
  EXPECT_EQ(over_grey({200, 50, 7, 128}, Blend::Mask), 0xC83207U);
  EXPECT_EQ(over_grey({200, 50, 7, 255}, Blend::Mask, {}, 0.2F), 0xC83207U) << "no global alpha";
  EXPECT_EQ(over_grey({200, 50, 7, 127}, Blend::Mask), 0x646464U);
  EXPECT_EQ(over_grey({200, 50, 7, 0}, Blend::Mask), 0x646464U);
}

TEST_F(PixmanRecipes, ShadeMultipliesByTheColourBlendedTowardWhiteByAlpha) {
  struct Case {
    std::array<std::uint8_t, 4> rgba;
    int r, g, b;
  };
  // The picture's texel toward white by its alpha: 255 - (255 - c) x a / 255,
  // then times the grey screen.
  const Case cases[] = {
      {{0, 0, 0, 0}, 100, 100, 100},
      {{200, 50, 7, 255}, 100 * 200 / 255, 100 * 50 / 255, 100 * 7 / 255},
      {{200, 50, 7, 128}, 100 * (255 - 55 * 128 / 255) / 255, 100 * (255 - 205 * 128 / 255) / 255,
       100 * (255 - 248 * 128 / 255) / 255},
  };
  for (const Case& c : cases) {
    const std::uint32_t got = over_grey(c.rgba, Blend::Shade);
    EXPECT_NEAR(static_cast<int>(got >> 16U), c.r, 1);
    EXPECT_NEAR(static_cast<int>((got >> 8U) & 255U), c.g, 1);
    EXPECT_NEAR(static_cast<int>(got & 255U), c.b, 1);
  }
}

TEST_F(PixmanRecipes, TintIsAColourNotACoverage) {
  // An opaque texel tinted to half red covers the screen fully.
  EXPECT_EQ(over_grey({200, 100, 50, 255}, Blend::Alpha, {128, 255, 0}) >> 8U, 0x6464U);
  // Half covered by its own alpha: half the tinted colour over half the screen.
  const std::uint32_t half = over_grey({200, 100, 50, 128}, Blend::Alpha, {128, 255, 0});
  EXPECT_NEAR(static_cast<int>(half >> 16U), 100 / 2 + 50, 1);
  EXPECT_NEAR(static_cast<int>((half >> 8U) & 255U), 50 + 50, 1);
  EXPECT_NEAR(static_cast<int>(half & 255U), 50, 1);
}

}  // namespace
}  // namespace vmtest
