// A backend with no window: it records every draw and sound call with its
// resolved state, takes its keys and mouse from the test, and runs a virtual
// clock that the frame pacing advances. Tests assert on what was drawn and
// heard.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace vaultmire::platform {

class HeadlessBackend final : public Backend {
 public:
  struct Frame {
    std::vector<DrawCall> draws;
  };
  struct Channel {
    int sound = 0;           // 0: idle
    double started_ms = 0;
    double paused_ms = -1;   // >= 0 while paused
    bool stopped = false;
  };

  // Scripted input; tests change these between frames.
  std::set<int> keys_held;
  std::array<bool, 3> buttons_held{};
  int mouse_at_x = 0, mouse_at_y = 0;
  bool close_request = false;
  // Called after every present with the number of frames presented so far:
  // a script that changes the input from frame to frame.
  std::function<void(HeadlessBackend&, int)> script;
  // Display modes that mode_available answers true for (w, h, depth, hertz).
  std::vector<std::array<int, 4>> modes{{1024, 768, 32, 60}};
  Rect desktop{0, 0, 1280, 1024};
  int window_x = 0, window_y = 0;  // the open window's top-left corner on the desktop
  bool keep_on_desktop = false;    // moves clamped to the desktop, as a window manager may
  int cursor_x = 0, cursor_y = 0;  // the cursor on the desktop
  std::set<Driver> failing_drivers;  // open_window fails for these
  bool no_display = false;           // open_window fails for every driver, as without a display
  std::optional<std::string> gl_renderer_name;  // what gl_renderer answers

  // What happened.
  std::vector<DrawCall> drawing;        // since the last present
  std::deque<Frame> presented;          // the last frames presented, newest last
  std::size_t frames_kept = 8;
  int present_count = 0;
  int clear_count = 0;
  std::vector<Rgb> clears;              // the colour of every clear, in order
  std::vector<SoundEvent> sounds;       // every sound call, in order
  std::vector<WindowRequest> windows;   // every window opened
  bool window_open = false;
  std::string title;

  const std::vector<DrawCall>& last_frame() const;

  bool open_window(const WindowRequest& request) override;
  std::optional<std::string> gl_renderer() override { return gl_renderer_name; }
  WindowFailure last_window_failure() const override { return failure_; }
  void close_window() override { window_open = false; }
  void set_window_title(const std::string& t) override { title = t; }
  bool mode_available(int width, int height, int depth, int hertz) override;
  bool close_requested() override;
  Rect desktop_bounds() override { return desktop; }
  bool window_position(int& x, int& y) override {
    x = window_x;
    y = window_y;
    return window_open;
  }
  void move_window(int x, int y) override;
  bool cursor_position(int& x, int& y) override {
    x = cursor_x;
    y = cursor_y;
    return true;
  }

  void clear(Rgb) override;
  void present(int hertz) override;
  int upload_image(const Pixels&, bool) override { return ++textures_; }
  void release_image(int) override {}
  void draw(const DrawCall& call, int) override { drawing.push_back(call); }
  void set_font(int, int, int) override {}

  int load_sound(std::span<const unsigned char> wav, bool loop) override;
  int play_sound(int sound) override;
  int new_channel() override;
  void stop_channel(int channel) override;
  void pause_channel(int channel) override;
  void resume_channel(int channel) override;
  bool channel_playing(int channel) override;
  const Channel* channel(int handle) const;
  // Sound lengths in milliseconds, by sound handle - 1; a looping sound never ends.
  struct Sound {
    double length_ms = 0;
    bool loop = false;
  };
  const std::vector<Sound>& loaded_sounds() const { return sounds_loaded_; }

  bool key_down(int vk) override { return keys_held.contains(vk); }
  bool mouse_down(int button) override {
    return button >= 1 && button <= 2 && buttons_held[static_cast<std::size_t>(button)];
  }
  int mouse_x() override { return mouse_at_x; }
  int mouse_y() override { return mouse_at_y; }

  // The desktop comforts, as fields a test sets and reads.
  bool focused = true;
  bool cursor_shown = true;
  bool sound_held = false;
  bool full_screen = true;
  int screenshot_request = 0;  // presses waiting
  Pixels frame_pixels;  // what read_frame answers
  PadLayouts pad_layouts{};
  KeySet game_keys;
  bool has_focus() override { return focused; }
  void show_cursor(bool shown) override { cursor_shown = shown; }
  void hold_sound(bool held) override { sound_held = held; }
  // The player's volumes as last set, and the sounds set to ambience.
  Volumes volumes;
  std::vector<int> ambience_sounds;
  void set_volumes(const Volumes& v) override { volumes = v; }
  Picture picture;
  void set_picture(const Picture& p) override { picture = p; }
  void set_sound_class(int sound, SoundClass cls) override {
    if (cls == SoundClass::Ambience) ambience_sounds.push_back(sound);
  }
  bool fullscreen() override { return full_screen; }
  void set_fullscreen(bool on) override { full_screen = on; }
  bool screenshot_requested() override { 
    if (screenshot_request <= 0) return false;
    --screenshot_request;
    return true;
  }
  Pixels read_frame() override { return frame_pixels; }
  void set_pad_layouts(const PadLayouts& layouts) override { pad_layouts = layouts; }
  // A button pressed on each pad in the frame now running; cleared by every present.
  std::array<std::optional<PadLayout::Button>, 2> pad_pressed{};
  std::optional<PadLayout::Button> pad_button_pressed(int pad) override {
    if (pad < 0 || pad > 1 || !focused) return std::nullopt;
    return pad_pressed[static_cast<std::size_t>(pad)];
  }
  void set_game_keys(const KeySet& keys) override { game_keys = keys; }
  // A keyboard layout's names by virtual-key code (none: the table's names).
  std::map<int, std::string> key_labels;
  std::string key_label(int vk) override {
    const auto it = key_labels.find(vk);
    return it == key_labels.end() ? std::string() : it->second;
  }

  double now_ms() override { return clock_ms; }
  void sleep_until(double ms) override {
    if (ms > clock_ms) clock_ms = ms;
  }
  double clock_ms = 0;

 private:
  Channel* channel_slot(int handle);

  Frame no_frame_;
  WindowFailure failure_;
  int textures_ = 0;
  std::vector<Sound> sounds_loaded_;
  std::vector<Channel> channels_;
};

}  // namespace vaultmire::platform
