// Decoding, rate conversion and the limiter behind the real mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "shell/platform/pcm.h"
#include "support/media.h"

using vaultmire::platform::convert;
using vaultmire::platform::decode_wav;
using vaultmire::platform::kLimitCeiling;
using vaultmire::platform::kLimitKnee;
using vaultmire::platform::Pcm;
using vaultmire::platform::soft_limit;

namespace {

// A mono loop of whole sine cycles at `rate`: seamless as written.
Pcm sine_loop(int rate, std::size_t frames, int cycles) {
  Pcm p;
  p.rate = rate;
  p.channels = 1;
  for (std::size_t i = 0; i < frames; ++i) {
    p.samples.push_back(0.8F * static_cast<float>(std::sin(6.283185307 * cycles * static_cast<double>(i) / frames)));
  }
  return p;
}

float largest_step(const std::vector<float>& s) {
  float step = 0.0F;
  for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

TEST(Pcm, ALoopKeepsItsLengthWholeAndItsSeamSmooth) {
  struct Case {
    int from, to;
  };
  for (const Case c : {Case{22050, 44100}, Case{11025, 44100}, Case{8000, 44100}, Case{22050, 48000}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const Pcm in = sine_loop(c.from, 2000, 7);
    const Pcm out = convert(in, c.to, 1, true, 1.0F);
    EXPECT_EQ(out.frames(), static_cast<std::size_t>(std::llround(2000.0 * c.to / c.from)));
    const float seam = std::abs(out.samples.front() - out.samples.back());
    EXPECT_LE(seam, largest_step(out.samples) * 1.01F);
    // A one-shot of the same data ends by falling toward silence instead.
    const Pcm once = convert(in, c.to, 1, false, 1.0F);
    EXPECT_EQ(once.frames(), out.frames());
  }
}

TEST(Pcm, ChannelsAndGain) {
  Pcm stereo;
  stereo.rate = 44100;
  stereo.channels = 2;
  stereo.samples = {0.5F, -0.5F, 0.25F, 0.75F};
  const Pcm mono = convert(stereo, 44100, 1, false, 1.0F);
  EXPECT_FLOAT_EQ(mono.samples[0], 0.0F);
  EXPECT_FLOAT_EQ(mono.samples[1], 0.5F);
  const Pcm same = convert(stereo, 44100, 2, false, 0.5F);
  EXPECT_EQ(same.samples, (std::vector<float>{0.25F, -0.25F, 0.125F, 0.375F}));

  Pcm one = stereo;
  one.channels = 1;
  const Pcm wide = convert(one, 44100, 2, false, 1.0F);
  ASSERT_EQ(wide.frames(), 4U);
  EXPECT_EQ(wide.samples[2], wide.samples[3]) << "mono plays on both sides";
}

TEST(Pcm, DecodesOurFormatsAndRefusesDamagedFiles) {
  const std::vector<unsigned char> wav = vmtest::make_wav(0.01, 8000);
  const auto pcm = decode_wav(wav);
  ASSERT_TRUE(pcm.has_value());
  EXPECT_EQ(pcm->rate, 8000);
  EXPECT_EQ(pcm->frames(), 80U);

  std::vector<unsigned char> wrong_format = wav;
  wrong_format[20] = 3;  // floating point: not ours
  std::vector<unsigned char> cut(wav.begin(), wav.begin() + 30);
  for (const auto& bad : {wrong_format, cut, std::vector<unsigned char>{}}) EXPECT_FALSE(decode_wav(bad).has_value());
}

TEST(Pcm, TheLimiterLeavesTheMixAloneUpToItsKneeAndNeverReachesFullScale) {
  for (float x : {0.0F, 0.3F, -0.6F, kLimitKnee}) EXPECT_EQ(soft_limit(x), x);
  float last = kLimitKnee;
  for (float x : {0.76F, 0.9F, 1.0F, 2.0F, 10.0F, 1e6F}) {
    const float y = soft_limit(x);
    EXPECT_GE(y, last) << x;
    EXPECT_LE(y, kLimitCeiling) << x;
    EXPECT_EQ(soft_limit(-x), -y);
    last = y;
  }
  EXPECT_NEAR(soft_limit(kLimitKnee + 0.001F), kLimitKnee + 0.001F, 1e-5F) << "no corner at the knee";
}

}  // namespace
