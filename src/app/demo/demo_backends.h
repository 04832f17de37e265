// Demos at the backend boundary. The recorder wraps the real backend, passes
// every call through and writes what the game read each frame; the player
// answers those reads from a demo and passes drawing and sound through to a
// real or headless backend. The game cannot tell either from the backend it
// wraps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/demo/demo_file.h"
#include "platform/backend.h"

namespace vaultmire::demo {

// Passes every call to the backend it wraps.
class ForwardingBackend : public platform::Backend {
 public:
  explicit ForwardingBackend(platform::Backend& inner) : inner_(inner) {}
  platform::Backend& inner() { return inner_; }

  bool open_window(const platform::WindowRequest& r) override { return inner_.open_window(r); }
  platform::WindowFailure last_window_failure() const override { return inner_.last_window_failure(); }
  void close_window() override { inner_.close_window(); }
  void set_window_title(const std::string& t) override { inner_.set_window_title(t); }
  bool mode_available(int w, int h, int d, int hz) override { return inner_.mode_available(w, h, d, hz); }
  bool close_requested() override { return inner_.close_requested(); }
  void pump() override { inner_.pump(); }
  platform::Rect desktop_bounds() override { return inner_.desktop_bounds(); }
  bool window_position(int& x, int& y) override { return inner_.window_position(x, y); }
  void move_window(int x, int y) override { inner_.move_window(x, y); }
  bool cursor_position(int& x, int& y) override { return inner_.cursor_position(x, y); }
  std::optional<std::string> gl_renderer() override { return inner_.gl_renderer(); }

  void clear(platform::Rgb color) override { inner_.clear(color); }
  void present(int hertz) override { inner_.present(hertz); }
  int upload_image(const platform::Pixels& p, bool filtered) override { return inner_.upload_image(p, filtered); }
  bool upload_copies_pixels() const override { return inner_.upload_copies_pixels(); }
  void release_image(int texture) override { inner_.release_image(texture); }
  void draw(const platform::DrawCall& call, int texture) override { inner_.draw(call, texture); }
  void set_font(int texture, int w, int h) override { inner_.set_font(texture, w, h); }

  int load_sound(std::span<const unsigned char> wav, bool loop) override { return inner_.load_sound(wav, loop); }
  int play_sound(int sound) override { return inner_.play_sound(sound); }
  int new_channel() override { return inner_.new_channel(); }
  void stop_channel(int c) override { inner_.stop_channel(c); }
  void pause_channel(int c) override { inner_.pause_channel(c); }
  void resume_channel(int c) override { inner_.resume_channel(c); }
  // Whether a channel still sounds is a question about this run's own sound,
  // so it is always answered by the backend that plays it.
  bool channel_playing(int c) override { return inner_.channel_playing(c); }

  bool key_down(int vk) override { return inner_.key_down(vk); }
  bool mouse_down(int button) override { return inner_.mouse_down(button); }
  int mouse_x() override { return inner_.mouse_x(); }
  int mouse_y() override { return inner_.mouse_y(); }

  double now_ms() override { return inner_.now_ms(); }
  void sleep_until(double ms) override { inner_.sleep_until(ms); }
  int millisecs() override { return inner_.millisecs(); }
  bool has_focus() override { return inner_.has_focus(); }
  void show_cursor(bool shown) override { inner_.show_cursor(shown); }
  void hold_sound(bool held) override { inner_.hold_sound(held); }
  void set_sound_class(int sound, platform::SoundClass cls) override { inner_.set_sound_class(sound, cls); }
  void set_volumes(const platform::Volumes& v) override { inner_.set_volumes(v); }
  void set_picture(const platform::Picture& p) override { inner_.set_picture(p); }
  bool fullscreen() override { return inner_.fullscreen(); }
  void set_fullscreen(bool on) override { inner_.set_fullscreen(on); }
  bool screenshot_requested() override { return inner_.screenshot_requested(); }
  platform::Pixels read_frame() override { return inner_.read_frame(); }
  void set_pad_layouts(const platform::PadLayouts& l) override { inner_.set_pad_layouts(l); }
  std::optional<platform::PadLayout::Button> pad_button_pressed(int pad) override { return inner_.pad_button_pressed(pad); }
  void set_game_keys(const platform::KeySet& k) override { inner_.set_game_keys(k); }
  // Key names are only shown, never part of what a demo replays.
  std::string key_label(int vk) override { return inner_.key_label(vk); }

 private:
  platform::Backend& inner_;
};

// Records from start() on: until then (the launcher) it only passes through.
class RecordingBackend final : public ForwardingBackend {
 public:
  // `writer` has its file open already.
  RecordingBackend(platform::Backend& inner, std::unique_ptr<Writer> writer)
      : ForwardingBackend(inner), writer_(std::move(writer)) {}
  ~RecordingBackend() override;
  // From here every read is recorded. `keys_file` is keys.dat as it is now,
  // before the game reads it.
  void start(std::optional<std::vector<std::uint8_t>> keys_file);
  // Writes the frame in progress and ends the file cleanly.
  bool finish();
  const std::string& error() const { return writer_->error(); }
  std::uint32_t frames() const { return writer_->frames(); }

  bool close_requested() override;
  void present(int hertz) override;
  bool key_down(int vk) override;
  bool mouse_down(int button) override;
  int mouse_x() override;
  int mouse_y() override;
  int millisecs() override;
  bool has_focus() override;
  // A demo keeps no raw pad presses, so from start() on there are none: the
  // playback reads none either, and Settings' pad rows wait alike in both.
  std::optional<platform::PadLayout::Button> pad_button_pressed(int pad) override {
    return recording_ ? std::nullopt : ForwardingBackend::pad_button_pressed(pad);
  }

 private:
  void end_frame();

  std::unique_ptr<Writer> writer_;
  bool recording_ = false;
  bool seed_taken_ = false;
  std::int32_t seed_ = 0;
  std::optional<std::vector<std::uint8_t>> keys_file_;
  Frame frame_;
  bool finished_ = false;
};

// Plays a demo back. Reads are answered from the demo, the close request
// too, so the game stays in step with it; a present moves on to the next
// frame, and the present after the last one ends the program.
class PlaybackBackend final : public ForwardingBackend {
 public:
  struct Options {
    bool paced = true;          // false: no sleeping at all (timedemo)
    // The player can stop it: the real Escape held for a second, a close
    // request (the close button, SIGTERM, SIGINT) at once, between frames.
    bool player_stops = true;
  };
  PlaybackBackend(platform::Backend& inner, Demo demo, Options options);

  // Frames whose reads did not match the demo (a demo of another game).
  int mismatched_frames() const { return mismatched_; }
  int first_mismatch() const { return first_mismatch_; }
  int frame() const { return static_cast<int>(index_); }
  int frame_count() const { return static_cast<int>(demo_.frames.size()); }
  // Milliseconds between one present and the next, for every frame shown
  // after start-up.
  const std::vector<double>& frame_times() const { return frame_times_; }

  bool close_requested() override;
  void present(int hertz) override;
  bool key_down(int vk) override;
  bool mouse_down(int button) override;
  int mouse_x() override;
  int mouse_y() override;
  int millisecs() override;
  bool has_focus() override;
  void sleep_until(double ms) override;
  // None, as the recording read none.
  std::optional<platform::PadLayout::Button> pad_button_pressed(int /*pad*/) override { return std::nullopt; }

 private:
  const Frame& current() const { return demo_.frames[index_]; }
  void note_mismatch();
  void check_player_stop();

  Demo demo_;
  Options options_;
  std::size_t index_ = 0;
  std::size_t clock_read_ = 0, close_read_ = 0;
  bool seed_given_ = false;
  bool frame_mismatched_ = false;
  int mismatched_ = 0, first_mismatch_ = 0;
  std::int32_t last_clock_ = 0;
  double escape_since_ = -1;
  double last_present_ = 0;
  std::vector<double> frame_times_;
};

}  // namespace vaultmire::demo
