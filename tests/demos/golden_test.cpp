// The reference demos played back on the headless backend: each must give
// the game-state digests it gave when it was made, frame for frame.
// `make refresh-demos` (VAULTMIRE_REFRESH_DIGESTS=1) rewrites the expected
// digests instead, after a change that alters the game on purpose.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/session.h"
#include "demos/golden.h"
#include "platform/headless_backend.h"

namespace {

using namespace vaultmire;

class GoldenDemo : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenDemo, PlaysBackToItsDigests) {
  const auto demo = vmtest::load_reference_demo(GetParam());
  ASSERT_TRUE(demo.demo) << GetParam() << ": " << demo.error;
  platform::HeadlessBackend backend;
  const demo::DigestLog played = app::replay(backend, *demo.demo, platform::Driver::Direct3D7);
  if (std::getenv("VAULTMIRE_REFRESH_DIGESTS") != nullptr) {
    ASSERT_EQ(played.save(vmtest::digest_file(GetParam()), true), "");
    return;
  }
  const auto expected = demo::DigestLog::load(vmtest::digest_file(GetParam()));
  ASSERT_TRUE(expected) << "no digests for " << GetParam() << ": make refresh-demos writes them";
  EXPECT_EQ(demo::first_difference(*expected, played), "") << GetParam() << " no longer plays the same game";
}

INSTANTIATE_TEST_SUITE_P(Reference, GoldenDemo, ::testing::ValuesIn(vmtest::kReferenceDemos),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
