// Alarms and chimes: the sounds that tell the players something.
#include <cmath>

#include "sounds/synth.h"

namespace assetgen::snd {

namespace {

// A struck bell: inharmonic partials, the higher ones dying faster.
double bell(double t, double freq, double decay) {
  static constexpr double kRatio[] = {1.0, 2.0, 2.76, 4.07, 5.40, 6.80};
  static constexpr double kLevel[] = {1.0, 0.55, 0.45, 0.25, 0.18, 0.10};
  if (t < 0.0) return 0.0;
  double v = 0.0;
  for (int k = 0; k < 6; ++k) {
    const double tau = decay / std::pow(kRatio[k], 0.8);
    v += kLevel[k] * std::sin(kTau * freq * kRatio[k] * t) * std::exp(-t / tau);
  }
  return v * smoothstep(0.0, 0.0015, t);
}

}  // namespace

// The big alarm: a harsh whooping klaxon, one whoop per file so that the
// back-to-back restarts of the game make the siren.
Audio make_bigalarm(int rate, std::size_t frames) {
  Samples s(frames);
  Pulse a, b;
  Saw c;
  Sine buzz;
  Biquad tone;
  const double len = static_cast<double>(frames) / rate;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = 455.0 + 190.0 * smoothstep(0.0, len * 0.85, t);
    tone.lowpass(2400 + 1800 * t / len, 1.2, rate);
    double v = 0.5 * a(f, 0.42, rate) + 0.35 * b(f * 1.007, 0.3, rate) + 0.3 * c(f * 1.498, rate);
    v *= 0.8 + 0.2 * buzz(60.0, rate);
    const double env = smoothstep(0.0, 0.006, t) * (1.0 - smoothstep(len - 0.012, len, t));
    s[i] = saturate(tone(v) * env, 2.5);
  }
  s.back() = 0.0;
  return mono(rate, std::move(s));
}

// The small alarm: a thin double beep, someone in danger elsewhere.
Audio make_smallalarm(int rate, std::size_t frames) {
  Samples s(frames, 0.0);
  const double beeps[2][2] = {{0.0, 1568.0}, {0.15, 1175.0}};
  for (const auto& [at, f] : beeps) {
    Sine tone, over;
    const auto start = static_cast<std::size_t>(at * rate);
    const auto len = static_cast<std::size_t>(0.1 * rate);
    for (std::size_t i = 0; i < len && start + i < frames; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double env = smoothstep(0.0, 0.004, t) * (1.0 - smoothstep(0.075, 0.1, t));
      s[start + i] = env * (0.8 * tone(f, rate) + 0.2 * over(3.0 * f, rate));
    }
  }
  return mono(rate, std::move(s));
}

// A painting taken or put down: two quick bright bell strikes.
Audio make_pickup(int rate, std::size_t frames) {
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    s[i] = 0.8 * bell(t, 1318.5, 0.35) + 0.7 * bell(t - 0.075, 1975.5, 0.3) +
           0.25 * std::sin(kTau * 329.6 * t) * strike(t, 0.004, 0.12);
  }
  s = reverb(s, rate, 0.7, 0.3, 0.25);
  fade_ends(s, rate, 0.0, 0.05);
  return mono(rate, std::move(s));
}

// A painting home in the purple room: a rising bell arpeggio over a swelling
// chord, ringing out in the hall.
Audio make_success(int rate, std::size_t frames) {
  Samples s(frames);
  const double notes[][2] = {{0.0, 880.0}, {0.12, 1108.7}, {0.24, 1318.5}, {0.36, 1760.0}, {0.52, 2217.5}};
  const double chord[] = {110.0, 164.8, 220.0, 277.2, 329.6};
  Saw pad[5] = {Saw(0.1), Saw(0.7), Saw(0.3), Saw(0.9), Saw(0.5)};
  Biquad pad_lp;
  pad_lp.lowpass(1400, 0.7, rate);
  const double len = static_cast<double>(frames) / rate;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0.0;
    for (const auto& [at, f] : notes) v += 0.5 * bell(t - at, f, 0.9);
    double p = 0.0;
    for (int k = 0; k < 5; ++k) p += pad[k](chord[k] * (1.0 + 0.002 * (k - 2)), rate);
    const double swell = smoothstep(0.0, 0.6, t) * (1.0 - smoothstep(0.9, len, t));
    s[i] = v + 0.12 * pad_lp(p) * swell;
  }
  s = reverb(s, rate, 1.8, 0.35, 0.35);
  fade_ends(s, rate, 0.0, 0.1);
  return mono(rate, std::move(s));
}

}  // namespace assetgen::snd
