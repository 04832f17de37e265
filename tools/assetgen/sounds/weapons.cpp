// Gunshots, the minimap snap and boots on a metal ladder.
#include <cmath>

#include "sounds/synth.h"

namespace assetgen::snd {

namespace {

// One gunshot: a bright crack, a noisy blast body, a low punch sweeping down,
// a rumbling tail and the room's echo; optionally the mechanism afterwards.
struct Gun {
  std::uint64_t seed;
  double crack_tau, crack_level;
  double body_tau, body_cutoff;
  double punch_from, punch_to, punch_tau;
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

Audio gunshot(const Gun& g, int rate, std::size_t frames) {
  Rng rng(g.seed);
  Wander rumble(g.seed + 1, 18.0);
  Samples s(frames);
  Biquad crack_hp, body_lp, tail_lp;
  crack_hp.highpass(1800, 0.7, rate);
  tail_lp.lowpass(520, 0.7, rate);
  Sine punch;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double n = white(rng);
    const double crack = crack_hp(n) * std::exp(-t / g.crack_tau) * g.crack_level;
    body_lp.lowpass(300.0 + g.body_cutoff * std::exp(-t / (2.5 * g.body_tau)), 0.9, rate);
    const double body = body_lp(n) * strike(t, 0.0008, g.body_tau) * 1.2;
    const double f = g.punch_to + (g.punch_from - g.punch_to) * std::exp(-t / 0.025);
    const double boom = punch(f, rate) * strike(t, 0.002, g.punch_tau) * 1.1;
    const double tail = tail_lp(n) * (0.75 + 0.5 * rumble(rate)) * strike(t, 0.03, g.tail_tau) * g.tail_level;
    s[i] = saturate(crack + body + boom + tail, 2.2);
  }
  for (double at : g.mech_at) {
    if (at > 0.0) add_clack(s, rate, at, g.mech_pitch, 0.22, g.seed + static_cast<std::uint64_t>(at * 1000));
  }
  return finish_in_room(rate, std::move(s), {g.room_seconds, 0.45, g.room_wet}, 35.0, 0.0, 0.06);
}

}  // namespace

// A heavy pump gun: deep punch, long corridor echo, the pump worked twice.
Audio make_shoot1(int rate, std::size_t frames) {
  return gunshot({.seed = 101, .crack_tau = 0.004, .crack_level = 0.9, .body_tau = 0.06, .body_cutoff = 5200,
                  .punch_from = 150, .punch_to = 42, .punch_tau = 0.11, .tail_tau = 0.34, .tail_level = 0.55,
                  .room_seconds = 1.8, .room_wet = 0.42, .mech_at = {0.66, 0.83}, .mech_pitch = 0.8},
                 rate, frames);
}

// A pistol: sharp crack, short body, a casing ringing on the floor.
Audio make_shoot2(int rate, std::size_t frames) {
  return gunshot({.seed = 202, .crack_tau = 0.003, .crack_level = 1.0, .body_tau = 0.03, .body_cutoff = 6500,
                  .punch_from = 210, .punch_to = 70, .punch_tau = 0.05, .tail_tau = 0.16, .tail_level = 0.35,
                  .room_seconds = 0.8, .room_wet = 0.35, .mech_at = {0.42, 0.0}, .mech_pitch = 1.6},
                 rate, frames);
}

// A rifle: hard and bright, a rolling tail, the bolt cycling.
Audio make_shoot3(int rate, std::size_t frames) {
  return gunshot({.seed = 303, .crack_tau = 0.005, .crack_level = 1.1, .body_tau = 0.045, .body_cutoff = 7000,
                  .punch_from = 180, .punch_to = 55, .punch_tau = 0.08, .tail_tau = 0.26, .tail_level = 0.5,
                  .room_seconds = 1.5, .room_wet = 0.4, .mech_at = {0.52, 0.0}, .mech_pitch = 1.1},
                 rate, frames);
}

// A short carbine: dry and tight.
Audio make_shoot4(int rate, std::size_t frames) {
  return gunshot({.seed = 404, .crack_tau = 0.0025, .crack_level = 1.0, .body_tau = 0.025, .body_cutoff = 6000,
                  .punch_from = 240, .punch_to = 80, .punch_tau = 0.04, .tail_tau = 0.12, .tail_level = 0.3,
                  .room_seconds = 0.6, .room_wet = 0.3, .mech_at = {0.0, 0.0}, .mech_pitch = 1.0},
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
