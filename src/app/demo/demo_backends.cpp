#include "app/demo/demo_backends.h"

#include <cstdio>

#include "platform/platform.h"
#include "shell/input.h"
#include "shell/version.h"

namespace vaultmire::demo {

namespace {

constexpr double kEscapeHoldMs = 1000;

}  // namespace

// --- Recording -------------------------------------------------------------------

RecordingBackend::~RecordingBackend() { finish(); }

void RecordingBackend::start(std::optional<std::vector<std::uint8_t>> keys_file) {
  keys_file_ = std::move(keys_file);
  recording_ = writer_->is_open();
}

void RecordingBackend::end_frame() {
  // The header waits for the first frame: by then start-up has read the seed.
  if (!writer_->begun()) writer_->begin(seed_, shell::kGameVersion, keys_file_);
  writer_->add_frame(frame_);
  Frame next;
  next.mouse_x = frame_.mouse_x;
  next.mouse_y = frame_.mouse_y;
  next.buttons = frame_.buttons;
  frame_ = std::move(next);
}

bool RecordingBackend::finish() {
  if (finished_) return !writer_->is_open();
  finished_ = true;
  if (recording_) end_frame();  // the frame the program ended in
  recording_ = false;
  return writer_->finish();
}

bool RecordingBackend::close_requested() {
  const bool v = ForwardingBackend::close_requested();
  if (recording_) frame_.close.push_back(v);
  return v;
}

void RecordingBackend::present(int hertz) {
  ForwardingBackend::present(hertz);
  if (recording_) end_frame();
}

bool RecordingBackend::key_down(int vk) {
  const bool v = ForwardingBackend::key_down(vk);
  if (recording_) frame_.set_key(vk, v);
  return v;
}

bool RecordingBackend::mouse_down(int button) {
  const bool v = ForwardingBackend::mouse_down(button);
  if (recording_) frame_.set_button(button, v);
  return v;
}

// Kept inside the window, as a playback reads it, so the game recorded and
// the game played back read the same position.
int RecordingBackend::mouse_x() {
  const int v = ForwardingBackend::mouse_x();
  if (!recording_) return v;
  frame_.mouse_x = clamp_mouse_x(v);
  return frame_.mouse_x;
}

int RecordingBackend::mouse_y() {
  const int v = ForwardingBackend::mouse_y();
  if (!recording_) return v;
  frame_.mouse_y = clamp_mouse_y(v);
  return frame_.mouse_y;
}

// A window without the focus holds play; the demo keeps when that was.
bool RecordingBackend::has_focus() {
  const bool v = ForwardingBackend::has_focus();
  if (recording_) frame_.set_focused(v);
  return v;
}

int RecordingBackend::millisecs() {
  const int v = ForwardingBackend::millisecs();
  if (!recording_) return v;
  if (!seed_taken_) {
    seed_taken_ = true;
    seed_ = v;
  } else {
    frame_.clock.push_back(v);
  }
  return v;
}

// --- Playback --------------------------------------------------------------------

PlaybackBackend::PlaybackBackend(platform::Backend& inner, Demo demo, Options options)
    : ForwardingBackend(inner), demo_(std::move(demo)), options_(options) {
  if (demo_.frames.empty()) demo_.frames.emplace_back();
  last_clock_ = demo_.seed;
}

void PlaybackBackend::note_mismatch() {
  if (frame_mismatched_) return;
  frame_mismatched_ = true;
  ++mismatched_;
  if (first_mismatch_ != 0) return;
  first_mismatch_ = static_cast<int>(index_) + 1;
  std::fprintf(stderr, "vaultmire: the game no longer reads what the demo holds, from frame %d on\n",
               first_mismatch_);
}

bool PlaybackBackend::close_requested() {
  const std::vector<bool>& answers = current().close;
  if (close_read_ >= answers.size()) {
    note_mismatch();
    return false;
  }
  return answers[close_read_++];
}

// The game reads the demo's close answers; a real close request from the
// window system (SDL turns SIGTERM and SIGINT into one) ends the program here,
// between two frames.
void PlaybackBackend::check_player_stop() {
  if (!options_.player_stops) return;
  if (inner().close_requested()) throw platform::ProgramEnded{};
  const double now = inner().now_ms();
  if (!inner().key_down(shell::kEscapeKey)) {
    escape_since_ = -1;
    return;
  }
  if (escape_since_ < 0) escape_since_ = now;
  if (now - escape_since_ >= kEscapeHoldMs) throw platform::ProgramEnded{};
}

void PlaybackBackend::present(int hertz) {
  ForwardingBackend::present(hertz);
  const double now = inner().now_ms();
  // The first two presents frame the loading of every asset: not a frame's cost.
  if (index_ >= 2) frame_times_.push_back(now - last_present_);
  last_present_ = now;
  if (clock_read_ != current().clock.size() || close_read_ != current().close.size()) note_mismatch();
  check_player_stop();
  ++index_;
  clock_read_ = close_read_ = 0;
  frame_mismatched_ = false;
  if (index_ >= demo_.frames.size()) {
    index_ = demo_.frames.size() - 1;
    throw platform::ProgramEnded{};
  }
}

bool PlaybackBackend::key_down(int vk) { return current().key(vk); }
bool PlaybackBackend::mouse_down(int button) { return current().button(button); }
int PlaybackBackend::mouse_x() { return current().mouse_x; }
int PlaybackBackend::mouse_y() { return current().mouse_y; }

// As the recording had it, whatever the window playing it back does.
bool PlaybackBackend::has_focus() { return current().focused(); }

int PlaybackBackend::millisecs() {
  if (!seed_given_) {
    seed_given_ = true;
    return demo_.seed;
  }
  const std::vector<std::int32_t>& values = current().clock;
  if (clock_read_ >= values.size()) {
    note_mismatch();
    return last_clock_;
  }
  last_clock_ = values[clock_read_++];
  return last_clock_;
}

void PlaybackBackend::sleep_until(double ms) {
  if (options_.paced) ForwardingBackend::sleep_until(ms);
}

}  // namespace vaultmire::demo
