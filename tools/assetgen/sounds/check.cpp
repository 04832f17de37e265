// The check run on every written WAV: format, length, level and, for the
// floor hums, that the end runs into the start without a click.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sounds/catalogue.h"
#include "sounds/wav.h"

namespace assetgen::snd {

namespace {

double rms(const std::vector<int>& s, std::size_t from, std::size_t count) {
  double sum = 0.0;
  for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// Samples are interleaved, so the index modulo the channel count picks the channel and the
// quotient picks the frame: in stereo, sample 5 lands in channel 1, frame 2.
Audio as_audio(const WavData& w, double full) {
  Audio a;
  a.rate = w.rate;
  a.channels.assign(static_cast<std::size_t>(w.channels), Samples(w.frames));
  for (std::size_t i = 0; i < w.samples.size(); ++i) {
    a.channels[i % a.channels.size()][i / a.channels.size()] = w.samples[i] / full;
  }
  return a;
}

}  // namespace

bool check_sound(const SoundEntry& e, const std::filesystem::path& file) {
  bool ok = true;
  // Records the failure but lets the checks go on, so one run can report both a wrong format and a
  // wrong length.
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "assetgen: %s: %s\n", e.file, why.c_str());
    ok = false;
  };
  std::string error;
  const std::optional<WavData> w = read_wav(file, error);
  if (!w) {
    fail(error);
    return false;
  }
  if (w->channels != e.channels || w->rate != e.rate || w->bits != e.bits) {
    fail("format " + std::to_string(w->channels) + " ch " + std::to_string(w->rate) + " Hz " +
         std::to_string(w->bits) + " bit");
  }
  const double seconds = static_cast<double>(w->frames) / e.rate;
  if (std::abs(seconds - e.seconds) > 0.1 * e.seconds) fail("length " + std::to_string(seconds) + " s");
  // The tests below scale by the entry's bit depth and divide by n - 1, so they need the right
  // format and at least two frames.
  if (!ok || w->frames < 2) return false;

  const double full = e.bits == 8 ? 128.0 : 32768.0;
  int loudest = 0;
  for (int v : w->samples) loudest = std::max(loudest, std::abs(v));
  const double peak = loudest / full;
  // Allows two quantisation steps above the limit: in 8 bits that is 0.89 + 2/128 = 0.9056, so a
  // largest sample of 115 passes and 116 fails.
  if (peak > kPeak + 2.0 / full) fail("peak " + std::to_string(peak) + " of full scale");
  // At its loudness, or quieter only where its peak held it back.
  const double level = 20.0 * std::log10(std::max(1e-9, loudness_of(as_audio(*w, full))));
  // Too loud fails outright; too quiet is excused once the peak is within 0.02 of the limit. For a
  // target of -12, a level of -14 passes at peak 0.88 but fails at 0.80.
  if (level > e.loudness + 0.5 || (level < e.loudness - 0.5 && peak < kPeak - 0.02)) {
    fail("loudness " + std::to_string(level) + " dBFS");
  }

  if (e.loops && e.channels == 1) {
    const std::vector<int>& s = w->samples;
    const std::size_t n = s.size();
    double mean_step = 0.0;
    int max_step = 0;
    for (std::size_t i = 1; i < n; ++i) {
      const int step = std::abs(s[i] - s[i - 1]);
      mean_step += step;
      max_step = std::max(max_step, step);
    }
    mean_step /= static_cast<double>(n - 1);
    const int seam = std::abs(s[0] - s[n - 1]);
    // The step from last sample to first must not stand out from the others. The floor of 3 spares
    // quiet sounds: a mean step of 0.5 would otherwise allow only 2.
    if (seam > max_step || seam > std::max(3.0, 4.0 * mean_step)) {
      fail("loop seam jumps " + std::to_string(seam) + " (mean step " + std::to_string(mean_step) + ")");
    }
    // No fade at either end: the level just before the seam matches the level after it.
    const std::size_t edge = std::min<std::size_t>(n / 4, static_cast<std::size_t>(e.rate / 10));
    const double head = rms(s, 0, edge), tail = rms(s, n - edge, edge);
    if (head > 2.0 * tail || tail > 2.0 * head) {
      fail("loop level jumps at the seam (" + std::to_string(tail) + " to " + std::to_string(head) + ")");
    }
  }
  return ok;
}

}  // namespace assetgen::snd
