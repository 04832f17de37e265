// The software driver: our pixman compositor draws the frame, and SDL only
// carries the finished frame to the window's own surface, once a present.
// SDL's framebuffer acceleration is off, so this driver never loads GL.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/pixman_compositor.h"

namespace vaultmire::platform {

class SdlCpuRenderer {
 public:
  // Call before the window is created: its surface must be a plain one.
  static void prepare_window_surface();

  SdlCpuRenderer(SDL_Window* window, int width, int height, int threads);
  ~SdlCpuRenderer();
  SdlCpuRenderer(const SdlCpuRenderer&) = delete;
  SdlCpuRenderer& operator=(const SdlCpuRenderer&) = delete;
  PixmanCompositor& compositor() { return compositor_; }
  // Shows the frame scaled into `into` (window pixels), black around it.
  void present(const SDL_Rect& into);
  // The brightness lift of what present shows (0: the frame as drawn).
  void set_brightness(int step);

 private:
  void present_through_blit(SDL_Surface* surface, const SDL_Rect& into);

  void lift(SDL_Surface* surface, const SDL_Rect& into) const;
  static int watch_resizes(void* self, SDL_Event* event);


  SDL_Window* window_;
  PixmanCompositor compositor_;
  int brightness_ = 0;
  std::array<std::uint8_t, 256> lift_{};
  // The compositor leaves pixels of the last frame in the window's surface;
  // SDL makes a new surface when the window's size changes.
  std::atomic<bool> resized_{false};
  SDL_Surface* last_surface_ = nullptr;
  void* last_pixels_ = nullptr;
};

}  // namespace vaultmire::platform
