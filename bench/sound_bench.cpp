// Sound costs: decoding every sound of the catalogue at start-up, resampling
// the voices of one loud mixer buffer as they play, and one mixer buffer
// through the limiter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/embedded.h"
#include "platform/pcm.h"

namespace {

using vaultmire::platform::decode_wav;
using vaultmire::platform::Pcm;
using vaultmire::platform::Resampled;

// The game loads each hum twice, as a loop and as a one-shot.
constexpr const char* kSounds[] = {
    "laugh.wav", "shoot1.wav", "shoot2.wav", "shoot3.wav", "shoot4.wav", "moan.wav",     "bigalarm.wav",
    "smallalarm.wav", "pickup.wav", "die1.wav", "die2.wav", "die3.wav", "die4.wav", "groar.wav",
    "roar.wav", "bullroar.wav", "death.wav", "success.wav", "snap.wav", "ladder.wav", "shock.wav",
    "suspense.wav", "hum0.wav", "hum1.wav", "hum2.wav", "hum3.wav", "hum4.wav", "hum5.wav",
    "hum0.wav", "hum1.wav", "hum2.wav", "hum3.wav", "hum4.wav", "hum5.wav"};

void BM_DecodeEverySound(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t frames = 0;
    for (const char* name : kSounds) frames += decode_wav(*vaultmire::shell::embedded_file(name))->frames();
    benchmark::DoNotOptimize(frames);
  }
}
BENCHMARK(BM_DecodeEverySound)->Unit(benchmark::kMillisecond);

// One 1024-frame stereo buffer at 44100 Hz of the loudest the game gets: a
// hum, both alarms, two shots, a death cry, a dying alien and a roar.
void BM_ResampleOneLoudBuffer(benchmark::State& state) {
  std::vector<Pcm> pcms;
  for (const char* name : {"hum1.wav", "bigalarm.wav", "smallalarm.wav", "shoot1.wav", "shoot1.wav", "die4.wav",
                           "death.wav", "bullroar.wav"}) {
    pcms.push_back(*decode_wav(*vaultmire::shell::embedded_file(name)));
  }
  std::vector<Resampled> voices;
  for (const Pcm& pcm : pcms) voices.emplace_back(pcm, 44100, 2, &pcm == &pcms.front(), 0.2F);
  std::vector<float> buffer(2048);
  for (auto _ : state) {
    for (const Resampled& v : voices) v.render(1000, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_ResampleOneLoudBuffer)->Unit(benchmark::kMicrosecond);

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
