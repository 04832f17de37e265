// write_sounds: synthesises every WAV of the game, writes it and checks the
// written file.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assetgen.h"
#include "sounds/catalogue.h"
#include "sounds/synth.h"
#include "sounds/wav.h"

namespace assetgen {

namespace snd {

namespace {

// The balance of the mix, set by each sound's loudness (the RMS of its
// loudest 100 ms, in dBFS). The scare's sting (the suspense and shock
// sounds, the moan and the launcher's laugh) is pressed dense and sits at
// the top, so it is the loudest event of the game, far over a shot as heard
// over 400 ms; a gunshot's crack is short and reaches the file's peak at
// about -13; the cries and the creatures' roars sit beside the shots; the
// big alarm a little under them and over the hums, so its warning carries,
// and the small alarm's thin beeps lower; the floor hums about 6 dB under
// the shots and cries, a bed that small speakers still play. The platform
// mixes every sound at one gain.
constexpr SoundEntry kSounds[] = {
    // file            ch  rate   bits  seconds loops  loudness
    {"laugh.wav", 1, 8000, 8, 3.25, false, -7.0, make_laugh},
    {"shoot1.wav", 1, 22050, 8, 1.52, false, -13.0, make_shoot1},
    {"shoot2.wav", 1, 22050, 8, 0.94, false, -13.0, make_shoot2},
    {"shoot3.wav", 1, 22050, 8, 1.22, false, -13.0, make_shoot3},
    {"shoot4.wav", 1, 22050, 8, 0.78, false, -13.0, make_shoot4},
    {"moan.wav", 1, 8000, 8, 1.49, false, -7.0, make_moan},
    {"bigalarm.wav", 1, 22050, 8, 0.32, false, -17.5, make_bigalarm},
    {"smallalarm.wav", 1, 44100, 8, 0.32, false, -21.0, make_smallalarm},
    {"pickup.wav", 1, 22050, 8, 0.59, false, -15.0, make_pickup},
    {"die1.wav", 1, 22050, 16, 1.39, false, -12.5, make_die1},
    {"die2.wav", 1, 11025, 8, 0.87, false, -12.5, make_die2},
    {"die3.wav", 1, 44100, 16, 1.67, false, -12.5, make_die3},
    {"die4.wav", 1, 22050, 16, 2.51, false, -12.5, make_die4},
    {"groar.wav", 1, 22050, 8, 1.25, false, -14.0, make_groar},
    {"roar.wav", 1, 22050, 8, 1.97, false, -12.5, make_roar},
    {"bullroar.wav", 1, 22050, 8, 2.71, false, -12.5, make_bullroar},
    {"death.wav", 1, 11025, 8, 1.01, false, -12.5, make_death},
    {"success.wav", 1, 22050, 8, 2.00, false, -15.0, make_success},
    {"snap.wav", 1, 22050, 16, 0.19, false, -17.0, make_snap},
    {"ladder.wav", 1, 11025, 8, 1.55, false, -15.0, make_ladder},
    {"shock.wav", 1, 22050, 8, 1.72, false, -8.0, make_shock},
    {"suspense.wav", 2, 44100, 16, 2.24, false, -9.0, make_suspense},
    {"hum0.wav", 1, 22050, 8, 2.02, true, -21.0, make_hum0},
    {"hum1.wav", 1, 22050, 8, 5.77, true, -19.0, make_hum1},
    {"hum2.wav", 1, 22050, 8, 6.66, true, -19.0, make_hum2},
    {"hum3.wav", 1, 22050, 8, 6.44, true, -19.0, make_hum3},
    {"hum4.wav", 1, 22050, 8, 13.65, true, -19.0, make_hum4},
    {"hum5.wav", 1, 22050, 8, 5.46, true, -19.0, make_hum5},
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

// The loudest sample's level in the file: what brings the sound to its
// loudness, but never beyond kPeak.
double peak_for(const SoundEntry& e, const Audio& audio) {
  double loudest = 0.0;
  for (const Samples& ch : audio.channels)
    for (double x : ch) loudest = std::max(loudest, std::abs(x));
  const double level = loudness_of(audio);
  if (loudest <= 0.0 || level <= 0.0) return kPeak;
  return std::min(kPeak, loudest * db(e.loudness) / level);
}

}  // namespace

std::span<const SoundEntry> catalogue() { return kSounds; }

double loudness_of(const Audio& audio) {
  const std::size_t window = static_cast<std::size_t>(audio.rate) / 10;
  const std::size_t hop = std::max<std::size_t>(1, window / 4);
  const std::size_t frames = audio.frames();
  double loudest = 0.0;
  for (std::size_t at = 0; at + window <= std::max(frames, window); at += hop) {
    double sum = 0.0;
    std::size_t count = 0;
    for (const Samples& ch : audio.channels) {
      for (std::size_t i = at; i < std::min(at + window, frames); ++i) sum += ch[i] * ch[i];
      count += window;
    }
    loudest = std::max(loudest, sum / static_cast<double>(count));
  }
  return std::sqrt(loudest);
}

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
    // A floor hum is a dense loop many steps loud with no fade or quiet tail
    // to grain: plain rounding leaves it an error a third as strong as
    // dither would add, the least hiss an 8-bit file can have.
    const bool dither = !e.loops;
    const auto bytes = snd::encode_wav(audio, e.bits, snd::peak_for(e, audio), snd::seed_of(e.file), dither);
    if (!snd::write_file(file, bytes)) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
      return false;
    }
    ok = snd::check_sound(e, file) && ok;
  }
  return ok;
}

}  // namespace assetgen
