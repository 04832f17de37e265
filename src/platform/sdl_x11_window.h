// What the X server knows better than SDL about our window: where the
// pointer is now, and whether a window manager runs to grant full screen.
// Every call answers "unknown" off X11 (the offscreen driver, Wayland).
#pragma once

#include <SDL.h>

#include <optional>

namespace vaultmire::platform {

struct PointerPlace {
  int root_x = 0, root_y = 0;  // on the desktop
  bool in_window = false;      // over the window as the server has it now
};

// The pointer as the X server has it at this moment. SDL's own position
// comes from events relative to where the window was when each was made, so
// after the window moves under a still pointer (or opens under it) it is
// stale until the pointer moves again.
std::optional<PointerPlace> query_pointer(SDL_Window* window);

// A key event straight from the X server, when SDL passes them on
// (SDL_SYSWMEVENT): its X key code and whether it went down.
struct RawKey {
  int keycode = 0;
  bool pressed = false;
};
std::optional<RawKey> raw_key(const SDL_SysWMmsg& message);

// Without a window manager nobody grants a full-screen request: the X window
// keeps its size while SDL takes it for the display's. Places the window over
// `bounds` itself in that case and returns true; with a window manager (or
// off X11) it does nothing.
bool cover_display_without_window_manager(SDL_Window* window, const SDL_Rect& bounds);

}  // namespace vaultmire::platform
