// Shared shaping of voiced sounds: a throat driven along curves of pitch,
// vowel and breath, used for the crew's cries, the moan, the laugh and the
// creatures.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "sounds/dsp.h"

namespace assetgen::snd {

// Vowels at points in time, blended in between.
class VowelPath {
 public:
  VowelPath(std::initializer_list<std::pair<double, Vowel>> points) : points_(points) {}
  Vowel operator()(double t) const;

 private:
  std::vector<std::pair<double, Vowel>> points_;
};

// What the throat does at one moment.
struct Shape {
  double f0;
  Vowel vowel;
  double buzz, breath;
  double growl = 0.0;
  double tilt = 1500.0;
  double vibrato = 0.0;     // depth as a fraction of the pitch
  double vibrato_hz = 5.5;
  double jitter = 0.01;     // random pitch wobble, fraction of the pitch
  double rasp = 0.0;        // breath riding the vocal folds (Voice)
  double air = 0.0;         // the upper formants (Voice)
};

// Runs a Voice over `frames` samples, asking `shape` (a callable taking the
// time in seconds) how to sound at each one.
template <typename ShapeAt>
Samples voice_track(int rate, std::size_t frames, std::uint64_t seed, ShapeAt shape) {
  Voice voice(rate, seed);
  Wander jitter(seed + 17, 35.0);
  Sine vibrato;
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const Shape p = shape(t);
    const double wobble = 1.0 + p.jitter * jitter(rate) + p.vibrato * vibrato(p.vibrato_hz, rate);
    s[i] = voice(p.f0 * wobble, p.vowel, p.buzz, p.breath, p.growl, p.tilt, p.rasp, p.air);
  }
  return s;
}

// Mixes `src` into `dst` with a gain.
void add_into(Samples& dst, const Samples& src, double gain);

}  // namespace assetgen::snd
