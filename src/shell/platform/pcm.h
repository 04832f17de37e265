// Sound samples as the mixer plays them: decoded from our WAV files,
// converted once to the device's rate and channel count, and the last guard
// on the mixed output. No SDL here, so the arithmetic is tested on its own.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vaultmire::platform {

// Interleaved float samples, full scale at -1 and +1.
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Integer PCM WAV, 8-bit unsigned or 16-bit signed, mono or stereo; nothing
// for anything else or a damaged file.
std::optional<Pcm> decode_wav(std::span<const unsigned char> wav);

// Resamples `in` to `rate` and `channels` (cubic interpolation), times `gain`.
// A loop is treated as endless: its end interpolates into its own start and
// it keeps a whole number of frames, so it repeats with no seam. A one-shot
// fades into the silence after its end.
Pcm convert(const Pcm& in, int rate, int channels, bool loop, float gain);

// The mix's last guard: the identity up to the knee, then bent smoothly
// toward the ceiling, so no sum of sounds reaches full scale.
inline constexpr float kLimitKnee = 0.75F;
inline constexpr float kLimitCeiling = 0.98F;
float soft_limit(float x);

}  // namespace vaultmire::platform
