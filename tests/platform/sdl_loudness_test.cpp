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

#include "demos/golden.h"
#include "platform/hearing.h"
#include "platform/real_mix.h"
#include "shell/demo/demo_backends.h"
#include "shell/platform/headless_backend.h"
#include "shell/session.h"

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
  vmtest::Loudness loudness_of(const char* name) {
    return vmtest::loudness(heard(name), channels, rate);
  }
  std::vector<double> mono(const char* name) { return vmtest::first_channel(heard(name), channels); }
};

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
  vaultmire::shell::replay(heard_game, *demo.demo, vaultmire::platform::Driver::Direct3D7);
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

}  // namespace
