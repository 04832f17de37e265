#include "shell/platform/pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shell/platform/wav_info.h"

namespace vaultmire::platform {

namespace {

float sample_at(std::span<const unsigned char> data, std::size_t i, int bits) {
  if (bits == 8) return (static_cast<float>(data[i]) - 128.0F) / 128.0F;
  const auto v = static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8U));
  return static_cast<float>(v) / 32768.0F;
}

// Catmull-Rom through four neighbours, at fraction t between p1 and p2.
float cubic(float p0, float p1, float p2, float p3, float t) {
  return p1 + 0.5F * t * (p2 - p0 + t * (2.0F * p0 - 5.0F * p1 + 4.0F * p2 - p3 + t * (3.0F * (p1 - p2) + p3 - p0)));
}

// One channel of the input, read a frame at a time; outside the sound a
// loop wraps round and a one-shot is silent.
struct Source {
  const float* samples;
  long frames;
  int stride;
  bool loop;
  float at(long i) const {
    if (i < 0 || i >= frames) {
      if (!loop) return 0.0F;
      i = ((i % frames) + frames) % frames;
    }
    return samples[i * stride];
  }
  // The value at i + t.
  float between(long i, float t) const {
    if (i >= 1 && i + 2 < frames) {
      const float* p = samples + (i - 1) * stride;
      return cubic(p[0], p[stride], p[2 * stride], p[3 * stride], t);
    }
    return cubic(at(i - 1), at(i), at(i + 1), at(i + 2), t);
  }
};

// One output frame from input position i + t. Mono goes to the front pair,
// stereo keeps its sides (and folds down for a mono device); further
// channels are silent.
void put_frame(const Source& left_in, const Source& right_in, long i, float t, float gain, float* out,
               int out_channels) {
  const float left = gain * left_in.between(i, t);
  const float right = right_in.samples == left_in.samples ? left : gain * right_in.between(i, t);
  if (out_channels == 1) {
    out[0] = 0.5F * (left + right);
    return;
  }
  out[0] = left;
  out[1] = right;
  for (int c = 2; c < out_channels; ++c) out[c] = 0.0F;
}

}  // namespace

std::optional<Pcm> decode_wav(std::span<const unsigned char> wav) {
  const std::optional<WavInfo> info = read_wav_info(wav);
  if (!info || info->format != 1 || (info->bits != 8 && info->bits != 16) || info->channels < 1 ||
      info->channels > 2 || info->rate < 1000 || info->rate > 192000) {
    return std::nullopt;
  }
  const std::span<const unsigned char> data = wav.subspan(info->data_offset, info->data_bytes);
  const std::size_t bytes_per_frame = static_cast<std::size_t>(info->channels * info->bits / 8);
  const std::size_t frames = data.size() / bytes_per_frame;
  Pcm pcm;
  pcm.rate = info->rate;
  pcm.channels = info->channels;
  pcm.samples.resize(frames * static_cast<std::size_t>(info->channels));
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = sample_at(data, i, info->bits);
  return pcm;
}

Pcm convert(const Pcm& in, int rate, int channels, bool loop, float gain) {
  Pcm out;
  out.rate = rate;
  out.channels = channels;
  const std::size_t n = in.frames();
  if (n == 0 || rate <= 0 || channels <= 0 || in.rate <= 0) return out;
  const auto frames = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::llround(static_cast<double>(n) * rate / in.rate)));
  // Frame j of the output sits at j * n / frames of the input, so a loop maps
  // exactly onto a whole number of output frames.
  const double step = static_cast<double>(n) / static_cast<double>(frames);
  const Source left{in.samples.data(), static_cast<long>(n), in.channels, loop};
  const Source right{in.samples.data() + (in.channels == 2 ? 1 : 0), static_cast<long>(n), in.channels, loop};
  out.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t j = 0; j < frames; ++j) {
    const double at = static_cast<double>(j) * step;
    const double whole = std::floor(at);
    put_frame(left, right, static_cast<long>(whole), static_cast<float>(at - whole), gain,
              &out.samples[j * static_cast<std::size_t>(channels)], channels);
  }
  return out;
}

float soft_limit(float x) {
  const float size = std::abs(x);
  if (size <= kLimitKnee) return x;
  const float room = kLimitCeiling - kLimitKnee;
  const float bent = kLimitKnee + room * std::tanh((size - kLimitKnee) / room);
  return std::copysign(bent, x);
}

}  // namespace vaultmire::platform
