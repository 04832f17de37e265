/*
 * Swaps Xlib's process-wide error handler for one that ignores errors, from a guard's construction
 * to its destruction, and leaves Xlib alone when SDL's current video driver is not x11.
 */
#include "platform/sdl_x11_guard.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <string_view>

namespace vaultmire::platform {

namespace {

// Holds nothing: SDL sees the failed request through its own calls.
int let_x_error_pass(Display*, XErrorEvent*) { return 0; }

bool on_x11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) == "x11";
}

}  // namespace

XErrorGuard::XErrorGuard() : active_(on_x11()) {
  if (active_) previous_ = reinterpret_cast<AnyFunction>(XSetErrorHandler(let_x_error_pass));
}

XErrorGuard::~XErrorGuard() {
  if (!active_) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window_ != nullptr && SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XSync(info.info.x11.display, False);
  }
  // Nested guards must end in reverse order, since each puts back the handler it found.
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
}

}  // namespace vaultmire::platform
