// The real mixer: our sounds through SDL_mixer into SDL's disk audio driver,
// read back as the samples a speaker would get. Checks the mix never reaches
// full scale, loops repeat without a seam, and starts, stops, pauses and hum
// changes make no step bigger than the sounds make themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/real_mix.h"

namespace {

float largest_step(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float step = 0.0F;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < std::min(to, s.size()); ++i) {
    step = std::max(step, std::abs(s[i] - s[i - 1]));
  }
  return step;
}

std::size_t first_sound(const std::vector<float>& s) {
  const auto it = std::find_if(s.begin(), s.end(), [](float v) { return v != 0.0F; });
  return static_cast<std::size_t>(it - s.begin());
}

std::size_t last_sound(const std::vector<float>& s) {
  const auto it = std::find_if(s.rbegin(), s.rend(), [](float v) { return v != 0.0F; });
  return s.size() - static_cast<std::size_t>(it - s.rbegin()) - 1;
}

class RealMix : public vmtest::RealMix {
 protected:
  // The sound as the mixer holds it, one channel: the steps it makes itself.
  float own_largest_step(const char* name, bool loop) {
    const std::vector<float> own = reference(name, loop);
    return largest_step(own, 0, own.size());
  }
};

// The loudest the game gets: a hum, both alarms kept ringing, both players
// firing the same gun in the same frame as fast as they can press (every
// eighth frame) through all four guns, a crew member's death cry, a dying
// alien and the bull's roar. At the game's loudness this pile-up leans on
// the soft limiter, which is there for it: not one sample reaches full scale.
TEST_F(RealMix, TheLoudestCombinationNeverReachesFullScale) {
  const int big = load("bigalarm.wav", false);
  const int small = load("smallalarm.wav", false);
  std::vector<int> guns;
  for (const char* name : {"shoot1.wav", "shoot2.wav", "shoot3.wav", "shoot4.wav"}) guns.push_back(load(name, false));
  mix->play_sound(load("hum1.wav", true));
  for (const char* name : {"die4.wav", "death.wav", "bullroar.wav"}) mix->play_sound(load(name, false));
  int big_channel = 0, small_channel = 0;
  for (int frame = 0; frame < 64; ++frame) {
    if (frame % 8 == 0) {
      const int gun = guns[static_cast<std::size_t>(frame / 8 % 4)];
      mix->play_sound(gun);
      mix->play_sound(gun);
    }
    if (!mix->channel_playing(big_channel)) big_channel = mix->play_sound(big);
    if (!mix->channel_playing(small_channel)) small_channel = mix->play_sound(small);
    run_for(1.0 / 60);
  }
  run_for(2.0);
  const std::vector<float> out = played();
  ASSERT_GT(out.size(), static_cast<std::size_t>(rate));
  float peak = 0.0F;
  std::size_t clipped = 0, bent = 0;
  for (float v : out) {
    peak = std::max(peak, std::abs(v));
    clipped += std::abs(v) >= 1.0F ? 1 : 0;
    bent += std::abs(v) > vaultmire::platform::kLimitKnee ? 1 : 0;
  }
  EXPECT_EQ(clipped, 0U);
  std::printf("loudest combination: peak %.3f, %zu of %zu samples bent\n", peak, bent, out.size());
  EXPECT_LE(peak, vaultmire::platform::kLimitCeiling);
  // The limiter bends the peaks of the pile-up, not the sound under them
  // (about 1 % of its samples here); and the mix is not needlessly quiet.
  EXPECT_LE(bent, out.size() / 50);
  EXPECT_GT(peak, vaultmire::platform::kLimitKnee);
}

// Each hum from its start, through its first seam, to a stop.
TEST_F(RealMix, HumsLoopSeamlesslyAndStartAndStopWithoutAClick) {
  for (int k = 0; k <= 5; ++k) {
    const std::string name = "hum" + std::to_string(k) + ".wav";
    SCOPED_TRACE(name);
    if (k > 0) reopen();
    const std::vector<float> own = reference(name.c_str(), true);
    const std::size_t frames = own.size();
    const float inside = largest_step(own, 0, own.size());
    const int channel = mix->play_sound(load(name.c_str(), true));
    run_for(static_cast<double>(frames) / rate + 0.1);
    mix->stop_channel(channel);
    EXPECT_FALSE(mix->channel_playing(channel)) << "a stopped channel is free at once";
    run_for(0.05);
    const std::vector<float> out = played();

    const std::size_t start = first_sound(out) - 1, end = last_sound(out);
    const std::size_t seam = start + frames;
    ASSERT_GT(end, seam + ms(20));
    EXPECT_LE(largest_step(out, seam - 4, seam + 5), inside) << "at the seam";
    EXPECT_LE(largest_step(out, start, start + ms(3)), inside) << "at the start";
    EXPECT_LE(largest_step(out, end - ms(6), end + 2), inside) << "at the stop";
  }
}

// A floor change: one hum stops and the next starts in the same frame.
TEST_F(RealMix, AHumChangeFadesOneIntoTheNext) {
  const int first = mix->play_sound(load("hum1.wav", true));
  run_for(0.3);
  mix->stop_channel(first);
  const int next = mix->play_sound(load("hum2.wav", true));
  EXPECT_FALSE(mix->channel_playing(first));
  EXPECT_TRUE(mix->channel_playing(next));
  // The old handle no longer reaches the mixer channel that is fading it out,
  // nor the new sound.
  mix->pause_channel(first);
  mix->stop_channel(first);
  EXPECT_TRUE(mix->channel_playing(next));
  run_for(0.3);
  mix->stop_channel(next);
  run_for(0.05);
  const std::vector<float> out = played();
  const float inside = std::max(own_largest_step("hum1.wav", true), own_largest_step("hum2.wav", true));
  EXPECT_LE(largest_step(out, 0, out.size()), inside);
}

// The scare pauses a sound; it fades out, reads playing while held, and goes
// on from where it stopped, losing and repeating nothing.
TEST_F(RealMix, APauseFadesAndResumesWhereItLeftOff) {
  const char* name = "die4.wav";
  const std::size_t frames = reference(name, false).size();
  const int channel = mix->play_sound(load(name, false));
  run_for(0.6);
  mix->pause_channel(channel);
  EXPECT_TRUE(mix->channel_playing(channel));
  run_for(0.5);
  EXPECT_TRUE(mix->channel_playing(channel)) << "held, not ended";
  mix->resume_channel(channel);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (mix->channel_playing(channel) && std::chrono::steady_clock::now() < give_up) run_for(0.01);
  EXPECT_FALSE(mix->channel_playing(channel)) << "it ends by itself after the resume";
  run_for(0.05);
  const std::vector<float> out = played();

  EXPECT_LE(largest_step(out, 0, out.size()), own_largest_step(name, false));
  // The longest run of silence inside the sound is the pause.
  const std::size_t start = first_sound(out) - 1, end = last_sound(out);
  std::size_t gap = 0, run = 0;
  for (std::size_t i = start; i <= end; ++i) {
    run = out[i] == 0.0F ? run + 1 : 0;
    gap = std::max(gap, run);
  }
  EXPECT_GT(gap, ms(300));
  const double heard = static_cast<double>(end + 1 - start - gap);
  EXPECT_NEAR(heard, static_cast<double>(frames), static_cast<double>(ms(60)));
}

// The mix plays each sound sample for sample as worked out whole, rising
// from silence over its first two milliseconds: a one-shot of 8-bit, one of
// 16-bit, a stereo one and a loop twice round.
TEST_F(RealMix, EachSoundPlaysExactlyAsWorkedOutWhole) {
  struct Case {
    const char* name;
    bool loop;
  };
  for (const Case c : {Case{"death.wav", false}, Case{"die4.wav", false}, Case{"suspense.wav", false},
                       Case{"hum0.wav", true}}) {
    SCOPED_TRACE(c.name);
    reopen();
    const std::vector<float> own = reference(c.name, c.loop, mix->channels());
    const std::size_t length = c.loop ? 2 * own.size() : own.size();
    const int channel = mix->play_sound(load(c.name, c.loop));
    run_for(static_cast<double>(length) / rate + 0.05);
    mix->stop_channel(channel);
    const std::vector<float> out = played();

    // The gain stage's rise, step for step as the mixer takes it.
    std::vector<float> expected(length);
    const auto rise = static_cast<float>(1000.0 / (vaultmire::platform::kStartMs * rate));
    float gain = 0.0F;
    for (std::size_t k = 0; k < length; ++k) {
      expected[k] = own[k % own.size()] * gain;
      gain = std::min(1.0F, gain + rise);
    }
    const std::size_t start = first_sound(out) - first_sound(expected);
    ASSERT_LE(start + length, out.size());
    std::size_t differ = 0;
    for (std::size_t k = 0; k < length; ++k) differ += out[start + k] != expected[k] ? 1 : 0;
    EXPECT_EQ(differ, 0U) << "of " << length << " frames";
  }
}

}  // namespace

namespace {

using vaultmire::platform::SoundClass;
using vaultmire::platform::Volumes;

// The player's volumes in the mix: 100 everywhere is the mix as it always
// was, sample for sample; master 0 is silence; 50 is the same sound five
// steps of 3 dB quieter; effects and ambience each turn only their own down.
TEST_F(RealMix, VolumesScaleTheMix) {
  struct Case {
    Volumes volumes;
    float effect_gain, hum_gain;
  };
  const float half = vaultmire::platform::volume_gain(50);
  EXPECT_NEAR(20 * std::log10(half), -15.0, 1e-4);
  const Case cases[] = {
      {{100, 100, 100}, 1.0F, 1.0F},
      {{0, 100, 100}, 0.0F, 0.0F},
      {{50, 100, 100}, half, half},
      {{100, 0, 100}, 0.0F, 1.0F},
      {{100, 100, 50}, 1.0F, half},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.volumes.master << " " << c.volumes.effects << " " << c.volumes.ambience);
    for (const bool ambience : {false, true}) {
      const char* name = ambience ? "hum0.wav" : "death.wav";
      SCOPED_TRACE(name);
      reopen();
      const int sound = load(name, ambience);
      if (ambience) mix->set_sound_class(sound, SoundClass::Ambience);
      mix->set_volumes(c.volumes);
      const int channel = mix->play_sound(sound);
      run_for(0.25);
      mix->stop_channel(channel);
      const std::vector<float> out = played();
      const float gain = ambience ? c.hum_gain : c.effect_gain;
      if (gain == 0.0F) {
        EXPECT_EQ(first_sound(out), out.size()) << "silence";
        continue;
      }
      // Past the rise, the sound as worked out whole times the gain, through
      // the limiter; at 100 exactly today's samples.
      const std::vector<float> own = reference(name, ambience, channels);
      ASSERT_LT(first_sound(out), out.size());
      // The rise starts at gain 0: the first frame heard is the sound's second at least.
      const std::size_t start = first_sound(out) - std::max<std::size_t>(first_sound(own), 1);
      ASSERT_GE(out.size(), start + ms(150));
      std::size_t differ = 0;
      for (std::size_t k = ms(5); k < ms(150); ++k) {
        const float want = vaultmire::platform::soft_limit(own[k] * gain);
        differ += (gain == 1.0F ? out[start + k] != want : std::abs(out[start + k] - want) > 1e-6F) ? 1 : 0;
      }
      EXPECT_EQ(differ, 0U);
    }
  }
}

}  // namespace
