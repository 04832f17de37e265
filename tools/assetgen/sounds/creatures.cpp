// The creatures: the aliens' growl, the boss's roar, the bull's bellow and
// the shriek of a dying enemy.
#include <cmath>

#include "sounds/synth.h"
#include "sounds/vocal.h"

namespace assetgen::snd {

namespace {

using namespace vowel;

// Wet throat noise: hiss through a resonance that glides, chopped into
// bubbles by a random gate.
Samples throat_hiss(int rate, std::size_t frames, std::uint64_t seed, const Curve& centre, const Curve& level,
                    double bubble_hz) {
  Rng rng(seed);
  Wander gate(seed + 1, bubble_hz);
  Biquad bp;
  Samples s(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    bp.bandpass(centre(t), 2.5, rate);
    const double g = gate(rate);
    s[i] = bp(white(rng)) * level(t) * (0.55 + 0.45 * g);
  }
  return s;
}

Audio finish_beast(int rate, Samples s, double drive, double room, double wet) {
  for (double& x : s) x = saturate(x * 2.5, drive);
  return finish_in_room(rate, std::move(s), {room, 0.45, wet}, 32.0, 0.003, 0.08);
}

}  // namespace

// An alien lunging: a rasping, wet growl that rises to a hiss.
Audio make_groar(int rate, std::size_t frames) {
  const Curve f0{{0.0, 105}, {0.15, 150}, {0.55, 185}, {0.9, 130}, {1.15, 90}};
  const Curve level{{0.0, 0.0}, {0.06, 0.9}, {0.5, 1.0}, {1.0, 0.5}, {1.2, 0.0}};
  const VowelPath v{{0.0, scaled(kO, 0.85)}, {0.4, scaled(kAe, 0.85)}, {1.0, scaled(kA, 0.8)}};
  Samples s = voice_track(rate, frames, 2001, [&](double t) {
    const double l = level(t);
    return Shape{.f0 = f0(t), .vowel = v(t), .buzz = l, .breath = 0.45 * l, .growl = 0.75, .tilt = 1600,
                 .vibrato = 0.0, .vibrato_hz = 5.0, .jitter = 0.08};
  });
  add_into(s, throat_hiss(rate, frames, 2002, Curve{{0.0, 2400}, {0.6, 3400}, {1.2, 1800}},
                          Curve{{0.0, 0.0}, {0.1, 0.3}, {0.6, 0.55}, {1.2, 0.0}}, 28.0),
           1.0);
  return finish_beast(rate, std::move(s), 2.2, 0.8, 0.25);
}

// The boss: a huge, deep roar from two throats and a chest that booms under
// them, shaking the room.
Audio make_roar(int rate, std::size_t frames) {
  const Curve f0{{0.0, 58}, {0.2, 82}, {0.8, 96}, {1.4, 78}, {1.85, 52}};
  const Curve level{{0.0, 0.0}, {0.12, 0.85}, {0.7, 1.0}, {1.5, 0.6}, {1.9, 0.0}};
  const VowelPath v{{0.0, scaled(kU, 0.62)}, {0.35, scaled(kA, 0.62)}, {1.3, scaled(kAe, 0.64)}, {1.8, scaled(kO, 0.6)}};
  Samples s(frames, 0.0);
  const double throats[2][2] = {{1.0, 1.0}, {2.01, 0.35}};  // pitch ratio, level
  for (int k = 0; k < 2; ++k) {
    const Samples one = voice_track(rate, frames, 2101 + static_cast<std::uint64_t>(k), [&](double t) {
      const double l = level(t) * throats[k][1];
      return Shape{.f0 = f0(t) * throats[k][0], .vowel = v(t), .buzz = l, .breath = 0.5 * l, .growl = 0.8,
                   .tilt = 1200, .vibrato = 0.015, .vibrato_hz = 4.0, .jitter = 0.07};
    });
    add_into(s, one, 1.0);
  }
  add_into(s, throat_hiss(rate, frames, 2103, Curve{{0.0, 900}, {0.8, 1500}, {1.9, 700}},
                          Curve{{0.0, 0.0}, {0.2, 0.25}, {0.9, 0.35}, {1.9, 0.0}}, 17.0),
           1.0);
  // The chest: the roar's pitch and its octave as a round boom through the
  // body's low resonance, rough with the same growl.
  Sine chest, chest_octave;
  Biquad barrel;
  barrel.bandpass(110, 1.1, rate);
  Wander shake(2104, 14.0);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = f0(t);
    const double boom = chest(f, rate) + 0.6 * chest_octave(2.0 * f, rate);
    s[i] += 0.06 * barrel(boom * (0.8 + 0.2 * shake(rate))) * level(t) + 0.012 * boom * level(t);
  }
  return finish_beast(rate, std::move(s), 2.0, 1.4, 0.32);
}

// The bull: a snort, then a long bellow that swells and sinks, and a last
// snort.
Audio make_bullroar(int rate, std::size_t frames) {
  const Curve f0{{0.0, 70}, {0.35, 72}, {0.9, 112}, {1.6, 98}, {2.3, 62}};
  const Curve level{{0.0, 0.0}, {0.25, 0.0}, {0.45, 0.8}, {1.0, 1.0}, {1.9, 0.75}, {2.35, 0.0}};
  const VowelPath v{{0.3, scaled(kU, 0.7)}, {0.8, scaled(kO, 0.7)}, {1.3, scaled(kA, 0.72)}, {2.2, scaled(kO, 0.68)}};
  Samples s = voice_track(rate, frames, 2201, [&](double t) {
    const double l = level(t);
    return Shape{.f0 = f0(t), .vowel = v(t), .buzz = l, .breath = 0.35 * l, .growl = 0.45, .tilt = 1100,
                 .vibrato = 0.02, .vibrato_hz = 3.0, .jitter = 0.05};
  });
  // Snorts: short bursts of breath through the nose.
  add_into(s, throat_hiss(rate, frames, 2202, Curve{{0.0, 700}, {0.2, 1100}, {2.4, 650}, {2.6, 900}},
                          Curve{{0.0, 0.0}, {0.03, 1.2}, {0.22, 0.0}, {2.38, 0.0}, {2.42, 0.9}, {2.62, 0.0}}, 30.0),
           1.0);
  return finish_beast(rate, std::move(s), 1.8, 1.2, 0.3);
}

// A dying enemy: the wet splatter of the hit just after the shot's crack
// (so the two do not peak together), then a high shriek, bright with a band
// of screech above its voice, that collapses into a wet gurgle.
Audio make_death(int rate, std::size_t frames) {
  const Curve f0{{0.0, 620}, {0.08, 880}, {0.3, 520}, {0.55, 230}, {0.85, 95}};
  const Curve level{{0.0, 0.0}, {0.04, 0.0}, {0.07, 1.0}, {0.4, 0.8}, {0.8, 0.45}, {0.95, 0.0}};
  const VowelPath v{{0.0, kI}, {0.15, kAe}, {0.45, kO}, {0.8, kU}};
  Wander bubbles(2302, 26.0);
  Samples s = voice_track(rate, frames, 2301, [&](double t) {
    const double l = level(t);
    return Shape{.f0 = f0(t), .vowel = v(t), .buzz = l, .breath = 0.35 * l,
                 .growl = 0.2 + 0.6 * smoothstep(0.3, 0.7, t), .tilt = 4200, .vibrato = 0.04, .vibrato_hz = 9.0,
                 .jitter = 0.05, .rasp = 0.5, .air = 1.0 - smoothstep(0.3, 0.6, t)};
  });
  // The screech: the shriek's own buzz, clipped hard and kept above 2.5 kHz.
  Biquad screech_hp1, screech_hp2;
  screech_hp1.highpass(2500, 0.7, rate);
  screech_hp2.highpass(2500, 0.7, rate);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    s[i] += 0.3 * screech_hp2(screech_hp1(saturate(6.0 * s[i], 3.0))) * (1.0 - smoothstep(0.25, 0.5, t));
  }
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double chop = bubbles(rate) > 0.1 ? 1.0 : 0.2;
    s[i] *= lerp(1.0, chop, smoothstep(0.4, 0.65, t));
  }
  // The splatter of the hit.
  const Curve splatter{{0.0, 0.0}, {0.03, 0.0}, {0.04, 0.9}, {0.15, 0.0}, {0.5, 0.0}, {0.6, 0.25}, {0.9, 0.0}};
  add_into(s, throat_hiss(rate, frames, 2303, Curve{{0.0, 1500}, {0.15, 600}}, splatter, 40.0), 1.0);
  return finish_beast(rate, std::move(s), 2.0, 0.6, 0.22);
}

}  // namespace assetgen::snd
