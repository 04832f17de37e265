/*
 * Simulates a window, a display and a sound device in plain memory. Draws gather in a list that
 * present() copies into a short history, after which the script may set up the next frame's input.
 * Sound and channel handles are 1-based positions in vectors that only grow, so a handle stays
 * valid and 0 can mean none. Whether a channel is playing is worked out from the virtual clock
 * when asked, so nothing has to be updated as time passes.
 */
#include "platform/headless_backend.h"

#include <algorithm>

#include "platform/wav_info.h"

namespace vaultmire::platform {

const std::vector<DrawCall>& HeadlessBackend::last_frame() const {
  return presented.empty() ? no_frame_.draws : presented.back().draws;
}

bool HeadlessBackend::open_window(const WindowRequest& request) {
  // Tested before the driver, since this failure applies to all of them; the flag in failure_ is
  // what tells the two cases apart.
  if (no_display) {
    failure_ = {true, "no display to open a window on"};
    return false;
  }
  if (failing_drivers.contains(request.driver)) {
    failure_ = {false, "the driver is made to fail"};
    return false;
  }
  windows.push_back(request);
  title = request.title;
  window_open = true;
  return true;
}

void HeadlessBackend::move_window(int x, int y) {
  window_x = x;
  window_y = y;
  if (!keep_on_desktop || windows.empty()) return;
  window_x = std::clamp(x, desktop.x, desktop.x + desktop.w - windows.back().width);
  window_y = std::clamp(y, desktop.y, desktop.y + desktop.h - windows.back().height);
}

bool HeadlessBackend::mode_available(int width, int height, int depth, int hertz) {
  for (const auto& m : modes) {
    if (m[0] == width && m[1] == height && m[2] == depth && (hertz == 0 || m[3] == hertz)) return true;
  }
  return false;
}

bool HeadlessBackend::close_requested() {
  // Reading the request consumes it, so one request is reported once.
  const bool requested = close_request;
  close_request = false;
  return requested;
}

void HeadlessBackend::clear(Rgb color) {
  ++clear_count;
  clears.push_back(color);
  // A clear wipes what was drawn before it, so those draws do not reach the presented frame.
  drawing.clear();
}

void HeadlessBackend::present(int) {
  ++present_count;
  // The list is copied and not emptied here: a second present() without a clear() between records
  // the same draws again.
  presented.push_back({drawing});
  while (presented.size() > frames_kept) presented.pop_front();
  // Without pacing (hertz 0) the display would still take a moment.
  clock_ms += 0.001;
  pad_pressed = {};  // a press is one frame's
  // Runs after the pad presses are cleared, so a press set by the script lasts through the coming
  // frame.
  if (script) script(*this, present_count);
}

int HeadlessBackend::load_sound(std::span<const unsigned char> wav, bool loop) {
  const auto info = read_wav_info(wav);
  // Data whose header cannot be read still gets a handle, with length 0: unless looped, it is over
  // as soon as it starts.
  sounds_loaded_.push_back({info ? info->seconds() * 1000.0 : 0.0, loop});
  const int handle = static_cast<int>(sounds_loaded_.size());
  sounds.push_back({SoundEvent::Op::Load, handle, 0});
  return handle;
}

int HeadlessBackend::play_sound(int sound) {
  // An unknown sound returns 0 and leaves neither a channel nor an event.
  if (sound < 1 || sound > static_cast<int>(sounds_loaded_.size())) return 0;
  channels_.push_back({sound, clock_ms, -1, false});
  const int handle = static_cast<int>(channels_.size());
  sounds.push_back({SoundEvent::Op::Play, sound, handle});
  return handle;
}

int HeadlessBackend::new_channel() {
  channels_.push_back({});
  const int handle = static_cast<int>(channels_.size());
  sounds.push_back({SoundEvent::Op::NewChannel, 0, handle});
  return handle;
}

HeadlessBackend::Channel* HeadlessBackend::channel_slot(int handle) {
  if (handle < 1 || handle > static_cast<int>(channels_.size())) return nullptr;
  return &channels_[static_cast<std::size_t>(handle - 1)];
}

const HeadlessBackend::Channel* HeadlessBackend::channel(int handle) const {
  if (handle < 1 || handle > static_cast<int>(channels_.size())) return nullptr;
  return &channels_[static_cast<std::size_t>(handle - 1)];
}

void HeadlessBackend::stop_channel(int handle) {
  // The call is logged even when the handle is unknown; stop, pause and resume all do so.
  sounds.push_back({SoundEvent::Op::Stop, 0, handle});
  if (Channel* c = channel_slot(handle)) c->stopped = true;
}

void HeadlessBackend::pause_channel(int handle) {
  sounds.push_back({SoundEvent::Op::Pause, 0, handle});
  Channel* c = channel_slot(handle);
  // Only a channel still playing and not yet paused takes the time, so a repeated pause keeps the
  // first one and a finished sound stays finished.
  if (c != nullptr && c->paused_ms < 0 && channel_playing(handle)) c->paused_ms = clock_ms;
}

void HeadlessBackend::resume_channel(int handle) {
  sounds.push_back({SoundEvent::Op::Resume, 0, handle});
  Channel* c = channel_slot(handle);
  if (c != nullptr && c->paused_ms >= 0) {
    // Started at 100, paused at 300 and resumed at 1000, the start moves to 800, so 200 ms still
    // count as played.
    c->started_ms += clock_ms - c->paused_ms;  // the pause does not count
    c->paused_ms = -1;
  }
}

bool HeadlessBackend::channel_playing(int handle) {
  const Channel* c = channel(handle);
  // Checked before the pause, so a channel stopped while paused is not playing. Idle channels from
  // new_channel() have sound 0, which must not reach the index below.
  if (c == nullptr || c->sound == 0 || c->stopped) return false;
  if (c->paused_ms >= 0) return true;  // a paused channel still counts as playing
  const Sound& s = sounds_loaded_[static_cast<std::size_t>(c->sound - 1)];
  return s.loop || clock_ms - c->started_ms < s.length_ms;
}

}  // namespace vaultmire::platform
