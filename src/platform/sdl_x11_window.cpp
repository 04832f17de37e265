#include "platform/sdl_x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/sdl_x11_guard.h"

namespace vaultmire::platform {

namespace {

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

std::optional<XWindow> x_window(SDL_Window* window) {
  if (window == nullptr) return std::nullopt;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XWindow{info.info.x11.display, info.info.x11.window};
}

// The window a property of `on` names, if it holds exactly one.
std::optional<Window> window_property(Display* display, Window on, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, on, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data);
  std::optional<Window> found;
  if (status == Success && type == XA_WINDOW && format == 32 && items == 1 && data != nullptr) {
    found = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  return found;
}

// A window manager that follows the desktop conventions names a check
// window on the root window, which names itself again. A manager that was
// killed leaves the root's property behind, naming a window gone with it.
bool window_manager_running(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const auto named = window_property(display, DefaultRootWindow(display), check);
  if (!named) return false;
  XErrorGuard guard;  // the named window may be gone: BadWindow is an answer here
  const auto again = window_property(display, *named, check);
  XSync(display, False);
  return again == named;
}

}  // namespace

std::optional<PointerPlace> query_pointer(SDL_Window* window) {
  const auto x = x_window(window);
  if (!x) return std::nullopt;
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (XQueryPointer(x->display, x->window, &root, &child, &root_x, &root_y, &win_x, &win_y, &mask) == False) {
    return std::nullopt;  // on another screen
  }
  XWindowAttributes a;
  if (XGetWindowAttributes(x->display, x->window, &a) == 0) return std::nullopt;
  const bool inside = win_x >= 0 && win_y >= 0 && win_x < a.width && win_y < a.height;
  return PointerPlace{root_x, root_y, inside};
}

std::optional<RawKey> raw_key(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& e = message.msg.x11.event;
  if (e.type != KeyPress && e.type != KeyRelease) return std::nullopt;
  return RawKey{static_cast<int>(e.xkey.keycode), e.type == KeyPress};
}

bool cover_display_without_window_manager(SDL_Window* window, const SDL_Rect& bounds) {
  const auto x = x_window(window);
  if (!x || window_manager_running(x->display)) return false;
  XMoveResizeWindow(x->display, x->window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                    static_cast<unsigned>(bounds.h));
  XRaiseWindow(x->display, x->window);
  XSync(x->display, False);
  return true;
}

}  // namespace vaultmire::platform
