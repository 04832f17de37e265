// Human voices: the four crew members' death cries, the painting's moan and
// the launcher's laugh.
#include <cmath>

#include "sounds/synth.h"
#include "sounds/vocal.h"

namespace assetgen::snd {

namespace {

using namespace vowel;

// Common finish of a cry: strain, a small hard room, clean ends.
Audio finish_cry(int rate, Samples s, double drive, double room, double wet) {
  for (double& x : s) x = saturate(x * 3.0, drive);
  return finish_in_room(rate, std::move(s), {room, 0.4, wet}, 70.0, 0.002, 0.06);
}

}  // namespace

// Ben: a torn, rising "aaargh" that breaks and falls away.
Audio make_die1(int rate, std::size_t frames) {
  const Curve f0{{0.0, 190}, {0.06, 270}, {0.28, 350}, {0.7, 310}, {1.05, 200}, {1.3, 140}};
  const Curve buzz{{0.0, 0.0}, {0.05, 1.0}, {0.8, 0.9}, {1.15, 0.25}, {1.3, 0.0}};
  const Curve breath{{0.0, 0.5}, {0.05, 0.3}, {0.9, 0.34}, {1.2, 0.45}, {1.35, 0.0}};
  const Curve growl{{0.0, 0.5}, {0.2, 0.2}, {0.8, 0.3}, {1.2, 0.6}};
  const VowelPath v{{0.0, kAe}, {0.4, kA}, {0.95, kA}, {1.3, kO}};
  Samples s = voice_track(rate, frames, 1001, [&](double t) {
    return Shape{.f0 = f0(t), .vowel = v(t), .buzz = buzz(t), .breath = breath(t), .growl = growl(t),
                 .tilt = 2800, .vibrato = 0.025, .vibrato_hz = 6.5, .jitter = 0.03, .rasp = 0.7, .air = 0.45};
  });
  return finish_cry(rate, std::move(s), 2.0, 0.6, 0.22);
}

// Edward: a short choked cry, cut off.
Audio make_die2(int rate, std::size_t frames) {
  const Curve f0{{0.0, 170}, {0.08, 230}, {0.3, 250}, {0.55, 150}, {0.7, 105}};
  const Curve buzz{{0.0, 0.0}, {0.04, 1.0}, {0.45, 0.9}, {0.6, 0.35}, {0.68, 0.0}};
  const Curve breath{{0.0, 0.45}, {0.05, 0.28}, {0.5, 0.3}, {0.62, 0.5}, {0.75, 0.0}};
  const VowelPath v{{0.0, kUh}, {0.15, kA}, {0.45, kA}, {0.62, kU}};
  Samples s = voice_track(rate, frames, 1002, [&](double t) {
    return Shape{.f0 = f0(t), .vowel = v(t), .buzz = buzz(t), .breath = breath(t), .growl = t > 0.45 ? 0.6 : 0.25,
                 .tilt = 2200, .vibrato = 0.0, .vibrato_hz = 5.0, .jitter = 0.04, .rasp = 0.75, .air = 0.9};
  });
  return finish_cry(rate, std::move(s), 2.2, 0.5, 0.2);
}

// Joe: a drawn-out "noooo" rising into a scream.
Audio make_die3(int rate, std::size_t frames) {
  const Curve f0{{0.0, 165}, {0.15, 200}, {0.5, 300}, {0.85, 360}, {1.25, 290}, {1.55, 190}};
  const Curve buzz{{0.0, 0.0}, {0.06, 0.7}, {0.4, 1.0}, {1.2, 0.85}, {1.5, 0.0}};
  const Curve breath{{0.0, 0.3}, {0.5, 0.42}, {1.3, 0.55}, {1.55, 0.0}};
  const VowelPath v{{0.0, {{260, 1200, 2400, 3300}, {60, 200, 200, 300}}}, {0.12, kO}, {0.55, kO}, {0.9, kA}, {1.4, kAe}};
  Samples s = voice_track(rate, frames, 1003, [&](double t) {
    return Shape{.f0 = f0(t), .vowel = v(t), .buzz = buzz(t), .breath = breath(t), .growl = t > 1.1 ? 0.4 : 0.1,
                 .tilt = 1800 + 1500 * smoothstep(0.3, 1.0, t), .vibrato = 0.03, .vibrato_hz = 5.8, .jitter = 0.025,
                 .rasp = 0.6 + 0.3 * smoothstep(0.5, 1.2, t), .air = 0.35 + 0.35 * smoothstep(0.4, 1.0, t)};
  });
  return finish_cry(rate, std::move(s), 1.8, 0.7, 0.22);
}

// Harry: a long agonised scream that sinks into a gurgle.
Audio make_die4(int rate, std::size_t frames) {
  const Curve f0{{0.0, 240}, {0.12, 330}, {0.45, 430}, {1.1, 390}, {1.6, 260}, {2.0, 150}, {2.35, 95}};
  const Curve buzz{{0.0, 0.0}, {0.07, 1.0}, {1.2, 0.95}, {1.8, 0.6}, {2.2, 0.3}, {2.4, 0.0}};
  const Curve breath{{0.0, 0.4}, {0.1, 0.28}, {1.3, 0.32}, {2.0, 0.5}, {2.45, 0.0}};
  const Curve growl{{0.0, 0.2}, {1.0, 0.25}, {1.7, 0.5}, {2.1, 0.8}};
  const VowelPath v{{0.0, kAe}, {0.5, kA}, {1.2, kE}, {1.7, kA}, {2.1, kO}, {2.4, kU}};
  Wander bubbles(1014, 24.0);
  Samples s = voice_track(rate, frames, 1004, [&](double t) {
    return Shape{.f0 = f0(t), .vowel = v(t), .buzz = buzz(t), .breath = breath(t), .growl = growl(t),
                 .tilt = 3000 - 1400 * smoothstep(1.4, 2.2, t), .vibrato = 0.03, .vibrato_hz = 6.0,
                 .jitter = 0.02 + 0.06 * smoothstep(1.5, 2.3, t), .rasp = 0.6 + 0.3 * smoothstep(1.4, 2.2, t),
                 .air = 0.5 - 0.25 * smoothstep(1.4, 2.2, t)};
  });
  // The gurgle: the last second of the voice chopped by wet bubbles.
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double b = bubbles(rate);
    const double chop = b > 0.2 ? 1.0 : 0.25;
    s[i] *= lerp(1.0, chop, smoothstep(1.6, 2.0, t));
  }
  return finish_cry(rate, std::move(s), 2.0, 0.8, 0.24);
}

// The haunted painting's moan: a hollow, breathy "oooOOOooh" of two ghostly
// voices a little apart, in a large cold hall.
Audio make_moan(int rate, std::size_t frames) {
  const Curve f0{{0.0, 96}, {0.45, 128}, {0.9, 118}, {1.35, 84}};
  const Curve level{{0.0, 0.0}, {0.25, 0.8}, {0.6, 1.0}, {1.05, 0.7}, {1.38, 0.0}};
  const VowelPath v{{0.0, kU}, {0.4, kO}, {0.75, kA}, {1.2, kU}};
  Samples s(frames, 0.0);
  for (int k = 0; k < 2; ++k) {
    const double detune = k == 0 ? 1.0 : 1.012;
    const Samples one = voice_track(rate, frames, 1100 + static_cast<std::uint64_t>(k), [&](double t) {
      const double l = level(t);
      return Shape{.f0 = f0(t) * detune, .vowel = v(t), .buzz = l, .breath = 0.45 * l, .growl = 0.1,
                   .tilt = 900, .vibrato = 0.02, .vibrato_hz = 3.5 + k, .jitter = 0.015, .rasp = 0.3};
    });
    add_into(s, one, 1.0);
  }
  // Pressed hard, so it fills the hall at the level it peaks at.
  for (double& x : s) x = saturate(x * 6.0, 3.0);
  return finish_in_room(rate, std::move(s), {2.2, 0.5, 0.55}, 50.0, 0.01, 0.08);
}

// The launcher's laugh: a low chuckle, a mad run of "ha"s, a long falling
// "haaa" into the dark.
Audio make_laugh(int rate, std::size_t frames) {
  struct Syllable {
    double start, length, f0, level;
  };
  std::vector<Syllable> syllables = {{0.05, 0.12, 118, 0.45}, {0.25, 0.12, 112, 0.5}, {0.45, 0.13, 108, 0.55}};
  for (int k = 0; k < 7; ++k) {
    syllables.push_back({0.72 + 0.2 * k, 0.15, 215.0 - 9.0 * k, 1.0 - 0.03 * k});
  }
  syllables.push_back({2.16, 0.92, 175, 0.95});  // the long last one, falling

  const VowelPath chuckle{{0.0, kE}, {0.6, kUh}};
  Samples s = voice_track(rate, frames, 1200, [&](double t) {
    for (const Syllable& y : syllables) {
      if (t < y.start || t >= y.start + y.length + 0.03) continue;
      const double u = (t - y.start) / y.length;  // 0..1 across the syllable
      const bool last = y.length > 0.5;
      const double f = last ? y.f0 * (1.0 - 0.5 * smoothstep(0.1, 1.0, u)) : y.f0 * (1.06 - 0.14 * u);
      const double voiced = smoothstep(0.1, 0.25, u) * (1.0 - (last ? smoothstep(0.7, 1.0, u) : smoothstep(0.55, 0.8, u)));
      const double aspirate = 1.0 - smoothstep(0.0, 0.3, u) * (last ? 0.7 : 0.85);
      const Vowel vw = t < 0.65 ? chuckle(t) : (last ? mix(kA, kO, smoothstep(0.4, 1.0, u)) : kA);
      return Shape{.f0 = f, .vowel = scaled(vw, 0.9), .buzz = voiced * y.level,
                   .breath = 0.22 * aspirate * y.level * (1.0 - smoothstep(0.9, 1.1, u)), .growl = last ? 0.35 : 0.2,
                   .tilt = 1700, .vibrato = last ? 0.04 : 0.0, .vibrato_hz = 7.0, .jitter = 0.02};
    }
    return Shape{.f0 = 110, .vowel = kUh, .buzz = 0.0, .breath = 0.0};
  });
  // Pressed hard, a mad edge on it, and the room filling the breaths between.
  for (double& x : s) x = saturate(x * 4.0, 2.8);
  return finish_in_room(rate, std::move(s), {1.4, 0.45, 0.36}, 60.0, 0.0, 0.1);
}

}  // namespace assetgen::snd
