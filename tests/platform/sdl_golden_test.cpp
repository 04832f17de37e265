// The reference demos on the real software renderer (offscreen, no X): the
// game the renderer shows must be the one the headless backend plays. A
// bounded stretch of each keeps this cheap (the sanitized software renderer
// takes tens of milliseconds a frame); the headless check covers every frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/session.h"
#include "demos/golden.h"
#include "platform/sdl_backend.h"

namespace {

using namespace vaultmire;

constexpr std::size_t kFrames = 180;

class SdlGoldenDemo : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

TEST_P(SdlGoldenDemo, PlaysTheSameGameOnTheSoftwareRenderer) {
  const auto demo = vmtest::load_reference_demo(GetParam());
  ASSERT_TRUE(demo.demo) << demo.error;
  auto expected = demo::DigestLog::load(vmtest::digest_file(GetParam()));
  ASSERT_TRUE(expected);
  platform::SdlBackend backend;
  const demo::DigestLog played = app::replay(backend, *demo.demo, platform::Driver::Direct3D7, kFrames);
  ASSERT_GT(played.frames.size(), kFrames / 2) << "the software renderer did not start offscreen";
  ASSERT_LE(played.frames.size(), expected->frames.size());
  expected->frames.resize(played.frames.size());
  EXPECT_EQ(demo::first_difference(*expected, played), "") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Reference, SdlGoldenDemo, ::testing::Values("two_players", "options_rebind"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
