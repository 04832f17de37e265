// The game's sound channels on SDL_mixer.
//
// The game sees channel handles that play, stop, pause and resume at once.
// Underneath, every sound is kept as its file holds it (one copy for every
// load of the same file) and played on a mixer channel through a small
// stage that resamples it to the device's rate as it goes (loops kept whole,
// so they repeat without a seam) and sets its gain: starts rise from zero,
// and a stop or pause fades over a few milliseconds on a mixer channel the
// handle no longer controls. Mixing is in floating point, with headroom, and
// the sum passes a soft limiter so no sample of the output reaches full scale.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/backend.h"
#include "platform/pcm.h"

namespace vaultmire::platform {

// Gain of every sound in the mix (-4.7 dB). Our files are mastered to a
// loudness ladder with the scare's sting at the top; at this gain a whole
// game plays at about -20 LUFS integrated (BS.1770), the usual loudness of
// games, with its true peaks under -1 dBTP. Only a pile-up of the loudest
// things the game can play at once (both players firing the same gun in
// the same frame over a death cry, a dying alien, a roar, a hum and both
// alarms) leans on the limiter, which keeps every sample under full scale.
inline constexpr float kMixGain = 0.58F;
// Ramps: a start or resume rises over kStartMs, a stop or pause falls over kStopMs.
inline constexpr double kStartMs = 2.0;
inline constexpr double kStopMs = 5.0;

struct Voice;  // the resampling and gain stage of one mixer channel

// Zeros for SDL_mixer to play: each mixer channel plays this much silence,
// its sound's length, and its voice writes the sound over it. The zeros are
// read-only mappings of the kernel's zero page, so they cost no memory
// however long the sounds are.
class Silence {
 public:
  Silence() = default;
  ~Silence();
  Silence(const Silence&) = delete;
  Silence& operator=(const Silence&) = delete;
  // At least `bytes` of zeros, staying mapped as long as this.
  const unsigned char* at_least(std::size_t bytes);

 private:
  struct Mapping {
    void* start;
    std::size_t bytes;
  };
  std::vector<Mapping> mappings_;  // the last is the longest
};

class SdlMix {
 public:
  // Opens the sound device, or SDL's dummy driver when there is none.
  SdlMix();
  ~SdlMix();
  SdlMix(const SdlMix&) = delete;
  SdlMix& operator=(const SdlMix&) = delete;

  bool open() const { return open_; }
  int rate() const { return rate_; }
  int channels() const { return out_channels_; }

  int load_sound(std::span<const unsigned char> wav, bool loop);
  int play_sound(int sound);
  int new_channel();
  void stop_channel(int channel);
  void pause_channel(int channel);
  void resume_channel(int channel);
  bool channel_playing(int channel);
  // Pauses every channel that sounds (true) and resumes just those (false),
  // leaving the ones the game paused itself as they are.
  void hold_all(bool held);
  // The player's volumes: each sound plays at master x its class's volume
  // (volume_gain), playing ones too. At 100 the samples are exactly as they
  // were without.
  void set_sound_class(int sound, SoundClass cls);
  void set_volumes(const Volumes& volumes);

  struct Slot;  // one SDL_mixer channel and the voice playing on it

 private:
  // Read by the audio thread while it plays, so kept in place as more load.
  struct Sound {
    std::shared_ptr<const Pcm> pcm;  // shared by every load of the same file
    Resampled played;                // at the device's rate and channels
    bool loop = false;
    SoundClass cls = SoundClass::Effects;
    std::size_t frames() const { return played.frames(); }
  };
  struct Channel {
    int slot = -1;        // the mixer channel of the handle's sound
    bool paused = false;  // held silent on its slot until resumed or stopped
  };

  Channel* channel_at(int handle);
  bool owns(int handle);
  int free_slot();
  std::shared_ptr<const Pcm> shared_pcm(Pcm pcm) const;
  bool aim_chunk(Slot& s, const Sound& snd, std::size_t from);
  void arm_voice(Voice& v, const Sound& snd, std::size_t from, double ramp_ms) const;
  bool start(int handle, int sound, std::size_t from, double ramp_ms);

  bool open_ = false;
  int rate_ = 0, out_channels_ = 0;
  Silence silence_;  // what every mixer channel plays
  std::vector<std::unique_ptr<Sound>> sounds_;  // id - 1
  std::vector<Channel> channels_; // handle - 1
  std::vector<std::unique_ptr<Slot>> slots_;  // by mixer channel
  std::vector<int> held_;                     // handles paused by hold_all
  // Master x class volume by SoundClass, read by the audio thread.
  std::array<std::atomic<float>, 2> class_gain_{1.0F, 1.0F};
};

}  // namespace vaultmire::platform
