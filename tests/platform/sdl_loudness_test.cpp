// What a player hears, measured on the real mixer: the loudness and true
// peak of a whole recorded game, and the balance of the sounds that must
// carry through it on a small speaker: guns that crack, floor hums with their
// body above the sub-bass, voices with breath, and the scare's sting above
// every other event.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/demo/demo_backends.h"
#include "app/session.h"
#include "demos/golden.h"
#include "platform/headless_backend.h"
#include "platform/hearing.h"
#include "platform/real_mix.h"

namespace {

using vaultmire::platform::SdlMix;

// The headless backend with its sounds on the real mixer: each frame
// presented waits until the mixer has played its sixtieth of a second, so
// every sound starts when it would in play.
class HeardBackend final : public vaultmire::demo::ForwardingBackend {
 public:
  HeardBackend(vaultmire::platform::HeadlessBackend& screen, SdlMix& mix, std::function<void(int)> frame_done)
      : ForwardingBackend(screen), mix_(mix), frame_done_(std::move(frame_done)) {}

  int load_sound(std::span<const unsigned char> wav, bool loop) override { return mix_.load_sound(wav, loop); }
  int play_sound(int sound) override { return mix_.play_sound(sound); }
  int new_channel() override { return mix_.new_channel(); }
  void stop_channel(int c) override { mix_.stop_channel(c); }
  void pause_channel(int c) override { mix_.pause_channel(c); }
  void resume_channel(int c) override { mix_.resume_channel(c); }
  bool channel_playing(int c) override { return mix_.channel_playing(c); }
  void hold_sound(bool held) override { mix_.hold_all(held); }
  void present(int hertz) override {
    ForwardingBackend::present(hertz);
    frame_done_(++frames_);
  }

 private:
  SdlMix& mix_;
  std::function<void(int)> frame_done_;
  int frames_ = 0;
};

class Hearing : public vmtest::RealMix {
 protected:
  double momentary_of(const char* name) { return vmtest::loudness(heard(name), channels, rate).max_momentary; }
  std::vector<double> mono(const char* name, double at_most = 60.0) {
    return vmtest::first_channel(heard(name, at_most), channels);
  }
  // The first `seconds` of a sound.
  static std::vector<double> head(const std::vector<double>& s, int rate, double seconds) {
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(seconds * rate));
    return {s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n)};
  }
};

constexpr const char* kShots[] = {"shoot1.wav", "shoot2.wav", "shoot3.wav", "shoot4.wav"};

// The whole five-paintings game as a player hears it: at the loudness of
// the usual targets for games, with headroom kept for the true peaks and
// not one sample at full scale.
TEST_F(Hearing, TheFivePaintingsGameIsAtGameLoudnessWithItsPeaksInside) {
  const auto demo = vmtest::load_reference_demo("five_paintings");
  ASSERT_TRUE(demo.demo) << demo.error;
  const auto frames = demo.demo->frames.size();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  vaultmire::platform::HeadlessBackend screen;
  HeardBackend heard_game(screen, *mix, [&](int frame) {
    const auto until = static_cast<std::size_t>(static_cast<double>(frame) * rate / 60.0);
    while (written() < until && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  vaultmire::app::replay(heard_game, *demo.demo, vaultmire::platform::Driver::Direct3D7);
  const std::vector<float> out = played_all();
  ASSERT_GE(out.size() / static_cast<std::size_t>(channels), frames * static_cast<std::size_t>(rate) / 60)
      << "the mixer fell behind the game";

  const vmtest::Loudness l = vmtest::loudness(out, channels, rate);
  std::size_t clipped = 0;
  for (float v : out) clipped += std::abs(v) >= 1.0F ? 1 : 0;
  std::printf("five paintings: integrated %.1f LUFS, true peak %.1f dBTP, short-term median %.1f LUFS\n",
              l.integrated, l.true_peak, l.short_term_median);
  EXPECT_NEAR(l.integrated, -20.0, 2.0);
  EXPECT_LE(l.true_peak, -1.0);
  EXPECT_EQ(clipped, 0U);
}

// Each gun, as it leaves the mixer: a crack of 15 to 30 ms (the time its
// 1 to 5 kHz band stays within 10 dB of its peak, in 2.5 ms windows) that
// holds most of the shot's first 30 ms, a low punch (20 to 250 Hz) 8 to 10 dB
// under it (loudest 20 ms of each band), and more than half of the whole
// shot's energy above 500 Hz: a crack a laptop speaker plays, not a thump.
TEST_F(Hearing, EachGunCracksOverALowPunch) {
  for (const char* name : kShots) {
    SCOPED_TRACE(name);
    const std::vector<double> shot = mono(name);
    const vmtest::Spectrum whole(shot, rate);
    const std::vector<double> crack = whole.band(1000, 5000), punch = whole.band(20, 250);
    const double crack_ms = 0.5 * static_cast<double>(vmtest::span_near_peak(
                                      vmtest::envelope_db(head(crack, rate, 0.1), rate, 0.0025, 0.0005), 10.0));
    const double under = vmtest::loudest(vmtest::envelope_db(crack, rate, 0.02, 0.001)) -
                         vmtest::loudest(vmtest::envelope_db(punch, rate, 0.02, 0.001));
    const double in_crack_band = vmtest::Spectrum(head(shot, rate, 0.03), rate).share(1000, 5000);
    std::printf("%s: crack %.1f ms, %.0f %% of its first 30 ms in 1-5 kHz, punch %.1f dB under it, "
                "%.0f %% above 500 Hz\n",
                name, crack_ms, 100 * in_crack_band, under, 100 * whole.share(500, 1e9));
    EXPECT_GE(crack_ms, 15.0);
    EXPECT_LE(crack_ms, 30.0);
    EXPECT_GT(in_crack_band, 0.5);
    EXPECT_GE(under, 8.0);
    EXPECT_LE(under, 10.0);
    EXPECT_GT(whole.share(500, 1e9), 0.5);
  }
}

// Every floor hum has its body between 80 and 300 Hz, where small speakers
// still play; what lies under it is a small floor, not the hum.
TEST_F(Hearing, FloorHumsHaveTheirBodyWhereSmallSpeakersPlay) {
  for (int k = 0; k <= 5; ++k) {
    const std::string name = "hum" + std::to_string(k) + ".wav";
    SCOPED_TRACE(name);
    const vmtest::Spectrum hum(mono(name.c_str(), 3.0), rate);
    std::printf("%s: %.0f %% in 80-300 Hz, %.0f %% under 80 Hz\n", name.c_str(), 100 * hum.share(80, 300),
                100 * hum.share(0, 80));
    EXPECT_GT(hum.share(80, 300), 0.6);
    EXPECT_LT(hum.share(0, 80), 0.15);
  }
}

// The crew's cries carry breath up to 8 kHz (to the top of the file's rate
// where that is lower), the dying alien's shriek a bright upper band and the
// boss's roar a chest: each band's share of the sound's energy.
TEST_F(Hearing, VoicesHaveBreathTheShriekBrightnessAndTheRoarAChest) {
  struct Case {
    const char* name;
    double from_hz, to_hz, at_least;
  };
  for (const Case c : {Case{"die1.wav", 4000, 8000, 0.03}, Case{"die2.wav", 3500, 5513, 0.03},
                       Case{"die3.wav", 4000, 8000, 0.03}, Case{"die4.wav", 4000, 8000, 0.03},
                       Case{"death.wav", 2000, 5513, 0.1}, Case{"roar.wav", 0, 150, 0.15}}) {
    SCOPED_TRACE(c.name);
    const double share = vmtest::Spectrum(mono(c.name), rate).share(c.from_hz, c.to_hz);
    std::printf("%s: %.0f %% in %.0f-%.0f Hz\n", c.name, 100 * share, c.from_hz, c.to_hz);
    EXPECT_GE(share, c.at_least);
  }
}

// The scare's sting (the suspense and shock sounds, the moan, the laugh) is
// the loudest event of the game: each of its sounds at least 6 LU over the
// loudest shot and over every other sound the game plays once (momentary
// loudness, the loudest 400 ms).
TEST_F(Hearing, TheScareStingIsTheLoudestEventOfTheGame) {
  double loudest_shot = -HUGE_VAL, loudest_other = -HUGE_VAL;
  std::string other;
  for (const char* name : kShots) loudest_shot = std::max(loudest_shot, momentary_of(name));
  for (const char* name : {"die1.wav", "die2.wav", "die3.wav", "die4.wav", "groar.wav", "roar.wav", "bullroar.wav",
                           "death.wav", "success.wav", "pickup.wav", "ladder.wav", "snap.wav", "bigalarm.wav",
                           "smallalarm.wav"}) {
    const double m = momentary_of(name);
    if (m > loudest_other) other = name;
    loudest_other = std::max(loudest_other, m);
  }
  std::printf("loudest shot %.1f LUFS, loudest other event %s %.1f LUFS\n", loudest_shot, other.c_str(), loudest_other);
  for (const char* name : {"suspense.wav", "shock.wav", "moan.wav", "laugh.wav"}) {
    const double m = momentary_of(name);
    std::printf("%s: %.1f LUFS\n", name, m);
    EXPECT_GE(m, loudest_shot + 6.0) << name;
    EXPECT_GT(m, loudest_other) << name << " under " << other;
  }
}

}  // namespace
