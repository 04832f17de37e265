// The few window calls of the launcher, in the shape the launcher was written
// against, answered by our platform layer. Handles are small integers; the
// records keep the Win32 layout of 32-bit fields.
#pragma once

#include <cstdint>

namespace vaultmire::platform {

class Platform;

using HWND = std::intptr_t;

inline constexpr HWND kNoWindow = 0;
inline constexpr HWND HWND_NOTOPMOST = -2;
inline constexpr std::uint32_t SWP_NOSIZE = 1;

struct lpRECT {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct POINT {
  std::int32_t x = 0, y = 0;
};

// The window whose title is `title` (the class is not used), or kNoWindow.
HWND FindWindowA(Platform& platform, const char* window_class, const char* title);
HWND GetDesktopWindow(Platform& platform);
bool GetWindowRect(Platform& platform, HWND window, lpRECT* rect);
// Moves the window; with SWP_NOSIZE the size stays.
bool SetWindowPos(Platform& platform, HWND window, HWND insert_after, int x, int y, int cx, int cy,
                  std::uint32_t flags);
bool GetCursorPos(Platform& platform, POINT* point);

}  // namespace vaultmire::platform
