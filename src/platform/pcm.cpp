#include "platform/pcm.h"

#include <algorithm>
#include <cmath>

#include "platform/wav_info.h"

namespace vaultmire::platform {

namespace {

std::int16_t sample_at(std::span<const unsigned char> data, std::size_t i, int bits) {
  if (bits == 8) return static_cast<std::int16_t>((data[i] - 128) * 256);
  return static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8U));
}

float unit(std::int16_t v) { return static_cast<float>(v) / 32768.0F; }

// Catmull-Rom through four neighbours, at fraction t between p1 and p2.
float cubic(float p0, float p1, float p2, float p3, float t) {
  return p1 + 0.5F * t * (p2 - p0 + t * (2.0F * p0 - 5.0F * p1 + 4.0F * p2 - p3 + t * (3.0F * (p1 - p2) + p3 - p0)));
}

// One channel of the input, read a frame at a time; outside the sound a
// loop wraps round and a one-shot is silent.
struct Source {
  const std::int16_t* samples;
  long frames;
  int stride;
  bool loop;
  float at(long i) const {
    if (i < 0 || i >= frames) {
      if (!loop) return 0.0F;
      i = ((i % frames) + frames) % frames;
    }
    return unit(samples[i * stride]);
  }
  // The value at i + t.
  float between(long i, float t) const {
    if (i >= 1 && i + 2 < frames) {
      const std::int16_t* p = samples + (i - 1) * stride;
      return cubic(unit(p[0]), unit(p[stride]), unit(p[2 * stride]), unit(p[3 * stride]), t);
    }
    return cubic(at(i - 1), at(i), at(i + 1), at(i + 2), t);
  }
};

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

Resampled::Resampled(const Pcm& pcm, int rate, int channels, bool loop, float gain)
    : pcm_(&pcm), channels_(channels), loop_(loop), gain_(gain) {
  const std::size_t n = pcm.frames();
  if (n == 0 || rate <= 0 || channels <= 0 || pcm.rate <= 0) return;
  frames_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(static_cast<double>(n) * rate / pcm.rate)));
  // Frame j of the output sits at j * n / frames of the input, so a loop maps
  // exactly onto a whole number of output frames.
  step_ = static_cast<double>(n) / static_cast<double>(frames_);
}

// Output frame j. Mono goes to the front pair, stereo keeps its sides (and
// folds down for a mono device); further channels are silent.
void Resampled::put_frame(std::size_t j, float* out) const {
  const double at = static_cast<double>(j) * step_;
  const double whole = std::floor(at);
  const auto i = static_cast<long>(whole);
  const auto t = static_cast<float>(at - whole);
  const auto n = static_cast<long>(pcm_->frames());
  const Source left_in{pcm_->samples.data(), n, pcm_->channels, loop_};
  const float left = gain_ * left_in.between(i, t);
  float right = left;
  if (pcm_->channels == 2) {
    const Source right_in{pcm_->samples.data() + 1, n, 2, loop_};
    right = gain_ * right_in.between(i, t);
  }
  if (channels_ == 1) {
    out[0] = 0.5F * (left + right);
    return;
  }
  out[0] = left;
  out[1] = right;
  for (int c = 2; c < channels_; ++c) out[c] = 0.0F;
}

void Resampled::render(std::size_t first, std::span<float> out) const {
  if (channels_ <= 0) return;
  const auto width = static_cast<std::size_t>(channels_);
  const std::size_t count = out.size() / width;
  for (std::size_t k = 0; k < count; ++k) {
    float* frame = out.data() + k * width;
    std::size_t j = first + k;
    if (loop_ && frames_ > 0) j %= frames_;
    if (j >= frames_) {
      std::fill(frame, frame + width, 0.0F);
      continue;
    }
    put_frame(j, frame);
  }
}

std::vector<float> convert(const Pcm& in, int rate, int channels, bool loop, float gain) {
  const Resampled sound(in, rate, channels, loop, gain);
  std::vector<float> out(sound.frames() * static_cast<std::size_t>(std::max(channels, 0)));
  sound.render(0, out);
  return out;
}

float soft_limit(float x) {
  const float size = std::abs(x);
  if (size <= kLimitKnee) return x;
  const float room = kLimitCeiling - kLimitKnee;
  const float bent = kLimitKnee + room * std::tanh((size - kLimitKnee) / room);
  return std::copysign(bent, x);
}

float volume_gain(int percent) {
  if (percent <= 0) return 0.0F;
  if (percent >= 100) return 1.0F;
  const double steps = (100 - percent) / 10.0;
  return static_cast<float>(std::pow(10.0, -steps * kVolumeStepDb / 20.0));
}

}  // namespace vaultmire::platform
