/*
 * Answers a handful of Win32-style window calls from the platform and its backend. FindWindowA and
 * GetDesktopWindow hand out fixed handles; the calls that take a window compare against them and
 * return false for a handle they do not serve.
 */
#include "platform/win32_shim.h"

#include <string_view>

#include "platform/platform.h"

namespace vaultmire::platform {

namespace {
constexpr HWND kDesktop = 1;
constexpr HWND kOpenWindow = 2;
}  // namespace

HWND FindWindowA(Platform& platform, const char* /*window_class*/, const char* title) {
  if (title == nullptr || !platform.window_open()) return kNoWindow;
  return std::string_view(title) == platform.window_title() ? kOpenWindow : kNoWindow;
}

HWND GetDesktopWindow(Platform&) { return kDesktop; }

bool GetWindowRect(Platform& platform, HWND window, lpRECT* rect) {
  if (rect == nullptr) return false;
  if (window == kDesktop) {
    // The record holds edges, so width and height are added to the origin: x 100 and w 800 give
    // right 900.
    const Rect d = platform.backend().desktop_bounds();
    *rect = {d.x, d.y, d.x + d.w, d.y + d.h};
    // The rectangle has been filled in even when this returns false.
    return d.w > 0;
  }
  int x = 0, y = 0;
  if (window != kOpenWindow || !platform.backend().window_position(x, y)) return false;
  *rect = {x, y, x + platform.window_width(), y + platform.window_height()};
  return true;
}

bool SetWindowPos(Platform& platform, HWND window, HWND /*insert_after*/, int x, int y, int /*cx*/, int /*cy*/,
                  std::uint32_t /*flags*/) {
  // Past this test just the position is passed on; size, stacking and flags are ignored.
  if (window != kOpenWindow) return false;
  platform.backend().move_window(x, y);
  return true;
}

bool GetCursorPos(Platform& platform, POINT* point) {
  if (point == nullptr) return false;
  int x = 0, y = 0;
  if (!platform.backend().cursor_position(x, y)) return false;
  *point = {x, y};
  return true;
}

}  // namespace vaultmire::platform
