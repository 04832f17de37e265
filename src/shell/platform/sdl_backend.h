// The real backend: an SDL2 window and SDL_Renderer, SDL_mixer for sound.
// Driver OpenGL is SDL's "opengl" renderer; driver Direct3D 7 has no Linux
// counterpart, and SDL's "software" renderer stands in for it.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <vector>

#include "shell/platform/backend.h"
#include "shell/platform/sdl_mix.h"

namespace vaultmire::platform {

class SdlBackend final : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool open_window(const WindowRequest& request) override;
  void close_window() override;
  void set_window_title(const std::string& title) override;
  bool mode_available(int width, int height, int depth, int hertz) override;
  bool close_requested() override;
  Rect desktop_bounds() override;
  bool window_position(int& x, int& y) override;
  void move_window(int x, int y) override;
  bool cursor_position(int& x, int& y) override;

  void clear(Rgb color) override;
  void present(int hertz) override;
  int upload_image(const Pixels& pixels, bool filtered) override;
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

  // The frame drawn so far (the 1024 x 768 target), RGBA: pixel tests.
  Pixels read_frame();
  SDL_Window* window() { return window_; }
  // The render driver in use ("opengl", "software"), empty without a window.
  std::string renderer_name() const;
  bool audio_open() const { return mix_->open(); }

 private:
  struct Texture {
    SDL_Texture* plain = nullptr;  // the picture as loaded
    SDL_Texture* mask = nullptr;   // alpha thresholded at one half: MASK blend
    SDL_Texture* shade = nullptr;  // colour blended toward white by alpha: SHADE blend
    bool live = false;
  };
  void pump_events();
  void set_mouse_from_window_point(int wx, int wy);
  void place_cursor(int wx, int wy);
  void follow_cursor();
  bool from_this_window(Uint32 window_id) const;
  void update_letterbox();
  SDL_Texture* texture_for(const Texture& t, Blend blend) const;
  void apply_clip(const Rect& clip);
  void draw_text(const DrawCall& call);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  int width_ = 0, height_ = 0;
  SDL_Rect letterbox_{0, 0, 0, 0};
  Rect clip_{-1, -1, -1, -1};
  bool close_request_ = false;
  int mouse_x_ = 0, mouse_y_ = 0;
  int cursor_x_ = 0, cursor_y_ = 0;  // on the desktop, from this window's mouse events
  bool cursor_known_ = false;
  Uint32 buttons_ = 0;  // held buttons, from this window's events

  std::vector<Texture> textures_;  // id - 1
  int font_texture_ = 0;
  int glyph_w_ = 8, glyph_h_ = 16;

  std::unique_ptr<SdlMix> mix_;

  Uint64 start_counter_ = 0;
  double counter_hz_ = 1;
};

}  // namespace vaultmire::platform
