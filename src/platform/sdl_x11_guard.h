// Xlib ends the process on any X error it is not told to expect, and a
// broken or missing GL stack raises one inside SDL while a GL window or
// context is made. While a guard lives, X errors are let pass: SDL then
// reports the failure and the caller can fall back to the CPU renderer.
#pragma once

#include <SDL.h>

namespace vaultmire::platform {

class XErrorGuard {
 public:
  XErrorGuard();
  // Waits for the X server to answer every request made under the guard, so
  // no error from them arrives after it is gone.
  ~XErrorGuard();
  XErrorGuard(const XErrorGuard&) = delete;
  XErrorGuard& operator=(const XErrorGuard&) = delete;

  // The window whose display is synced when the guard ends.
  void watch(SDL_Window* window) { window_ = window; }

 private:
  using AnyFunction = void (*)();  // Xlib's handler type, kept out of this header
  bool active_ = false;
  AnyFunction previous_ = nullptr;
  SDL_Window* window_ = nullptr;
};

}  // namespace vaultmire::platform
