// Graphics setup before the game window: the driver choice kept in api.dat,
// and opening the game window with it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/draw_types.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

inline constexpr int kApiMark = 2232;

enum LaunchChoice : int { kLaunchRunning = 0, kPlayOpenGL = 1, kPlayDirect3D7 = 2, kQuit = 3 };

// 0 OpenGL, 1 Direct3D 7, as api.dat holds it; 0 when the file is missing,
// a directory, foreign or cut short.
int read_api_settings(Game& game);
// Rewrites api.dat with the driver choice.
void save_api_settings(Game& game, int driver_choice);
// The choice the launcher opens with: api.dat's; on a first start (no
// api.dat yet) the software driver where OpenGL is a software rasteriser,
// which costs several times the CPU of ours for the same frame; else OpenGL.
int first_driver_choice(Game& game);
// Whether a GL_RENDERER string names one of Mesa's software rasterisers.
bool is_software_rasteriser(std::string_view gl_renderer);
// The small launcher window: pick the driver, play or quit. Returns
// kPlayOpenGL or kPlayDirect3D7, ends the program on quit, or returns
// kLaunchRunning when no window can be opened at all (after saying why).
int run_launcher(Game& game);
// Which of the launcher's eye pictures shows (0 none) at this eye counter.
int eye_frame_for(int counter);
// Opens the 1024 x 768 game window for the choice and sets graphics_mode.
// Falls back to the other renderer when the chosen one cannot start. Returns
// the choice that worked, or kLaunchRunning when neither did.
int open_game_window(Game& game, int launch_choice);
// Calls `open` with `first`, and when that fails with the other driver. Says
// in one line on standard error what failed and what is tried next (only
// that there is no display, when there is none: no driver can help then).
// Returns the driver that worked.
std::optional<platform::Driver> open_with_fallback(Game& game, platform::Driver first,
                                                   const std::function<bool(platform::Driver)>& open);

}  // namespace vaultmire::shell
