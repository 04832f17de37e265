#include "platform/sdl_mix.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace vaultmire::platform {

namespace {

constexpr int kFirstSlots = 64;

// Where a voice's gain is heading. The game thread moves it between Rising
// and Falling; the audio thread moves Falling to Silent once the gain is 0.
enum Fade : int { Rising, Falling, Silent };

}  // namespace

// The resampling and gain stage of one mixer channel, run by SDL_mixer on
// the audio thread for every piece of the channel's silence before it is
// summed: the sound from where the piece is, then its gain.
struct Voice {
  std::atomic<int> fade{Rising};
  std::atomic<std::size_t> silent_at{0};  // frames played when the fall ended
  // Set before each play, then touched only by the audio thread.
  const Resampled* sound = nullptr;
  std::size_t first = 0;  // frame of the sound the play began at
  int channels = 2;
  float gain = 0.0F;
  float rise = 1.0F, fall = 1.0F;  // gain change per frame
  const std::atomic<float>* volume = nullptr;  // the player's, for the sound's class
  std::size_t played = 0;          // frames handed to the mix since the play began
};

struct SdlMix::Slot {
  int owner = 0;      // the handle playing here; 0 once no handle controls it
  bool held = false;  // paused: kept for its owner
  int sound = 0;
  std::size_t start = 0;  // frame of the sound this play began at
  Mix_Chunk chunk{};      // silence of the length to play
  Voice voice;
};

namespace {

void SDLCALL shape_voice(int /*channel*/, void* stream, int len, void* udata) {
  Voice& v = *static_cast<Voice*>(udata);
  float* s = static_cast<float*>(stream);
  const auto channels = static_cast<std::size_t>(v.channels);
  const std::size_t frames = static_cast<std::size_t>(len) / (sizeof(float) * channels);
  const int fade = v.fade.load(std::memory_order_acquire);
  // A voice faded out stays the silence it was given.
  if (fade != Silent) v.sound->render(v.first + v.played, {s, frames * channels});
  for (std::size_t i = 0; i < frames && fade != Silent; ++i) {
    if (fade == Rising && v.gain >= 1.0F) break;
    for (std::size_t c = 0; c < channels; ++c) s[i * channels + c] *= v.gain;
    if (fade == Rising) {
      v.gain = std::min(1.0F, v.gain + v.rise);
    } else if (v.gain > 0.0F) {
      v.gain = std::max(0.0F, v.gain - v.fall);
      if (v.gain == 0.0F) {
        v.silent_at.store(v.played + i + 1, std::memory_order_relaxed);
        int falling = Falling;
        v.fade.compare_exchange_strong(falling, Silent, std::memory_order_acq_rel);
      }
    }
  }
  // The player's volume; at 1 nothing is touched, so the samples stay exact.
  const float volume = v.volume != nullptr ? v.volume->load(std::memory_order_relaxed) : 1.0F;
  if (volume != 1.0F) {
    for (std::size_t i = 0; i < frames * channels; ++i) s[i] *= volume;
  }
  v.played += frames;
}

void SDLCALL guard_mix(void* /*udata*/, Uint8* stream, int len) {
  float* s = reinterpret_cast<float*>(stream);
  const std::size_t n = static_cast<std::size_t>(len) / sizeof(float);
  for (std::size_t i = 0; i < n; ++i) s[i] = soft_limit(s[i]);
}

// ALSA prints its own errors to standard error while SDL tries a device
// (eight lines when there is no sound card), though SDL reports the failure
// itself. Our SDL links libasound, so its error handler is reached by name;
// an SDL without it leaves nothing to quiet.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void quiet_alsa_error(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                      const char* /*fmt*/, ...) {}

// Quiet (true) or ALSA's own printing again (false).
void quiet_alsa(bool quiet) {
  const auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"));
  if (set != nullptr) set(quiet ? quiet_alsa_error : nullptr);
}

bool open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // Any rate and channel count will do (sounds are converted to them at
  // load), but the mix itself stays in floating point: SDL converts for the
  // device after our limiter has had the last word.
  const int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
  if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr, changes) == 0) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_F32SYS) return true;
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

float per_frame(double ms, int rate) { return static_cast<float>(1000.0 / std::max(1.0, ms * rate)); }

}  // namespace

Silence::~Silence() {
  for (const Mapping& m : mappings_) munmap(m.start, m.bytes);
}

// A longer sound gets a new, longer mapping; the old ones stay for the
// mixer channels that may still be playing them.
const unsigned char* Silence::at_least(std::size_t bytes) {
  if (mappings_.empty() || mappings_.back().bytes < bytes) {
    const std::size_t length = std::max<std::size_t>(bytes, 1);
    void* start = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    mappings_.push_back({start, length});
  }
  return static_cast<const unsigned char*>(mappings_.back().start);
}

// Without a sound device the game still runs, silent, on SDL's dummy driver,
// and says so in one line.
SdlMix::SdlMix() {
  quiet_alsa(true);
  open_ = open_device();
  if (!open_) {
    std::fprintf(stderr, "vaultmire: no sound device (%s); playing without sound\n", SDL_GetError());
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    open_ = open_device();
  }
  if (!open_) return;
  Uint16 format = 0;
  Mix_QuerySpec(&rate_, &format, &out_channels_);
  Mix_AllocateChannels(kFirstSlots);
  for (int i = 0; i < kFirstSlots; ++i) slots_.push_back(std::make_unique<Slot>());
  Mix_SetPostMix(guard_mix, nullptr);
}

SdlMix::~SdlMix() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  quiet_alsa(false);
}

int SdlMix::load_sound(std::span<const unsigned char> wav, bool loop) {
  auto s = std::make_unique<Sound>();
  s->loop = loop;
  if (open_) {
    if (std::optional<Pcm> pcm = decode_wav(wav)) {
      s->pcm = shared_pcm(std::move(*pcm));
      s->played = Resampled(*s->pcm, rate_, out_channels_, loop, kMixGain);
      silence_.at_least(s->frames() * static_cast<std::size_t>(out_channels_) * sizeof(float));
    }
  }
  sounds_.push_back(std::move(s));
  return static_cast<int>(sounds_.size());
}

// The copy a sound already loaded holds of the same samples (the hums load
// as loops and as one-shots), or `pcm` itself.
std::shared_ptr<const Pcm> SdlMix::shared_pcm(Pcm pcm) const {
  for (const auto& s : sounds_) {
    if (s->pcm && *s->pcm == pcm) return s->pcm;
  }
  return std::make_shared<const Pcm>(std::move(pcm));
}

int SdlMix::play_sound(int sound) {
  if (sound < 1 || sound > static_cast<int>(sounds_.size())) return 0;
  const int handle = new_channel();
  if (open_) start(handle, sound, 0, kStartMs);
  return handle;
}

int SdlMix::new_channel() {
  channels_.push_back({});
  return static_cast<int>(channels_.size());
}

SdlMix::Channel* SdlMix::channel_at(int handle) {
  if (handle < 1 || handle > static_cast<int>(channels_.size())) return nullptr;
  return &channels_[static_cast<std::size_t>(handle - 1)];
}

// A mixer channel is reused once its sound has ended or faded out; a handle
// only controls it while the handle's own sound is the one playing there.
bool SdlMix::owns(int handle) {
  const Channel* ch = channel_at(handle);
  if (ch == nullptr || ch->slot < 0) return false;
  return slots_[static_cast<std::size_t>(ch->slot)]->owner == handle && Mix_Playing(ch->slot) != 0;
}

int SdlMix::free_slot() {
  for (std::size_t m = 0; m < slots_.size(); ++m) {
    const Slot& s = *slots_[m];
    const int channel = static_cast<int>(m);
    if (s.held) continue;
    if (Mix_Playing(channel) == 0) return channel;
    if (s.owner == 0 && s.voice.fade.load(std::memory_order_acquire) == Silent) {
      Mix_HaltChannel(channel);  // a stopped loop, faded out but still running
      return channel;
    }
  }
  const std::size_t first_new = slots_.size();
  Mix_AllocateChannels(static_cast<int>(first_new * 2));
  while (slots_.size() < first_new * 2) slots_.push_back(std::make_unique<Slot>());
  return static_cast<int>(first_new);
}

// Gives the slot's chunk the length of `snd` from frame `from` on; a loop
// plays whole from there, going round.
bool SdlMix::aim_chunk(Slot& s, const Sound& snd, std::size_t from) {
  const std::size_t frames = snd.loop ? snd.frames() : snd.frames() - from;
  const std::size_t bytes = frames * static_cast<std::size_t>(out_channels_) * sizeof(float);
  const unsigned char* zeros = silence_.at_least(bytes);
  if (zeros == nullptr) return false;
  s.chunk = Mix_Chunk{0, const_cast<Uint8*>(zeros), static_cast<Uint32>(bytes), MIX_MAX_VOLUME};
  return true;
}

void SdlMix::arm_voice(Voice& v, const Sound& snd, std::size_t from, double ramp_ms) const {
  v.fade.store(Rising, std::memory_order_relaxed);
  v.silent_at.store(0, std::memory_order_relaxed);
  v.sound = &snd.played;
  v.first = from;
  v.channels = out_channels_;
  v.gain = 0.0F;
  v.rise = per_frame(ramp_ms, rate_);
  v.fall = per_frame(kStopMs, rate_);
  v.played = 0;
  v.volume = &class_gain_[static_cast<std::size_t>(snd.cls)];
}

// Plays `sound` for `handle` from frame `from`, rising from silence.
bool SdlMix::start(int handle, int sound, std::size_t from, double ramp_ms) {
  const Sound& snd = *sounds_[static_cast<std::size_t>(sound - 1)];
  if (from >= snd.frames()) return false;
  const int m = free_slot();
  Slot& s = *slots_[static_cast<std::size_t>(m)];
  if (!aim_chunk(s, snd, from)) return false;
  s.owner = handle;
  s.held = false;
  s.sound = sound;
  s.start = from;
  // The registration takes the mixer's lock, so the audio thread is done
  // with this channel's last voice before it is set up again; the play
  // takes it again and hands the new voice over.
  Mix_RegisterEffect(m, shape_voice, nullptr, &s.voice);
  arm_voice(s.voice, snd, from, ramp_ms);
  if (Mix_PlayChannel(m, &s.chunk, snd.loop ? -1 : 0) != m) {
    Mix_UnregisterAllEffects(m);
    s.owner = 0;
    return false;
  }
  channels_[static_cast<std::size_t>(handle - 1)].slot = m;
  return true;
}

// The handle lets go at once; its sound fades out on the mixer channel.
void SdlMix::stop_channel(int channel) {
  Channel* ch = channel_at(channel);
  if (ch == nullptr || ch->slot < 0) return;
  Slot& s = *slots_[static_cast<std::size_t>(ch->slot)];
  if (ch->paused) {
    s.held = false;
    s.owner = 0;
    ch->paused = false;
  } else if (owns(channel)) {
    s.owner = 0;
    s.voice.fade.store(Falling, std::memory_order_release);
  }
  ch->slot = -1;
}

// The sound fades out and keeps its place; the channel still reads playing.
void SdlMix::pause_channel(int channel) {
  Channel* ch = channel_at(channel);
  if (ch == nullptr || ch->paused || !owns(channel)) return;
  Slot& s = *slots_[static_cast<std::size_t>(ch->slot)];
  s.held = true;
  s.voice.fade.store(Falling, std::memory_order_release);
  ch->paused = true;
}

// Goes on from where the fade-out ended, rising again; a fade-out still
// under way just turns round.
void SdlMix::resume_channel(int channel) {
  Channel* ch = channel_at(channel);
  if (ch == nullptr || !ch->paused) return;
  ch->paused = false;
  Slot& s = *slots_[static_cast<std::size_t>(ch->slot)];
  s.held = false;
  int falling = Falling;
  if (s.voice.fade.compare_exchange_strong(falling, Rising, std::memory_order_acq_rel)) return;
  const Sound& snd = *sounds_[static_cast<std::size_t>(s.sound - 1)];
  std::size_t from = s.start + s.voice.silent_at.load(std::memory_order_relaxed);
  if (snd.loop) from %= snd.frames();
  if (Mix_Playing(ch->slot) != 0) Mix_HaltChannel(ch->slot);
  s.owner = 0;
  ch->slot = -1;
  start(channel, s.sound, from, kStopMs);
}

bool SdlMix::channel_playing(int channel) {
  const Channel* ch = channel_at(channel);
  if (ch != nullptr && ch->paused) return true;
  return owns(channel);
}

void SdlMix::hold_all(bool held) {
  if (!held) {
    for (int handle : held_) resume_channel(handle);
    held_.clear();
    return;
  }
  if (!held_.empty()) return;
  for (int handle = 1; handle <= static_cast<int>(channels_.size()); ++handle) {
    if (channels_[static_cast<std::size_t>(handle - 1)].paused || !owns(handle)) continue;
    pause_channel(handle);
    held_.push_back(handle);
  }
}

void SdlMix::set_sound_class(int sound, SoundClass cls) {
  if (sound >= 1 && sound <= static_cast<int>(sounds_.size())) sounds_[static_cast<std::size_t>(sound - 1)]->cls = cls;
}

void SdlMix::set_volumes(const Volumes& volumes) {
  const float master = volume_gain(volumes.master);
  class_gain_[static_cast<std::size_t>(SoundClass::Effects)].store(master * volume_gain(volumes.effects),
                                                                   std::memory_order_relaxed);
  class_gain_[static_cast<std::size_t>(SoundClass::Ambience)].store(master * volume_gain(volumes.ambience),
                                                                    std::memory_order_relaxed);
}

}  // namespace vaultmire::platform
