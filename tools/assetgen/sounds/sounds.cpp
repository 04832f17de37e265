// write_sounds: synthesises every WAV of the game, writes it and checks the
// written file.
#include <cmath>
#include <cstdio>

#include "assetgen.h"
#include "sounds/catalogue.h"
#include "sounds/synth.h"
#include "sounds/wav.h"

namespace assetgen {

namespace snd {

namespace {

constexpr SoundEntry kSounds[] = {
    // file            ch  rate   bits  seconds loops
    {"laugh.wav", 1, 8000, 8, 3.25, false, make_laugh},
    {"shoot1.wav", 1, 22050, 8, 1.52, false, make_shoot1},
    {"shoot2.wav", 1, 22050, 8, 0.94, false, make_shoot2},
    {"shoot3.wav", 1, 22050, 8, 1.22, false, make_shoot3},
    {"shoot4.wav", 1, 22050, 8, 0.78, false, make_shoot4},
    {"moan.wav", 1, 8000, 8, 1.49, false, make_moan},
    {"bigalarm.wav", 1, 22050, 8, 0.32, false, make_bigalarm},
    {"smallalarm.wav", 1, 44100, 8, 0.32, false, make_smallalarm},
    {"pickup.wav", 1, 22050, 8, 0.59, false, make_pickup},
    {"die1.wav", 1, 22050, 16, 1.39, false, make_die1},
    {"die2.wav", 1, 11025, 8, 0.87, false, make_die2},
    {"die3.wav", 1, 44100, 16, 1.67, false, make_die3},
    {"die4.wav", 1, 22050, 16, 2.51, false, make_die4},
    {"groar.wav", 1, 22050, 8, 1.25, false, make_groar},
    {"roar.wav", 1, 22050, 8, 1.97, false, make_roar},
    {"bullroar.wav", 1, 22050, 8, 2.71, false, make_bullroar},
    {"death.wav", 1, 11025, 8, 1.01, false, make_death},
    {"success.wav", 1, 22050, 8, 2.00, false, make_success},
    {"snap.wav", 1, 22050, 16, 0.19, false, make_snap},
    {"ladder.wav", 1, 11025, 8, 1.55, false, make_ladder},
    {"shock.wav", 1, 22050, 8, 1.72, false, make_shock},
    {"suspense.wav", 2, 44100, 16, 2.24, false, make_suspense},
    {"hum0.wav", 1, 22050, 8, 2.02, true, make_hum0},
    {"hum1.wav", 1, 22050, 8, 5.77, true, make_hum1},
    {"hum2.wav", 1, 22050, 8, 6.66, true, make_hum2},
    {"hum3.wav", 1, 22050, 8, 6.44, true, make_hum3},
    {"hum4.wav", 1, 22050, 8, 13.65, true, make_hum4},
    {"hum5.wav", 1, 22050, 8, 5.46, true, make_hum5},
};

// A fixed dither seed per file, from its name.
std::uint64_t seed_of(const char* name) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char* p = name; *p != '\0'; ++p) {
    h ^= static_cast<unsigned char>(*p);
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

std::span<const SoundEntry> catalogue() { return kSounds; }

std::size_t frames_of(const SoundEntry& e) {
  const double exact = e.seconds * e.rate;
  if (e.bits == 8 && e.channels == 1) return 2 * static_cast<std::size_t>(std::lround(exact / 2.0));
  return static_cast<std::size_t>(std::lround(exact));
}

}  // namespace snd

bool write_sounds(const std::filesystem::path& out) {
  bool ok = true;
  for (const snd::SoundEntry& e : snd::catalogue()) {
    const std::size_t frames = snd::frames_of(e);
    const snd::Audio audio = e.make(e.rate, frames);
    if (audio.rate != e.rate || static_cast<int>(audio.channels.size()) != e.channels || audio.frames() != frames) {
      std::fprintf(stderr, "assetgen: %s: synthesis made the wrong shape of sound\n", e.file);
      ok = false;
      continue;
    }
    const std::filesystem::path file = out / e.file;
    if (!snd::write_file(file, snd::encode_wav(audio, e.bits, snd::kPeak, snd::seed_of(e.file)))) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
      return false;
    }
    ok = snd::check_sound(e, file) && ok;
  }
  return ok;
}

}  // namespace assetgen
