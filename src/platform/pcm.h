// Sound samples as the mixer plays them: decoded from our WAV files and kept
// as compact as the files hold them, resampled to the device's rate and
// channel count a stretch at a time as they play, and the last guard on the
// mixed output. No SDL here, so the arithmetic is tested on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vaultmire::platform {

// Interleaved 16-bit samples at the file's own rate and channel count; 8-bit
// files are widened exactly (-1 to +1 full scale stays so).
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  bool operator==(const Pcm&) const = default;
};

// Integer PCM WAV, 8-bit unsigned or 16-bit signed, mono or stereo; nothing
// for anything else or a damaged file.
std::optional<Pcm> decode_wav(std::span<const unsigned char> wav);

// A sound as the device plays it: `pcm` resampled to `rate` (cubic
// interpolation), mapped to `channels`, times `gain`, in float. A loop is
// treated as endless: its end interpolates into its own start and it keeps a
// whole number of frames, so it repeats with no seam. A one-shot fades into
// the silence after its end. Reads `pcm`, which must outlive it.
class Resampled {
 public:
  Resampled() = default;
  Resampled(const Pcm& pcm, int rate, int channels, bool loop, float gain);

  std::size_t frames() const { return frames_; }
  int channels() const { return channels_; }
  // Output frames from `first` on, as many whole frames as `out` holds: a
  // loop goes round, a one-shot is silent past its end.
  void render(std::size_t first, std::span<float> out) const;

 private:
  void put_frame(std::size_t j, float* out) const;

  const Pcm* pcm_ = nullptr;
  int channels_ = 0;
  bool loop_ = false;
  float gain_ = 0.0F;
  std::size_t frames_ = 0;
  double step_ = 0.0;  // input frames an output frame
};

// All of a sound at once: the Resampled frames one after the other.
std::vector<float> convert(const Pcm& in, int rate, int channels, bool loop, float gain);

// The gain of a volume setting, 0..100 %: each step of 10 below 100 is
// kVolumeStepDb quieter, 0 is silence and 100 exactly 1.
inline constexpr double kVolumeStepDb = 3.0;
float volume_gain(int percent);

// The mix's last guard: the identity up to the knee, then bent smoothly
// toward the ceiling, so no sum of sounds reaches full scale.
inline constexpr float kLimitKnee = 0.75F;
inline constexpr float kLimitCeiling = 0.98F;
float soft_limit(float x);

}  // namespace vaultmire::platform
