// The real backend: an SDL2 window, SDL_mixer for sound. Driver OpenGL draws
// with SDL's "opengl" renderer; driver Direct3D 7 has no Linux counterpart,
// and our own pixman compositor stands in for it (sdl_cpu_renderer).
#pragma once

#include <SDL.h>

#include <array>
#include <bitset>
#include <utility>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl_cpu_renderer.h"
#include "platform/sdl_mix.h"

namespace vaultmire::platform {

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool open_window(const WindowRequest& request) override;
  WindowFailure last_window_failure() const override { return failure_; }
  void close_window() override;
  void set_window_title(const std::string& title) override;
  bool mode_available(int width, int height, int depth, int hertz) override;
  bool close_requested() override;
  void pump() override { pump_events(); }
  Rect desktop_bounds() override;
  bool window_position(int& x, int& y) override;
  void move_window(int x, int y) override;
  bool cursor_position(int& x, int& y) override;
  std::optional<std::string> gl_renderer() override;

  void clear(Rgb color) override;
  void present(int hertz) override;
  int upload_image(const Pixels& pixels, bool filtered) override;
  bool upload_copies_pixels() const override { return true; }
  void release_image(int texture) override;
  void draw(const DrawCall& call, int texture) override;
  void set_font(int texture, int cell_w, int cell_h) override;

  int load_sound(std::span<const unsigned char> wav, bool loop) override;
  int play_sound(int sound) override;
  int new_channel() override;
  void stop_channel(int channel) override;
  void pause_channel(int channel) override;
  void resume_channel(int channel) override;
  bool channel_playing(int channel) override;

  bool key_down(int vk) override;
  bool mouse_down(int button) override;
  int mouse_x() override;
  int mouse_y() override;

  double now_ms() override;
  void sleep_until(double ms) override;

  bool has_focus() override { return focused_; }
  void show_cursor(bool shown) override;
  void hold_sound(bool held) override;
  void set_sound_class(int sound, SoundClass cls) override;
  void set_volumes(const Volumes& volumes) override;
  void set_picture(const Picture& picture) override;
  bool fullscreen() override;
  void set_fullscreen(bool on) override;
  bool screenshot_requested() override { 
    if (screenshot_requests_ <= 0) return false;
    --screenshot_requests_;
    return true;
  }
  void set_pad_layouts(const PadLayouts& layouts) override { pad_layouts_ = layouts; }
  std::optional<PadLayout::Button> pad_button_pressed(int pad) override;  // sdl_desktop.cpp
  void set_game_keys(const KeySet& keys) override { game_keys_ = keys; }
  std::string key_label(int vk) override;  // sdl_keymap.cpp

  // The frame drawn so far (the 1024 x 768 target), RGBA.
  Pixels read_frame() override;
  // The window's pixels as the frame drawn so far shows there (letterbox,
  // scaling and brightness), RGBA at the window's size: what a present
  // would show, without presenting.
  Pixels read_window();
  SDL_Window* window() { return window_; }
  // The render driver in use ("opengl", or "pixman" for the software
  // driver), empty without a window.
  std::string renderer_name() const;
  bool audio_open() const { return mix_->open(); }

 private:
  struct Texture {
    SDL_Texture* plain = nullptr;  // the picture as loaded
    SDL_Texture* mask = nullptr;   // alpha thresholded at one half: MASK blend, when plain is not
    SDL_Texture* shade = nullptr;  // colour blended toward white by alpha: SHADE blend, on first use
    SDL_Texture* framed = nullptr;  // a small plain picture in a transparent frame: turned in one triangle
    int width = 0, height = 0;
    Rect opaque;  // where every pixel is opaque (empty for small pictures)
    bool filtered = false;
    bool live = false;
  };
  // One game pad; the first plugged in drives player 1, the second player 2.
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    // Buttons that went down since the last frame's reads began, and those
    // the frame now running reads, as the keys' presses are kept.
    std::bitset<PadLayout::kButtons> pressed, read;
    std::array<bool, 2> triggers_down{};  // left, right: past half way
  };
  // Turned and mirrored draws waiting to go to SDL as geometry calls.
  struct GeometryBatch {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Rect clip;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };

  bool create_gl_window(const WindowRequest& request);
  bool create_cpu_window(const WindowRequest& request);
  bool create_window_and_renderer(const WindowRequest& request, int driver_index);
  void pump_events();
  void next_frame_input();
  void refresh_keys();
  void forget_presses();
  // Desktop keys and pads (sdl_desktop.cpp).
  void window_event(const SDL_WindowEvent& e);
  void desktop_key(const SDL_KeyboardEvent& e);
  void raw_key_event(const SDL_SysWMmsg& message);
  bool game_takes(SDL_Scancode key) const;
  bool left_to_game(const SDL_KeyboardEvent& e) const;
  void grant_fullscreen();
  void pad_added(int device_index);
  void pad_removed(SDL_JoystickID id);
  Pad* pad_of(SDL_JoystickID id);
  void pad_button_event(const SDL_ControllerButtonEvent& e);
  void pad_axis_event(const SDL_ControllerAxisEvent& e);
  bool pad_button(const Pad& pad, PadLayout::Button button) const;
  bool pad_key_down(int vk) const;
  bool pad_click() const;
  void move_pointer_by_pads();
  void close_pads();
  void set_mouse_from_window_point(int wx, int wy);
  void place_cursor(int wx, int wy);
  void follow_cursor();
  void follow_pointer();
  bool from_this_window(Uint32 window_id) const;
  void update_letterbox();
  bool choose_gl_target();
  void compose_window();
  SDL_Texture* texture_for(Texture& t, Blend blend);
  SDL_Texture* shade_copy(Texture& t);
  void apply_clip(const Rect& clip);
  void draw_text(const DrawCall& call);
  using Quad = std::array<SDL_FPoint, 4>;
  static Quad turned_corners(const DrawCall& call);
  static bool reaches_clip(std::span<const SDL_FPoint> corners, const Rect& clip);
  void start_batch(SDL_Texture* tex, SDL_BlendMode mode, const Rect& clip);
  void queue_quad(SDL_Texture* tex, const Texture& t, SDL_BlendMode mode, const DrawCall& call, Uint8 alpha,
                  const Quad& corners);
  void queue_triangle(const Texture& t, SDL_BlendMode mode, const DrawCall& call, Uint8 alpha, const Quad& corners);
  void drop_hidden_triangles(const Texture& t, const DrawCall& call);
  void flush_batch();
  void apply_clear();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the frame, while the window is not the frame's size
  void (*gl_flush_)() = nullptr;    // glFlush of the renderer's context
  GeometryBatch batch_;
  std::optional<Rgb> pending_clear_;  // the frame's clear, made with its first draw
  std::unique_ptr<SdlCpuRenderer> cpu_;  // the software driver, instead of renderer_
  WindowFailure failure_;
  int width_ = 0, height_ = 0;
  SDL_Rect letterbox_{0, 0, 0, 0};
  Picture picture_;  // the player's brightness and scaling
  Rect clip_{-1, -1, -1, -1};
  bool close_request_ = false;
  int mouse_x_ = 0, mouse_y_ = 0;
  int cursor_x_ = 0, cursor_y_ = 0;  // on the desktop, from this window's mouse events
  bool cursor_known_ = false;
  Uint32 buttons_ = 0;  // held buttons, from this window's events
  // A press shorter than a frame reads as down in the next frame, once: keys
  // and buttons that went down since the last frame's reads began, and those
  // the frame now running reads (dropped at its present).
  std::bitset<SDL_NUM_SCANCODES> pressed_keys_, keys_read_;
  Uint32 pressed_buttons_ = 0, buttons_read_ = 0;
  std::array<Uint8, SDL_NUM_SCANCODES> keys_{};  // what key_down reads: held or pressed, not swallowed
  // SDL takes a release followed within 2 ms by a press of the same key for
  // the key's auto-repeat and drops the release; the X server's own events
  // say whether the key really went up (its auto-repeat sends no release).
  std::bitset<256> raw_released_;  // X key codes let go since their last press
  bool next_press_fresh_ = false;  // the coming key-down follows a real release
  bool focused_ = true;  // false from a focus loss until the focus comes back
  bool game_window_ = false;  // the full-screen game window, not the launcher
  int screenshot_requests_ = 0;  // presses not yet taken
  std::vector<SDL_Scancode> swallowed_;  // Enter of Alt+Enter, up until released
  KeySet game_keys_;  // virtual-key codes the desktop keys give way to
  std::array<Pad, 2> pads_{};
  PadLayouts pad_layouts_{};

  std::vector<Texture> textures_;  // id - 1
  int font_texture_ = 0;
  int glyph_w_ = 8, glyph_h_ = 16;

  std::unique_ptr<SdlMix> mix_;

  std::int64_t start_ns_ = 0;  // the frame clock when the backend started
  std::int64_t wake_late_ns_ = 160'000;  // how late the pacer's sleeps ended lately
};

}  // namespace vaultmire::platform
