// The floor hums: seamless loops. Every tone completes a whole number of
// cycles in the loop, every modulation too, and noise, filters and echoes are
// run around the loop several times so the last sample flows into the first.
// Each hum has its body between 80 and 300 Hz, where a laptop's speakers
// still play, with any sub-bass under it as a floor for big speakers.
#include <cmath>
#include <cstdint>

#include "sounds/synth.h"

namespace assetgen::snd {

namespace {

class Loop {
 public:
  Loop(int rate, std::size_t frames) : rate_(rate), n_(frames) {}
  std::size_t size() const { return n_; }
  int rate() const { return rate_; }
  // Whole cycles per loop nearest to a frequency.
  std::int64_t cycles(double hz) const {
    const auto k = std::llround(hz * static_cast<double>(n_) / rate_);
    return k < 1 ? 1 : k;
  }
  // A sine of k cycles per loop at sample i, exact at the seam.
  double tone(std::size_t i, std::int64_t k, double phase = 0.0) const {
    const auto wrapped = static_cast<std::int64_t>((static_cast<std::uint64_t>(k) * i) % n_);
    return std::sin(kTau * (static_cast<double>(wrapped) / static_cast<double>(n_) + phase));
  }
  // Position 0..1 in the loop.
  double where(std::size_t i) const { return static_cast<double>(i) / static_cast<double>(n_); }

 private:
  int rate_;
  std::size_t n_;
};

// Runs `process` (Samples -> Samples, same length) over three copies of the
// loop and keeps the last: filters and echoes then wrap around the seam.
template <typename F>
Samples around(const Samples& loop, F process) {
  Samples three;
  three.reserve(loop.size() * 3);
  for (int k = 0; k < 3; ++k) three.insert(three.end(), loop.begin(), loop.end());
  const Samples out = process(three);
  return Samples(out.end() - static_cast<std::ptrdiff_t>(loop.size()), out.end());
}

Samples noise(const Loop& l, std::uint64_t seed) {
  Rng rng(seed);
  Samples s(l.size());
  for (double& x : s) x = white(rng);
  return s;
}

// Noise through a band (or low/high pass) that is itself periodic in the loop.
template <typename Setup>
Samples filtered_noise(const Loop& l, std::uint64_t seed, Setup setup) {
  return around(noise(l, seed), [&](const Samples& in) {
    Biquad f;
    Samples out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (i % 32 == 0) setup(f, l.where(i % l.size()));
      out[i] = f(in[i]);
    }
    return out;
  });
}

// Adds an event into the loop, its end wrapping round to the start.
void add_wrapped(Samples& loop, const Samples& event, std::size_t at, double gain) {
  for (std::size_t i = 0; i < event.size(); ++i) loop[(at + i) % loop.size()] += gain * event[i];
}

Audio finish_loop(const Loop& l, Samples s, double room, double wet) {
  if (wet > 0.0) s = around(s, [&](const Samples& in) { return reverb(in, l.rate(), room, 0.5, wet); });
  s = around(s, [&](const Samples& in) {
    Samples out = in;
    highpass(out, 22.0, l.rate());
    return out;
  });
  double mean = 0.0;
  for (double x : s) mean += x;
  mean /= static_cast<double>(s.size());
  for (double& x : s) x -= mean;
  return mono(l.rate(), std::move(s));
}

double lfo(const Loop& l, std::size_t i, std::int64_t cycles, double phase = 0.0) {
  return 0.5 + 0.5 * l.tone(i, cycles, phase);
}

}  // namespace

// A dead crew member's channel: static hiss over the buzz of rectified mains
// (100 Hz and its harmonics).
Audio make_hum0(int rate, std::size_t frames) {
  const Loop l(rate, frames);
  const Samples hiss = filtered_noise(l, 4001, [&](Biquad& f, double) { f.bandpass(3200, 0.6, rate); });
  const Samples crackle = noise(l, 4002);
  const std::int64_t mains = l.cycles(50.0);
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double gust = 0.75 + 0.25 * lfo(l, i, 3) * lfo(l, i, 7, 0.3);
    const double pop = std::abs(crackle[i]) > 0.9985 ? crackle[i] * 0.7 : 0.0;
    const double buzz = 0.25 * l.tone(i, mains) + l.tone(i, 2 * mains) + 0.7 * l.tone(i, 3 * mains, 0.1) +
                        0.55 * l.tone(i, 4 * mains, 0.2) + 0.3 * l.tone(i, 6 * mains, 0.3);
    s[i] = 0.2 * hiss[i] * gust + 0.6 * pop + 0.3 * buzz;
  }
  return finish_loop(l, std::move(s), 0.0, 0.0);
}

// Floor 1: the ventilation of the upper deck, a drone with slow beats over
// the rush of the ducts.
Audio make_hum1(int rate, std::size_t frames) {
  const Loop l(rate, frames);
  const Samples rumble = filtered_noise(l, 4101, [&](Biquad& f, double) { f.bandpass(140, 1.0, rate); });
  const Samples air = filtered_noise(l, 4102, [&](Biquad& f, double w) {
    f.bandpass(520 + 140 * std::sin(kTau * w), 0.9, rate);
  });
  const std::int64_t sub = l.cycles(55.0);
  const std::int64_t base = 2 * sub;
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double drone = l.tone(i, base) + 0.8 * l.tone(i, base + 1, 0.2) + 0.5 * l.tone(i, 2 * base, 0.4) +
                         0.3 * l.tone(i, 3 * base + 1, 0.7);
    s[i] = 0.12 * l.tone(i, sub) + 0.3 * drone + 1.2 * rumble[i] + 0.35 * air[i] * (0.7 + 0.3 * lfo(l, i, 2));
  }
  return finish_loop(l, std::move(s), 1.2, 0.25);
}

// Floor 2: machinery below the plating, an engine pulsing with a ringing
// band of metal.
Audio make_hum2(int rate, std::size_t frames) {
  const Loop l(rate, frames);
  const Samples ring = filtered_noise(l, 4201, [&](Biquad& f, double) { f.bandpass(1210, 14.0, rate); });
  const Samples grind = filtered_noise(l, 4202, [&](Biquad& f, double) { f.bandpass(240, 1.2, rate); });
  const std::int64_t base = l.cycles(82.0);
  const std::int64_t pulse = l.cycles(1.5);
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double beat = 0.55 + 0.45 * std::pow(lfo(l, i, pulse), 3.0);
    const double engine = l.tone(i, base) + 0.7 * l.tone(i, 2 * base, 0.25) + 0.45 * l.tone(i, 3 * base, 0.5) +
                          0.25 * l.tone(i, 5 * base, 0.1);
    s[i] = 0.08 * l.tone(i, base / 2) + 0.32 * engine * beat + 0.9 * grind[i] * beat +
           1.4 * ring[i] * (0.3 + 0.7 * lfo(l, i, 1, 0.6));
  }
  return finish_loop(l, std::move(s), 1.0, 0.2);
}

// Floor 3: colder and deeper, a drone of uneven partials and a wind
// whistling through vents.
Audio make_hum3(int rate, std::size_t frames) {
  const Loop l(rate, frames);
  const Samples wind = filtered_noise(l, 4301, [&](Biquad& f, double w) {
    f.bandpass(1000 + 400 * std::sin(kTau * w) + 150 * std::sin(kTau * 3.0 * w + 1.0), 9.0, rate);
  });
  const Samples floor_noise = filtered_noise(l, 4302, [&](Biquad& f, double) { f.bandpass(160, 1.0, rate); });
  const double partials[][2] = {{36.0, 0.3}, {84.3, 1.0}, {112.7, 0.6}, {161.4, 0.5}, {229.0, 0.35}, {297.0, 0.15}};
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    double drone = 0.0;
    double phase = 0.0;
    for (const auto& [hz, level] : partials) {
      drone += level * l.tone(i, l.cycles(hz), phase);
      phase += 0.17;
    }
    s[i] = 0.3 * drone * (0.8 + 0.2 * lfo(l, i, 3)) + 1.3 * wind[i] * lfo(l, i, 1, 0.1) + 1.0 * floor_noise[i];
  }
  return finish_loop(l, std::move(s), 1.6, 0.3);
}

// Floor 4: a slow-beating drone and, twice a loop, the hull groaning far off.
Audio make_hum4(int rate, std::size_t frames) {
  const Loop l(rate, frames);
  const Samples rumble = filtered_noise(l, 4401, [&](Biquad& f, double) { f.bandpass(120, 1.0, rate); });
  const std::int64_t base = l.cycles(90.0);
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double drone = l.tone(i, base) + 0.9 * l.tone(i, base + 3, 0.3) + 0.4 * l.tone(i, 2 * base + 1, 0.6) +
                         0.2 * l.tone(i, 3 * base - 2, 0.15);
    s[i] = 0.1 * l.tone(i, base / 2) + 0.3 * drone + 1.2 * rumble[i];
  }
  // Distant groans of stressed metal: gliding buzz through two resonances.
  const double groans[][3] = {{0.12, 92.0, 68.0}, {0.61, 74.0, 97.0}};  // where, from Hz, to Hz
  for (int g = 0; g < 2; ++g) {
    const auto len = static_cast<std::size_t>(2.2 * rate);
    Samples ev(len);
    Saw saw;
    Biquad r1, r2;
    r1.bandpass(430 + 60 * g, 6.0, rate);
    r2.bandpass(910 - 80 * g, 8.0, rate);
    for (std::size_t i = 0; i < len; ++i) {
      const double u = static_cast<double>(i) / static_cast<double>(len);
      const double v = saw(lerp(groans[g][1], groans[g][2], u), rate);
      ev[i] = (r1(v) + 0.7 * r2(v)) * std::sin(kPi * u) * std::sin(kPi * u);
    }
    add_wrapped(s, ev, static_cast<std::size_t>(groans[g][0] * static_cast<double>(frames)), 0.55);
  }
  return finish_loop(l, std::move(s), 2.2, 0.4);
}

// Floor 5, the deepest: a heavy throb like a heart in the walls, grinding
// below and a thin tone high above.
Audio make_hum5(int rate, std::size_t frames) {
  const Loop l(rate, frames);
  const Samples grind = filtered_noise(l, 4501, [&](Biquad& f, double) { f.bandpass(250, 2.0, rate); });
  const Samples rumble = filtered_noise(l, 4502, [&](Biquad& f, double) { f.bandpass(110, 1.0, rate); });
  const std::int64_t sub = l.cycles(31.0);
  const std::int64_t throb = l.cycles(1.1);
  const std::int64_t high = l.cycles(880.0);
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = lfo(l, i, throb);
    const double beat = 0.35 + 0.65 * std::pow(t, 4.0);
    const double vib = 0.004 * std::sin(kTau * l.where(i) * 11.0);  // 11 wobbles per loop
    const double heart = 0.3 * l.tone(i, sub) + 0.5 * l.tone(i, 3 * sub, 0.2) + 0.4 * l.tone(i, 4 * sub, 0.4) +
                         0.35 * l.tone(i, 6 * sub, 0.6);
    s[i] = 0.45 * heart * beat + 1.1 * grind[i] * (0.6 + 0.4 * beat) + 1.0 * rumble[i] +
           0.035 * l.tone(i, high, vib) * lfo(l, i, 2, 0.5);
  }
  return finish_loop(l, std::move(s), 1.4, 0.3);
}

}  // namespace assetgen::snd
