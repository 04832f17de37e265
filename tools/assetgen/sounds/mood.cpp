// The rare events of the outpost: the lights failing with an electrical zap
// and the rising sting of a scare.
#include <cmath>

#include "sounds/synth.h"

namespace assetgen::snd {

// Lights failing: a big arc, a falling zap, the mains buzz (driven hard, so
// it fills the room) winding down under sputtering sparks, and the relay
// dropping out.
Audio make_shock(int rate, std::size_t frames) {
  Rng rng(3001);
  Samples s(frames, 0.0);
  Saw mains;
  Pulse buzz_pulse;
  Sine zap;
  Biquad spark_hp, buzz_bp, mains_lp;
  spark_hp.highpass(1200, 0.7, rate);
  buzz_bp.bandpass(1900, 1.5, rate);
  mains_lp.lowpass(2400, 0.8, rate);
  const Curve spark_rate{{0.0, 900}, {0.15, 500}, {0.6, 160}, {1.1, 40}, {1.3, 0}};  // sparks per second
  const Curve mains_level{{0.0, 0.0}, {0.02, 1.3}, {0.9, 1.0}, {1.3, 0.0}};
  const Curve mains_hz{{0.0, 120}, {0.8, 112}, {1.3, 70}};
  std::size_t spark_left = 0;
  double spark_amp = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    if (spark_left == 0) {
      const double roll = rng.uniform();
      if (roll < spark_rate(t) / rate) {
        spark_left = static_cast<std::size_t>(rng.uniform(0.0005, 0.006) * rate);
        spark_amp = rng.uniform(0.3, 1.0);
      }
    }
    const double n = white(rng);
    const double hum = mains(mains_hz(t), rate);
    // The buzz as narrow pulses (less their mean): the rasp of arcing
    // contacts, its energy in the harmonics more than in the fundamental.
    const double pulse = buzz_pulse(mains_hz(t), 0.12, rate) + 0.76;
    double v = mains_lp(pulse) * mains_level(t);
    if (spark_left > 0) {
      --spark_left;
      v += spark_amp * (0.7 * spark_hp(n) + 0.8 * buzz_bp(hum * 3.0));
    }
    // The first arc and its falling zap.
    const double arc = strike(t, 0.001, 0.05);
    v += arc * (1.2 * spark_hp(n) + 0.9 * zap(3200.0 * std::exp(-t / 0.06) + 180.0, rate));
    s[i] = saturate(2.0 * v, 4.0);
  }
  // The relay dropping out.
  Modes relay(rate, {{640, 0.04}, {1510, 0.03}, {2750, 0.02}});
  Biquad thunk;
  thunk.lowpass(260, 0.9, rate);
  const auto at = static_cast<std::size_t>(1.33 * rate);
  for (std::size_t i = at; i < frames; ++i) {
    const double t = static_cast<double>(i - at) / rate;
    const double burst = white(rng) * std::exp(-t / 0.002);
    s[i] += 0.3 * relay(burst) + 0.8 * thunk(burst) * std::exp(-t / 0.03);
  }
  return finish_in_room(rate, std::move(s), {0.9, 0.4, 0.28}, 40.0, 0.0, 0.08);
}

// The scare sting, in stereo: a low boom, a dissonant cluster of strings
// climbing an octave in a swelling tremolo, a thin screech above it, and a
// final crash at the top.
Audio make_suspense(int rate, std::size_t frames) {
  static constexpr double kCluster[] = {110.0, 116.5, 155.6, 164.8, 220.0, 233.1, 311.1};
  constexpr double kHit = 1.9;
  Audio a;
  a.rate = rate;
  for (int ch = 0; ch < 2; ++ch) {
    Rng rng(3101 + static_cast<std::uint64_t>(ch));
    Samples s(frames, 0.0);
    Saw strings[7] = {Saw(0.13 * ch), Saw(0.5), Saw(0.27 + 0.3 * ch), Saw(0.8), Saw(0.61 * ch), Saw(0.05), Saw(0.4)};
    Sine tremolo(0.25 * ch), screech_a, screech_b, boom;
    Biquad string_lp, noise_lp;
    noise_lp.lowpass(300, 0.7, rate);
    Modes crash(rate, {{311 * (1.0 + 0.01 * ch), 0.5}, {743, 0.4}, {1187, 0.35}, {1833, 0.3}, {2594, 0.22},
                       {3512, 0.15}, {4710, 0.1}, {6120, 0.07}});
    for (std::size_t i = 0; i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double n = white(rng);
      const double rise = std::pow(2.0, smoothstep(0.0, kHit, t));  // up an octave
      const double swell = 0.15 + 0.85 * std::pow(smoothstep(0.0, kHit, t), 1.4);
      const double cut = t < kHit ? 1.0 : std::exp(-(t - kHit) / 0.05);
      double v = 0.0;
      for (int k = 0; k < 7; ++k) {
        // Voices lean left or right in turn; each channel hears them a little detuned.
        const double pan = ((k + ch) % 2 == 0) ? 1.0 : 0.55;
        const double detune = 1.0 + 0.003 * (ch == 0 ? k - 3 : 3 - k);
        v += pan * strings[k](kCluster[k] * rise * detune, rate);
      }
      string_lp.lowpass(500.0 + 4500.0 * smoothstep(0.0, kHit, t), 0.8, rate);
      const double trem = 1.0 - (0.2 + 0.35 * smoothstep(0.5, kHit, t)) * (0.5 + 0.5 * tremolo(7.0 + 6.0 * t, rate));
      double out = 0.24 * string_lp(v) * swell * trem * cut;
      const double high = 1760.0 * rise;
      out += 0.12 * smoothstep(0.7, kHit, t) * cut * (screech_a(high, rate) + screech_b(high * 1.013, rate));
      // The low boom at the start and again, harder, at the top.
      out += boom(42.0, rate) * (0.45 * strike(t, 0.01, 0.3) + 0.25 * smoothstep(0.3, kHit, t) * cut +
                                   1.1 * strike(t - kHit, 0.003, 0.25));
      out += 0.6 * noise_lp(n) * strike(t, 0.004, 0.08);
      const double hit = t >= kHit ? n * std::exp(-(t - kHit) / 0.004) : 0.0;
      out += 0.25 * crash(hit) + 0.5 * hit;
      s[i] = saturate(out, 1.5);
    }
    s = reverb(s, rate, 1.5, 0.4, 0.35, ch);
    highpass(s, 25.0, rate);
    fade_ends(s, rate, 0.0, 0.08);
    a.channels.push_back(std::move(s));
  }
  return a;
}

}  // namespace assetgen::snd
