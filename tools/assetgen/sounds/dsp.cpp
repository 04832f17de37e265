/*
 * Builds sounds from small stateful parts that advance by one sample per call. Oscillators carry a
 * phase and filters a short history, so each running signal needs its own instance, called once
 * per sample in order. Voice joins these parts: its sawtooth is softened, mixed with breath noise
 * and sent through parallel resonances. Whole buffers are then treated in sequence by the room,
 * the rumble filter and the fades before being wrapped as one channel.
 */
#include "sounds/dsp.h"

#include <algorithm>

namespace assetgen::snd {

Audio mono(int rate, Samples s) {
  Audio a;
  a.rate = rate;
  a.channels.push_back(std::move(s));
  return a;
}

// No points give 0. Two points at the same time make a jump, and the later value holds from that
// instant. With (0, 105) and (0.15, 150), t = 0.075 gives 127.5.
double Curve::operator()(double t) const {
  if (points_.empty()) return 0.0;
  if (t <= points_.front().first) return points_.front().second;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const auto& [t1, v1] = points_[i];
    if (t < t1) {
      const auto& [t0, v0] = points_[i - 1];
      return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
    }
  }
  return points_.back().second;
}

namespace {

// Correction of a unit step spread over one sample around a discontinuity.
double blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

double Saw::operator()(double freq, double rate) {
  // The cap keeps the two corrected zones from overlapping and lets one subtraction bring the
  // phase back below 1.
  const double dt = std::min(freq / rate, 0.5);
  const double v = 2.0 * phase_ - 1.0 - blep(phase_, dt);
  phase_ += dt;
  wrapped_ = phase_ >= 1.0;
  if (wrapped_) phase_ -= 1.0;
  return v;
}

double Pulse::operator()(double freq, double width, double rate) {
  const double dt = std::min(freq / rate, 0.5);
  double v = phase_ < width ? 1.0 : -1.0;
  v += blep(phase_, dt);
  // Shifts the phase so the falling edge lands on 0, where the correction expects it: width 0.25
  // at phase 0.25 gives 1.0, wrapped to 0.
  double t = phase_ + 1.0 - width;
  t -= std::floor(t);
  v -= blep(t, dt);
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return v;
}

double Wander::operator()(double rate) {
  phase_ += speed_ / rate;
  // The phase starts at 1, so the first call already draws a target and glides towards it from 0.
  if (phase_ >= 1.0) {
    phase_ -= std::floor(phase_);
    from_ = to_;
    to_ = white(rng_);
  }
  const double s = phase_ * phase_ * (3.0 - 2.0 * phase_);
  return from_ + (to_ - from_) * s;
}

// Only coefficients change here; the history stays, so a filter can be retuned in mid-sound
// without restarting.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

namespace {
// Staying below half the rate keeps sin(w), and so the bandwidth term, above zero.
double safe_fc(double fc, double rate) { return std::clamp(fc, 10.0, 0.47 * rate); }
}  // namespace

void Biquad::lowpass(double fc, double q, double rate) {
  const double w = kTau * safe_fc(fc, rate) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
  set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + al, -2.0 * c, 1.0 - al);
}

void Biquad::highpass(double fc, double q, double rate) {
  const double w = kTau * safe_fc(fc, rate) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
  set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + al, -2.0 * c, 1.0 - al);
}

void Biquad::bandpass(double fc, double q, double rate) {
  const double w = kTau * safe_fc(fc, rate) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
  set(al, 0.0, -al, 1.0 + al, -2.0 * c, 1.0 - al);
}

void Biquad::peak(double fc, double q, double gain_db, double rate) {
  const double w = kTau * safe_fc(fc, rate) / rate, c = std::cos(w), al = std::sin(w) / (2.0 * q);
  // The centre gain is a squared, hence 40 and not 20: 12 dB gives a = 1.995 and a gain of about
  // 3.98.
  const double a = std::pow(10.0, gain_db / 40.0);
  set(1.0 + al * a, -2.0 * c, 1.0 - al * a, 1.0 + al / a, -2.0 * c, 1.0 - al / a);
}

Modes::Modes(int rate, std::initializer_list<std::pair<double, double>> freq_decay) {
  for (const auto& [f, decay] : freq_decay) {
    if (f >= 0.47 * rate) continue;
    const double w = kTau * f / rate;
    // Amplitude falls to 1/e after `decay` seconds. The sine stored as gain makes a unit impulse
    // ring at about the same height at any pitch.
    const double r = std::exp(-1.0 / (decay * rate));
    modes_.push_back({2.0 * r * std::cos(w), r * r, std::sin(w)});
  }
}

double Modes::operator()(double x) {
  double out = 0.0;
  for (Mode& m : modes_) {
    const double y = m.gain * x + m.c * m.y1 - m.r * m.y2;
    m.y2 = m.y1;
    m.y1 = y;
    out += y;
  }
  return out;
}

Vowel mix(const Vowel& a, const Vowel& b, double t) {
  Vowel v{};
  for (int i = 0; i < 4; ++i) {
    v.f[i] = lerp(a.f[i], b.f[i], t);
    v.bw[i] = lerp(a.bw[i], b.bw[i], t);
  }
  return v;
}

Vowel scaled(const Vowel& v, double factor) {
  Vowel s = v;
  for (int i = 0; i < 4; ++i) {
    s.f[i] *= factor;
    // Bandwidth shrinks less than frequency: a factor of 0.64 takes 860 Hz to 550.4 but a width of
    // 110 only to 88.
    s.bw[i] *= std::sqrt(factor);
  }
  return s;
}

Voice::Voice(int rate, std::uint64_t seed) : rate_(rate), rng_(seed), rasp_rng_(seed ^ 0x5A5A5A5AULL) {
  // A low rate keeps the first, lowered to fit; the second needs room for it.
  static constexpr double kUpper[2][2] = {{4700.0, 1.6}, {6800.0, 2.0}};  // Hz, Q
  // At 22050 Hz this is 9261 and both bands fit; at 11025 it is 4630.5, so only the first is used,
  // lowered to that.
  const double top = 0.42 * rate;
  if (top >= 3800.0) upper_[uppers_++].bandpass(std::min(kUpper[0][0], top), kUpper[0][1], rate);
  if (top >= kUpper[1][0]) upper_[uppers_++].bandpass(kUpper[1][0], kUpper[1][1], rate);
}

double Voice::operator()(double f0, const Vowel& v, double buzz, double breath, double growl, double tilt,
                         double rasp, double air) {
  static constexpr double kGain[4] = {1.0, 0.6, 0.32, 0.18};
  static constexpr double kUpperGain[2] = {0.5, 0.35};
  // Tuning every 16th sample saves work, and the first call always tunes. Changes of vowel or tilt
  // can wait up to 15 samples.
  if (counter_++ % 16 == 0) {
    for (int i = 0; i < 4; ++i) formant_[i].bandpass(v.f[i], v.f[i] / v.bw[i], rate_);
    soft_.set(tilt, rate_);
    soft2_.set(tilt * 2.0, rate_);
  }
  const double raw = saw_(f0, rate_);
  if (saw_.wrapped()) {
    odd_ = !odd_;
    if (rasp > 0.0) period_gain_ = 1.0 - 0.5 * rasp * rasp_rng_.uniform();
  }
  double src = raw;
  // Weakening alternate periods makes the pattern repeat at half the pitch: 100 Hz gains a 50 Hz
  // roughness.
  if (odd_) src *= 1.0 - growl;
  src = soft2_.lowpass(soft_.lowpass(src)) * buzz;
  double noise = white(rng_) * breath;
  if (rasp > 0.0) {
    // Loudest as the folds open (the ramp of each period), and a torn edge of
    // extra noise on every period.
    const double opening = 0.5 + 0.5 * raw;
    noise *= (1.0 - rasp) + 2.0 * rasp * opening * opening;
    src *= period_gain_;
  }
  const double ex = src + noise;
  double out = 0.0;
  for (int i = 0; i < 4; ++i) out += formant_[i](ex) * kGain[i];
  if (air > 0.0) {
    // Takes the raw sawtooth, so neither tilt nor growl dulls the upper bands.
    const double bright = 0.35 * raw * buzz * period_gain_ + noise;
    for (int i = 0; i < uppers_; ++i) out += air * upper_[i](bright) * kUpperGain[i];
  }
  return out;
}

Samples reverb(const Samples& dry, int rate, double seconds, double damping, double wet, double spread) {
  static constexpr double kCombMs[] = {29.7, 37.1, 41.1, 43.7, 53.3, 31.9};
  static constexpr double kAllpassMs[] = {5.0, 1.7};
  struct Line {
    std::vector<double> buf;
    std::size_t pos = 0;
    double feedback = 0.0, filt = 0.0;
  };
  std::vector<Line> combs;
  for (double ms : kCombMs) {
    const double d = ms * (1.0 + 0.09 * spread) / 1000.0;
    Line l;
    l.buf.assign(static_cast<std::size_t>(d * rate) + 1, 0.0);
    // Sets a 60 dB fall over `seconds`: a 0.04 s delay and 1.2 s give 0.794, or 2 dB per pass, 30
    // times. Damping shortens the highs further.
    l.feedback = std::pow(10.0, -3.0 * d / seconds);
    combs.push_back(std::move(l));
  }
  std::vector<Line> passes;
  for (double ms : kAllpassMs) {
    Line l;
    l.buf.assign(static_cast<std::size_t>(ms * (1.0 + 0.13 * spread) / 1000.0 * rate) + 1, 0.0);
    passes.push_back(std::move(l));
  }
  // The output is as long as the input, so a tail needs silence already left at the end of `dry`.
  Samples out(dry.size());
  for (std::size_t i = 0; i < dry.size(); ++i) {
    double sum = 0.0;
    for (Line& c : combs) {
      const double y = c.buf[c.pos];
      c.filt = y * (1.0 - damping) + c.filt * damping;
      c.buf[c.pos] = dry[i] + c.filt * c.feedback;
      c.pos = (c.pos + 1) % c.buf.size();
      sum += y;
    }
    sum /= static_cast<double>(combs.size());
    for (Line& a : passes) {
      const double b = a.buf[a.pos];
      // An allpass step: it smears the echoes in time while leaving the strength of each frequency
      // alone.
      const double x = sum + 0.6 * b;
      a.buf[a.pos] = x;
      a.pos = (a.pos + 1) % a.buf.size();
      sum = b - 0.6 * x;
    }
    out[i] = dry[i] + wet * sum;
  }
  return out;
}

void highpass(Samples& s, double cutoff, int rate) {
  Biquad hp;
  hp.highpass(cutoff, 0.707, rate);
  for (double& x : s) x = hp(x);
}

void fade_ends(Samples& s, int rate, double in_seconds, double out_seconds) {
  const std::size_t n = s.size();
  const auto in = std::min(n, static_cast<std::size_t>(in_seconds * rate));
  for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(in);
  const auto out = std::min(n, static_cast<std::size_t>(out_seconds * rate) + 1);
  for (std::size_t i = 0; i < out; ++i) {
    // Counts back from the last sample, where the gain is 0. The fallback divisor avoids 0/0 when
    // the fade is one sample long.
    const double t = static_cast<double>(i) / static_cast<double>(out - 1 > 0 ? out - 1 : 1);
    s[n - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * t);
  }
  if (n > 0) s[n - 1] = 0.0;
}

Audio finish_in_room(int rate, Samples s, Reverb room, double low_cut, double fade_in, double fade_out) {
  // Fades come last because the reverb and the filter would both disturb ends already brought to
  // silence.
  s = reverb(s, rate, room.seconds, room.damping, room.wet);
  highpass(s, low_cut, rate);
  fade_ends(s, rate, fade_in, fade_out);
  return mono(rate, std::move(s));
}

}  // namespace assetgen::snd
