// Measures of what the mix plays, as a listener would judge it: loudness and
// true peak by libebur128 (ITU-R BS.1770), and the spectrum and band
// envelopes of a sound by FFT.
#pragma once

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <vector>

namespace vmtest {

struct Loudness {
  double integrated = -HUGE_VAL;     // LUFS, gated
  double max_momentary = -HUGE_VAL;  // LUFS, loudest 400 ms
  double true_peak = -HUGE_VAL;      // dBTP
  double short_term_median = -HUGE_VAL;  // LUFS, over the 3 s windows that hold sound
};

// `sound`: samples of every channel, frames one after the other. A sound
// shorter than the 400 ms of momentary loudness is heard with silence after it.
inline Loudness loudness(const std::vector<float>& sound, int channels, int rate) {
  std::vector<float> frames = sound;
  frames.resize(frames.size() + static_cast<std::size_t>(channels * rate) * 4 / 10);
  ebur128_state* st = ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                                   EBUR128_MODE_I | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
  Loudness out;
  if (st == nullptr) return out;
  const auto step = static_cast<std::size_t>(rate / 100);  // momentary read every 10 ms
  const auto width = static_cast<std::size_t>(channels);
  const std::size_t total = frames.size() / width;
  std::vector<double> short_terms;
  for (std::size_t at = 0; at < total; at += step) {
    const std::size_t n = std::min(step, total - at);
    ebur128_add_frames_float(st, frames.data() + at * width, n);
    double m = 0.0;
    // The meter's window starts out silent, so the first readings hold the
    // sound's start.
    if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS) {
      out.max_momentary = std::max(out.max_momentary, m);
    }
    double s = 0.0;
    if (at % static_cast<std::size_t>(rate) < step && at >= static_cast<std::size_t>(rate) * 3 &&
        ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS && s > -70.0) {
      short_terms.push_back(s);
    }
  }
  ebur128_loudness_global(st, &out.integrated);
  double peak = 0.0;
  for (int c = 0; c < channels; ++c) {
    double p = 0.0;
    if (ebur128_true_peak(st, static_cast<unsigned>(c), &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
  }
  out.true_peak = 20.0 * std::log10(std::max(peak, 1e-12));
  if (!short_terms.empty()) {
    std::nth_element(short_terms.begin(), short_terms.begin() + static_cast<std::ptrdiff_t>(short_terms.size() / 2),
                     short_terms.end());
    out.short_term_median = short_terms[short_terms.size() / 2];
  }
  ebur128_destroy(&st);
  return out;
}

// The first channel of interleaved frames.
inline std::vector<double> first_channel(const std::vector<float>& frames, int channels) {
  std::vector<double> out;
  for (std::size_t i = 0; i < frames.size(); i += static_cast<std::size_t>(channels)) out.push_back(frames[i]);
  return out;
}

// In-place radix-2 FFT of a power-of-two length; `inverse` divides by the length.
inline void fft(std::vector<std::complex<double>>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1U;
    for (; (j & bit) != 0; bit >>= 1U) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1U) {
    const double angle = 2.0 * M_PI / static_cast<double>(len) * (inverse ? 1.0 : -1.0);
    const std::complex<double> turn(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= turn;
      }
    }
  }
  if (inverse) {
    for (auto& x : a) x /= static_cast<double>(n);
  }
}

// A sound's spectrum: the energy of each FFT bin from 0 Hz to half the rate.
class Spectrum {
 public:
  Spectrum(const std::vector<double>& s, int rate) : rate_(rate) {
    std::size_t n = 1;
    while (n < s.size()) n <<= 1U;
    bins_.assign(s.begin(), s.end());
    bins_.resize(n);
    fft(bins_, false);
  }
  // The share of the energy from `lo` up to (not including) `hi` Hz.
  double share(double lo, double hi) const {
    double in = 0.0, all = 0.0;
    for (std::size_t k = 1; k <= bins_.size() / 2; ++k) {
      const double e = std::norm(bins_[k]);
      const double hz = hz_of(k);
      all += e;
      in += hz >= lo && hz < hi ? e : 0.0;
    }
    return all > 0.0 ? in / all : 0.0;
  }
  // The sound with only `lo` to `hi` Hz left in it.
  std::vector<double> band(double lo, double hi) const {
    std::vector<std::complex<double>> b = bins_;
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
      const double hz = hz_of(std::min(k, n - k));
      if (hz < lo || hz >= hi) b[k] = 0.0;
    }
    fft(b, true);
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = b[i].real();
    return out;
  }

 private:
  double hz_of(std::size_t k) const { return static_cast<double>(k) * rate_ / static_cast<double>(bins_.size()); }
  int rate_;
  std::vector<std::complex<double>> bins_;
};

// RMS levels (dB of full scale) of windows of `window` seconds, one every `hop` seconds.
inline std::vector<double> envelope_db(const std::vector<double>& s, int rate, double window, double hop) {
  const auto w = static_cast<std::size_t>(window * rate);
  const auto h = std::max<std::size_t>(1, static_cast<std::size_t>(hop * rate));
  std::vector<double> out;
  for (std::size_t at = 0; at + w <= s.size(); at += h) {
    double sum = 0.0;
    for (std::size_t i = at; i < at + w; ++i) sum += s[i] * s[i];
    out.push_back(10.0 * std::log10(std::max(sum / static_cast<double>(w), 1e-20)));
  }
  return out;
}

inline double loudest(const std::vector<double>& levels) {
  return levels.empty() ? -HUGE_VAL : *std::max_element(levels.begin(), levels.end());
}

// From the first to the last step of the envelope within `drop` dB of its
// peak, in envelope steps.
inline std::size_t span_near_peak(const std::vector<double>& levels, double drop) {
  const double top = loudest(levels);
  std::size_t first = levels.size(), last = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] < top - drop) continue;
    first = std::min(first, i);
    last = i;
  }
  return first < levels.size() ? last - first + 1 : 0;
}

}  // namespace vmtest
