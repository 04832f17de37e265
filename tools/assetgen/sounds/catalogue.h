// Every WAV file of the game with its format and length.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

#include "sounds/dsp.h"

namespace assetgen::snd {

struct SoundEntry {
  const char* file;
  int channels;
  int rate;
  int bits;
  double seconds;
  bool loops;  // played as a seamless loop
  double loudness;  // dBFS: RMS of its loudest tenth of a second (see sounds.cpp)
  Audio (*make)(int rate, std::size_t frames);
};

std::span<const SoundEntry> catalogue();

// The sample count written for an entry: its length rounded, kept even for
// 8-bit mono so the data chunk needs no pad byte.
std::size_t frames_of(const SoundEntry& e);

// No sample of a written file goes beyond this fraction of full scale.
inline constexpr double kPeak = 0.89;

// RMS of the loudest 100 ms of a sound (every channel), as a fraction of full scale.
double loudness_of(const Audio& audio);

// Re-reads a written file and checks it against its entry; prints and
// returns false on any mismatch.
bool check_sound(const SoundEntry& e, const std::filesystem::path& file);

}  // namespace assetgen::snd
