// The synthesised sounds of the game, one function per file. Each makes
// exactly `frames` samples per channel at `rate`.
#pragma once

#include <cstddef>

#include "sounds/dsp.h"

namespace assetgen::snd {

// Weapons and gear (weapons.cpp).
Audio make_shoot1(int rate, std::size_t frames);
Audio make_shoot2(int rate, std::size_t frames);
Audio make_shoot3(int rate, std::size_t frames);
Audio make_shoot4(int rate, std::size_t frames);
Audio make_snap(int rate, std::size_t frames);
Audio make_ladder(int rate, std::size_t frames);

// Signals: alarms and chimes (signals.cpp).
Audio make_bigalarm(int rate, std::size_t frames);
Audio make_smallalarm(int rate, std::size_t frames);
Audio make_pickup(int rate, std::size_t frames);
Audio make_success(int rate, std::size_t frames);

// Human voices (voices.cpp).
Audio make_die1(int rate, std::size_t frames);
Audio make_die2(int rate, std::size_t frames);
Audio make_die3(int rate, std::size_t frames);
Audio make_die4(int rate, std::size_t frames);
Audio make_moan(int rate, std::size_t frames);
Audio make_laugh(int rate, std::size_t frames);

// Creatures (creatures.cpp).
Audio make_groar(int rate, std::size_t frames);
Audio make_roar(int rate, std::size_t frames);
Audio make_bullroar(int rate, std::size_t frames);
Audio make_death(int rate, std::size_t frames);

// Mood: the lights failing and the scare sting (mood.cpp).
Audio make_shock(int rate, std::size_t frames);
Audio make_suspense(int rate, std::size_t frames);

// Floor hums, seamless loops (hums.cpp).
Audio make_hum0(int rate, std::size_t frames);
Audio make_hum1(int rate, std::size_t frames);
Audio make_hum2(int rate, std::size_t frames);
Audio make_hum3(int rate, std::size_t frames);
Audio make_hum4(int rate, std::size_t frames);
Audio make_hum5(int rate, std::size_t frames);

}  // namespace assetgen::snd
