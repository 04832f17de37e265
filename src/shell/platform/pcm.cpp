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

// Frame i of one channel; outside the sound a loop wraps round, a one-shot is silent.
float frame_value(const Pcm& in, long i, int channel, bool loop) {
  const auto n = static_cast<long>(in.frames());
  if (loop) {
    i %= n;
    if (i < 0) i += n;
  } else if (i < 0 || i >= n) {
    return 0.0F;
  }
  return in.samples[static_cast<std::size_t>(i) * static_cast<std::size_t>(in.channels) +
                    static_cast<std::size_t>(channel)];
}

// Catmull-Rom through four neighbours, at fraction t between p1 and p2.
float cubic(float p0, float p1, float p2, float p3, float t) {
  return p1 + 0.5F * t * (p2 - p0 + t * (2.0F * p0 - 5.0F * p1 + 4.0F * p2 - p3 + t * (3.0F * (p1 - p2) + p3 - p0)));
}

float interpolated(const Pcm& in, double at, int channel, bool loop) {
  const double whole = std::floor(at);
  const auto i = static_cast<long>(whole);
  const auto t = static_cast<float>(at - whole);
  return cubic(frame_value(in, i - 1, channel, loop), frame_value(in, i, channel, loop),
               frame_value(in, i + 1, channel, loop), frame_value(in, i + 2, channel, loop), t);
}

// What output channel `c` hears: mono goes to the front pair, stereo keeps its
// sides (and folds down to one for a mono device); further channels are silent.
float mapped(const Pcm& in, double at, int c, int out_channels, bool loop) {
  if (in.channels == 2 && out_channels == 1) {
    return 0.5F * (interpolated(in, at, 0, loop) + interpolated(in, at, 1, loop));
  }
  if (c >= 2) return 0.0F;
  return interpolated(in, at, std::min(c, in.channels - 1), loop);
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
  out.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t j = 0; j < frames; ++j) {
    const double at = static_cast<double>(j) * step;
    for (int c = 0; c < channels; ++c) {
      out.samples[j * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          gain * mapped(in, at, c, channels, loop);
    }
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
