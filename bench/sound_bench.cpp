// Sound costs: converting every sound of the catalogue to the mixer's format
// at start-up, and one mixer buffer through the limiter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "shell/embedded.h"
#include "shell/platform/pcm.h"

namespace {

using vaultmire::platform::convert;
using vaultmire::platform::decode_wav;

// The game loads each hum twice, as a loop and as a one-shot.
constexpr const char* kSounds[] = {
    "laugh.wav", "shoot1.wav", "shoot2.wav", "shoot3.wav", "shoot4.wav", "moan.wav",     "bigalarm.wav",
    "smallalarm.wav", "pickup.wav", "die1.wav", "die2.wav", "die3.wav", "die4.wav", "groar.wav",
    "roar.wav", "bullroar.wav", "death.wav", "success.wav", "snap.wav", "ladder.wav", "shock.wav",
    "suspense.wav", "hum0.wav", "hum1.wav", "hum2.wav", "hum3.wav", "hum4.wav", "hum5.wav",
    "hum0.wav", "hum1.wav", "hum2.wav", "hum3.wav", "hum4.wav", "hum5.wav"};

void BM_ConvertEverySound(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t frames = 0;
    for (const char* name : kSounds) {
      const auto pcm = decode_wav(*vaultmire::shell::embedded_file(name));
      frames += convert(*pcm, 44100, 2, name[0] == 'h', 0.25F).frames();
    }
    benchmark::DoNotOptimize(frames);
  }
}
BENCHMARK(BM_ConvertEverySound)->Unit(benchmark::kMillisecond);

// One 1024-frame stereo buffer of a loud mix, a tenth of it over the knee.
void BM_LimitOneBuffer(benchmark::State& state) {
  std::vector<float> mix(2048);
  for (std::size_t i = 0; i < mix.size(); ++i) mix[i] = 0.9F * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
  for (auto _ : state) {
    for (float& v : mix) v = vaultmire::platform::soft_limit(v);
    benchmark::DoNotOptimize(mix.data());
  }
}
BENCHMARK(BM_LimitOneBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
