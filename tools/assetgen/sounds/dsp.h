// Building blocks of the sound synthesis: oscillators, noise, filters,
// envelopes, a small room reverb and a formant voice.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "common/rng.h"

namespace assetgen::snd {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTau = 2.0 * kPi;

using Samples = std::vector<double>;

// A sound in the making: one or more channels of samples in about -1..1.
struct Audio {
  int rate = 0;
  std::vector<Samples> channels;
  std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

Audio mono(int rate, Samples s);

// --- shapes ------------------------------------------------------------------

inline double clamp01(double x) { return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double a, double b, double x) {
  const double t = clamp01((x - a) / (b - a));
  return t * t * (3.0 - 2.0 * t);
}
// Linear rise over `attack` seconds, then exponential fall with time constant `tau`.
inline double strike(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
inline double db(double decibels) { return std::pow(10.0, decibels / 20.0); }

// Breakpoints (time, value), straight lines between them, flat beyond the ends.
class Curve {
 public:
  Curve(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
  double operator()(double t) const;

 private:
  std::vector<std::pair<double, double>> points_;
};

// --- sources -----------------------------------------------------------------

// Band-limited sawtooth and pulse (polyBLEP corrected edges).
class Saw {
 public:
  explicit Saw(double phase = 0.0) : phase_(phase) {}
  double operator()(double freq, double rate);
  // True on the sample where the last call wrapped to a new period.
  bool wrapped() const { return wrapped_; }

 private:
  double phase_;
  bool wrapped_ = false;
};

class Pulse {
 public:
  double operator()(double freq, double width, double rate);

 private:
  double phase_ = 0.0;
};

// Sine with a running phase, so its frequency may glide.
class Sine {
 public:
  explicit Sine(double phase = 0.0) : phase_(phase) {}
  double operator()(double freq, double rate) {
    const double v = std::sin(kTau * phase_);
    phase_ += freq / rate;
    phase_ -= std::floor(phase_);
    return v;
  }

 private:
  double phase_;
};

inline double white(Rng& rng) { return rng.uniform(-1.0, 1.0); }

// White noise held for `hold` samples and smoothly joined: a cheap random
// wobble for pitch jitter and crackle.
class Wander {
 public:
  Wander(std::uint64_t seed, double speed_hz) : rng_(seed), speed_(speed_hz) {}
  double operator()(double rate);

 private:
  Rng rng_;
  double speed_;
  double phase_ = 1.0, from_ = 0.0, to_ = 0.0;
};

// --- filters -----------------------------------------------------------------

class OnePole {
 public:
  void set(double cutoff, double rate) { a_ = 1.0 - std::exp(-kTau * cutoff / rate); }
  double lowpass(double x) { return y_ += a_ * (x - y_); }
  double highpass(double x) { return x - lowpass(x); }

 private:
  double a_ = 1.0, y_ = 0.0;
};

// Second-order section (transposed direct form II); coefficients may be
// changed between samples for gliding filters.
class Biquad {
 public:
  void lowpass(double fc, double q, double rate);
  void highpass(double fc, double q, double rate);
  void bandpass(double fc, double q, double rate);  // 0 dB at the centre
  void peak(double fc, double q, double gain_db, double rate);
  double operator()(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0, z1_ = 0.0, z2_ = 0.0;
};

// A struck metal body: decaying resonant modes excited by an input.
class Modes {
 public:
  Modes(int rate, std::initializer_list<std::pair<double, double>> freq_decay);
  double operator()(double x);

 private:
  struct Mode {
    double c, r, gain, y1 = 0.0, y2 = 0.0;
  };
  std::vector<Mode> modes_;
};

// --- voices ------------------------------------------------------------------

// Formant frequencies (Hz) and bandwidths of a vowel.
struct Vowel {
  double f[4];
  double bw[4];
};
Vowel mix(const Vowel& a, const Vowel& b, double t);
Vowel scaled(const Vowel& v, double factor);  // larger or smaller throat

namespace vowel {
inline constexpr Vowel kA{{730, 1090, 2440, 3400}, {90, 110, 160, 250}};   // "ah"
inline constexpr Vowel kO{{570, 840, 2410, 3300}, {80, 100, 150, 250}};    // "aw"
inline constexpr Vowel kU{{300, 870, 2240, 3200}, {60, 100, 150, 250}};    // "oo"
inline constexpr Vowel kE{{530, 1840, 2480, 3500}, {70, 110, 160, 250}};   // "eh"
inline constexpr Vowel kI{{290, 2250, 3000, 3700}, {60, 100, 160, 250}};   // "ee"
inline constexpr Vowel kAe{{860, 1550, 2500, 3500}, {110, 130, 170, 250}}; // screamed "aa"
inline constexpr Vowel kUh{{640, 1190, 2390, 3300}, {80, 100, 150, 250}};  // "uh"
}  // namespace vowel

// A throat: a buzzing source with breath noise through four formants, and
// for a strained voice the rasp and air of a real one.
class Voice {
 public:
  Voice(int rate, std::uint64_t seed);
  // f0: pitch; buzz, breath: loudness of the voiced and noisy parts;
  // growl 0..1: every other period weakened (a rough, torn voice);
  // tilt: cutoff of the source's softening filter (higher is harsher);
  // rasp 0..1: the breath pulsed with each period and every period's
  // strength varied (noise riding the vocal folds, not beside them);
  // air: loudness of the upper formants (about 4.7 and 6.8 kHz, as far as
  // the rate allows), fed by the unsoftened buzz and the breath.
  double operator()(double f0, const Vowel& v, double buzz, double breath, double growl = 0.0,
                    double tilt = 1500.0, double rasp = 0.0, double air = 0.0);

 private:
  int rate_;
  Rng rng_, rasp_rng_;
  Saw saw_;
  OnePole soft_, soft2_;
  Biquad formant_[4];
  Biquad upper_[2];
  int uppers_ = 0;  // the upper formants under the rate's limit
  bool odd_ = false;
  double period_gain_ = 1.0;
  int counter_ = 0;
};

// --- effects -----------------------------------------------------------------

// A small metal room: parallel damped combs and two allpasses.
// `spread` (0..1) shifts the delays so two channels decorrelate.
Samples reverb(const Samples& dry, int rate, double seconds, double damping, double wet, double spread = 0.0);

// Gentle saturation that keeps small signals linear.
inline double saturate(double x, double drive) { return std::tanh(x * drive) / std::tanh(drive); }

// Removes DC and rumble below `cutoff` Hz (in place).
void highpass(Samples& s, double cutoff, int rate);

// Short fades at both ends, ending on exact silence.
void fade_ends(Samples& s, int rate, double in_seconds, double out_seconds);

// How most one-shot sounds end: in a room's reverb, the rumble below
// `low_cut` Hz taken out, faded at both ends, as one channel.
struct Reverb {
  double seconds, damping, wet;
};
Audio finish_in_room(int rate, Samples s, Reverb room, double low_cut, double fade_in, double fade_out);

}  // namespace assetgen::snd
