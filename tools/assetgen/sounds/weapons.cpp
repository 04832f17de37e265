// Gunshots, the minimap snap and boots on a metal ladder.
#include <cmath>

#include "sounds/synth.h"

namespace assetgen::snd {

namespace {

// One gunshot, built for small speakers: a crack of band-limited noise held
// for a couple of tens of milliseconds with its energy in 1 to 5 kHz (where
// a laptop plays loudest), a short mid-range blast, a low punch sweeping
// down about 9 dB under the crack, a quiet rumbling tail and the room's echo;
// optionally the mechanism afterwards.
struct Gun {
  std::uint64_t seed;
  double crack_hold, crack_tau;  // seconds at full level, then the fall's time constant
  double crack_low, crack_high;  // the crack's band, Hz
  double body_tau;
  double punch_from, punch_to, punch_tau, punch_level;
  double tail_tau, tail_level;
  double room_seconds, room_wet;
  double mech_at[2];  // seconds, 0 = none
  double mech_pitch;
};

// A short metallic clack (bolt, pump or casing), added at time `at`.
void add_clack(Samples& s, int rate, double at, double pitch, double level, std::uint64_t seed) {
  Rng rng(seed);
  Modes body(rate, {{820 * pitch, 0.030}, {1930 * pitch, 0.022}, {3170 * pitch, 0.015}, {4410 * pitch, 0.010}});
  Biquad knock;
  knock.lowpass(900, 0.8, rate);
  const auto start = static_cast<std::size_t>(at * rate);
  for (std::size_t i = start; i < s.size() && i < start + static_cast<std::size_t>(0.2 * rate); ++i) {
    const double t = static_cast<double>(i - start) / rate;
    const double burst = white(rng) * std::exp(-t / 0.0015);
    s[i] += level * (0.5 * body(burst) + 0.6 * knock(burst) * std::exp(-t / 0.012));
  }
}

// Full level for `hold` seconds after a 0.4 ms rise, then an exponential fall.
double held_strike(double t, double hold, double tau) {
  if (t < 0.0) return 0.0;
  if (t < 0.0004) return t / 0.0004;
  return t < hold ? 1.0 : std::exp(-(t - hold) / tau);
}

Audio gunshot(const Gun& g, int rate, std::size_t frames) {
  Rng rng(g.seed);
  Wander rumble(g.seed + 1, 18.0);
  Samples s(frames);
  // The crack's noise is band-limited, clipped hard and band-limited again:
  // dense, with little between its peaks and its body, so it is loud for
  // the peak it reaches.
  Biquad crack_band[4], crack_hp1, crack_hp2, crack_lp1, crack_lp2, crack_ring, body_bp, tail_lp;
  for (int k = 0; k < 2; ++k) {
    crack_band[k].highpass(g.crack_low, 0.7, rate);
    crack_band[k + 2].lowpass(g.crack_high, 0.7, rate);
  }
  crack_hp1.highpass(g.crack_low, 0.7, rate);
  crack_hp2.highpass(g.crack_low, 0.7, rate);
  crack_lp1.lowpass(g.crack_high, 0.7, rate);
  crack_lp2.lowpass(g.crack_high, 0.7, rate);
  crack_ring.peak(std::sqrt(g.crack_low * g.crack_high), 1.2, 4.0, rate);  // the barrel's ring
  body_bp.bandpass(600, 1.2, rate);
  tail_lp.lowpass(420, 0.7, rate);
  Sine punch;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double n = white(rng);
    double raw = n;
    for (Biquad& f : crack_band) raw = f(raw);
    const double band = crack_lp2(crack_lp1(crack_hp2(crack_hp1(saturate(4.0 * raw, 3.0)))));
    // The crack, and its ring in the room's metal well under it.
    const double crack_level = held_strike(t, g.crack_hold, g.crack_tau) + 0.12 * strike(t, 0.0004, 0.07);
    const double crack = crack_ring(band) * crack_level;
    const double body = body_bp(n) * strike(t, 0.0008, g.body_tau) * 0.8;
    const double f = g.punch_to + (g.punch_from - g.punch_to) * std::exp(-t / 0.02);
    const double boom = punch(f, rate) * strike(t, 0.002, g.punch_tau) * g.punch_level;
    const double tail = tail_lp(n) * (0.75 + 0.5 * rumble(rate)) * strike(t, 0.03, g.tail_tau) * g.tail_level;
    s[i] = saturate(crack + body + boom + tail, 1.4);
  }
  for (double at : g.mech_at) {
    if (at > 0.0) add_clack(s, rate, at, g.mech_pitch, 0.12, g.seed + static_cast<std::uint64_t>(at * 1000));
  }
  return finish_in_room(rate, std::move(s), {g.room_seconds, 0.45, g.room_wet}, 45.0, 0.0, 0.06);
}

}  // namespace

// A heavy pump gun: the longest crack over a deep punch, a long corridor
// echo, the pump worked twice.
Audio make_shoot1(int rate, std::size_t frames) {
  return gunshot({.seed = 101, .crack_hold = 0.005, .crack_tau = 0.008, .crack_low = 1000, .crack_high = 4200,
                  .body_tau = 0.064, .punch_from = 160, .punch_to = 55, .punch_tau = 0.07, .punch_level = 0.29,
                  .tail_tau = 0.3, .tail_level = 0.08, .room_seconds = 1.8, .room_wet = 0.5, .mech_at = {0.66, 0.83},
                  .mech_pitch = 0.8},
                 rate, frames);
}

// A pistol: a short sharp crack, a small punch, a casing ringing on the floor.
Audio make_shoot2(int rate, std::size_t frames) {
  return gunshot({.seed = 202, .crack_hold = 0.007, .crack_tau = 0.008, .crack_low = 1300, .crack_high = 5000,
                  .body_tau = 0.04, .punch_from = 220, .punch_to = 80, .punch_tau = 0.04, .punch_level = 0.38,
                  .tail_tau = 0.15, .tail_level = 0.06, .room_seconds = 0.8, .room_wet = 0.44, .mech_at = {0.42, 0.0},
                  .mech_pitch = 1.6},
                 rate, frames);
}

// A rifle: hard and bright, a rolling tail, the bolt cycling.
Audio make_shoot3(int rate, std::size_t frames) {
  return gunshot({.seed = 303, .crack_hold = 0.005, .crack_tau = 0.009, .crack_low = 1200, .crack_high = 5000,
                  .body_tau = 0.056, .punch_from = 190, .punch_to = 65, .punch_tau = 0.06, .punch_level = 0.34,
                  .tail_tau = 0.25, .tail_level = 0.08, .room_seconds = 1.5, .room_wet = 0.48, .mech_at = {0.52, 0.0},
                  .mech_pitch = 1.1},
                 rate, frames);
}

// A short carbine: dry and tight.
Audio make_shoot4(int rate, std::size_t frames) {
  return gunshot({.seed = 404, .crack_hold = 0.008, .crack_tau = 0.008, .crack_low = 1100, .crack_high = 4600,
                  .body_tau = 0.032, .punch_from = 240, .punch_to = 85, .punch_tau = 0.035, .punch_level = 0.41,
                  .tail_tau = 0.12, .tail_level = 0.05, .room_seconds = 0.6, .room_wet = 0.4, .mech_at = {0.0, 0.0},
                  .mech_pitch = 1.0},
                 rate, frames);
}

// The minimap snap: a switch pressed and latching.
Audio make_snap(int rate, std::size_t frames) {
  Samples s(frames, 0.0);
  add_clack(s, rate, 0.004, 2.6, 1.0, 505);
  add_clack(s, rate, 0.032, 3.1, 0.55, 506);
  return finish_in_room(rate, std::move(s), {0.25, 0.3, 0.18}, 120.0, 0.0, 0.03);
}

// Boots on the rungs of a steel ladder: four ringing clanks with a thud each,
// the ladder rattling between them.
Audio make_ladder(int rate, std::size_t frames) {
  Samples s(frames, 0.0);
  Rng rng(606);
  const double hits[] = {0.02, 0.39, 0.75, 1.12};
  const double levels[] = {1.0, 0.8, 0.92, 0.7};
  for (int h = 0; h < 4; ++h) {
    const double detune = rng.uniform(0.96, 1.04);
    Modes rung(rate, {{389 * detune, 0.18}, {1043 * detune, 0.14}, {1697 * detune, 0.11}, {2478 * detune, 0.08},
                      {3321 * detune, 0.05}, {4430 * detune, 0.035}});
    Biquad thud_lp, hit_lp;
    thud_lp.lowpass(170, 0.9, rate);
    hit_lp.lowpass(2600, 0.7, rate);
    const auto start = static_cast<std::size_t>(hits[h] * rate);
    for (std::size_t i = start; i < frames; ++i) {
      const double t = static_cast<double>(i - start) / rate;
      const double n = white(rng);
      const double excite = hit_lp(n) * std::exp(-t / 0.003);
      const double thud = thud_lp(n) * std::exp(-t / 0.035) * 5.0;
      s[i] += levels[h] * (0.35 * rung(excite) + thud + 0.25 * excite);
    }
  }
  // A faint rattle of the loose ladder between the steps.
  Biquad rattle_bp;
  rattle_bp.bandpass(2100, 4.0, rate);
  Wander shake(607, 23.0);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double w = shake(rate);
    s[i] += rattle_bp(white(rng)) * (w > 0.55 ? 0.25 : 0.02) * smoothstep(0.0, 0.1, t) * (1.0 - smoothstep(1.2, 1.5, t));
  }
  return finish_in_room(rate, std::move(s), {0.9, 0.35, 0.3}, 40.0, 0.0, 0.08);
}

}  // namespace assetgen::snd
