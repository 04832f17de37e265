// Decoding, rate conversion and the limiter behind the real mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/pcm.h"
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
    const double v = 0.8 * std::sin(6.283185307 * cycles * static_cast<double>(i) / static_cast<double>(frames));
    p.samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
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
    const std::vector<float> out = convert(in, c.to, 1, true, 1.0F);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(std::llround(2000.0 * c.to / c.from)));
    const float seam = std::abs(out.front() - out.back());
    EXPECT_LE(seam, largest_step(out) * 1.01F);
    // A one-shot of the same data ends by falling toward silence instead.
    EXPECT_EQ(convert(in, c.to, 1, false, 1.0F).size(), out.size());
  }
}

TEST(Pcm, ChannelsAndGain) {
  Pcm stereo;
  stereo.rate = 44100;
  stereo.channels = 2;
  stereo.samples = {16384, -16384, 8192, 24576};  // 0.5, -0.5, 0.25, 0.75
  const std::vector<float> mono = convert(stereo, 44100, 1, false, 1.0F);
  EXPECT_FLOAT_EQ(mono[0], 0.0F);
  EXPECT_FLOAT_EQ(mono[1], 0.5F);
  EXPECT_EQ(convert(stereo, 44100, 2, false, 0.5F), (std::vector<float>{0.25F, -0.25F, 0.125F, 0.375F}));

  Pcm one = stereo;
  one.channels = 1;
  const std::vector<float> wide = convert(one, 44100, 2, false, 1.0F);
  ASSERT_EQ(wide.size(), 8U);
  EXPECT_EQ(wide[4], wide[5]) << "mono plays on both sides";
}

// The mixer works a sound out a stretch at a time, from wherever a play
// begins: any stretch is the same as that part of the whole, and a loop
// goes round while a one-shot is silent past its end.
TEST(Pcm, AnyStretchIsThatPartOfTheWholeSound) {
  const Pcm in = sine_loop(22050, 999, 5);
  for (const bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "one-shot");
    const vaultmire::platform::Resampled sound(in, 48000, 2, loop, 0.2F);
    const std::vector<float> whole = convert(in, 48000, 2, loop, 0.2F);
    const std::size_t frames = sound.frames();
    for (const std::size_t first : {std::size_t{0}, std::size_t{1}, frames / 3, frames - 2}) {
      std::vector<float> stretch(2 * (frames + 5));
      sound.render(first, stretch);
      for (std::size_t k = 0; k < frames + 5; ++k) {
        const std::size_t j = loop ? (first + k) % frames : first + k;
        const float expected = j < frames ? whole[2 * j] : 0.0F;
        ASSERT_EQ(stretch[2 * k], expected) << "from " << first << ", frame " << k;
      }
    }
  }
}

TEST(Pcm, DecodesOurFormatsAndRefusesDamagedFiles) {
  const std::vector<unsigned char> wav = vmtest::make_wav(0.01, 8000);
  const auto pcm = decode_wav(wav);
  ASSERT_TRUE(pcm.has_value());
  EXPECT_EQ(pcm->rate, 8000);
  EXPECT_EQ(pcm->frames(), 80U);
  // 8-bit samples are widened exactly: 128 is silence, 0 full scale.
  std::vector<unsigned char> edges = wav;
  edges[edges.size() - 2] = 128;
  edges[edges.size() - 1] = 0;
  EXPECT_EQ(decode_wav(edges)->samples[78], 0);
  EXPECT_EQ(decode_wav(edges)->samples[79], -32768);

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
