#include "shell/launcher.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/win32_shim.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/marked_setting.h"
#include "shell/menu_keys.h"
#include "shell/sounds.h"

namespace vaultmire::shell {

// A file cut short, or a value other than the two drivers, keeps OpenGL.
int read_api_settings(Game& game) {
  return read_marked_setting(game.platform, "api.dat", kApiMark, 0, 1).value_or(0);
}

// The launcher's save deletes the old file and writes a new one: a read-only
// file or a link at the name is replaced too (the link, not its target).
void save_api_settings(Game& game, int driver_choice) {
  write_marked_setting(game.platform, "api.dat", kApiMark, driver_choice, platform::Platform::Replace::FileOrLink);
}

bool is_software_rasteriser(std::string_view gl_renderer) {
  std::string name(gl_renderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const std::string_view mesa : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (name.find(mesa) != std::string::npos) return true;
  }
  return false;
}

int first_driver_choice(Game& game) {
  if (game.platform.file_kind("api.dat") != 0) return read_api_settings(game);
  const std::optional<std::string> gl = game.platform.gl_renderer();
  return gl && is_software_rasteriser(*gl) ? 1 : 0;
}

// The eyes open and close through pictures 1, 2, 3, 2, 1 during counts 150 to 175, with picture 3
// held longest. Counter 154 gives 2, 160 gives 3 and 176 gives 0.
int eye_frame_for(int counter) {
  if (counter >= 150 && counter <= 152) return 1;
  if (counter >= 153 && counter <= 155) return 2;
  if (counter >= 156 && counter <= 169) return 3;
  if (counter >= 170 && counter <= 172) return 2;
  if (counter >= 173 && counter <= 175) return 1;
  return 0;
}

namespace {

platform::Driver driver_of(int driver_choice) {
  return driver_choice == 1 ? platform::Driver::Direct3D7 : platform::Driver::OpenGL;
}
int choice_of(platform::Driver driver) { return driver == platform::Driver::Direct3D7 ? 1 : 0; }
// Messages call the Direct3D7 driver the software renderer.
const char* name_of(platform::Driver driver) { return driver == platform::Driver::OpenGL ? "OpenGL" : "software"; }

}  // namespace

std::optional<platform::Driver> open_with_fallback(Game& game,
                                                   platform::Driver first,
                                                   const std::function<bool(platform::Driver)>& open) {
  if (open(first)) return first;
  // Each failure is fetched straight after its own attempt, so the first message gives the first
  // driver's reason and the second message the other's.
  platform::WindowFailure failure = game.platform.window_failure();
  if (failure.no_display) {
    std::fprintf(stderr, "vaultmire: %s\n", failure.reason.c_str());
    return std::nullopt;
  }
  const platform::Driver other =
      first == platform::Driver::OpenGL ? platform::Driver::Direct3D7 : platform::Driver::OpenGL;
  std::fprintf(stderr, "vaultmire: the %s renderer does not start (%s); trying the %s renderer\n", name_of(first),
               failure.reason.c_str(), name_of(other));
  if (open(other)) return other;
  failure = game.platform.window_failure();
  std::fprintf(stderr, "vaultmire: the %s renderer does not start either (%s); no window can be opened\n",
               name_of(other), failure.reason.c_str());
  return std::nullopt;
}

namespace {

constexpr const char* kLauncherTitle = "Vaultmire - Startup Menu";
constexpr int kWidth = 480, kHeight = 360;
constexpr int kLauncherHighlightOff = -1000;  // a highlight bar's y off the launcher window

struct Control {
  int x, y, w, h;
  int highlight_y;
};
constexpr Control kPlay{100, 105, 280, 40, 125};
constexpr Control kGraphics{100, 165, 280, 40, 185};
constexpr Control kQuitButton{100, 285, 280, 40, 305};
constexpr Control kCloseBox{457, 6, 17, 17, kLauncherHighlightOff};
constexpr int kLauncherScreen = -2;  // the keyboard menus' id for the launcher

// Play, Graphics and Quit for the keyboard: the middle of each hit box.
MenuItems launcher_items() {
  MenuItems items;
  for (const Control* c : {&kPlay, &kGraphics, &kQuitButton}) items.points.push_back({c->x + c->w / 2, c->y + c->h / 2});
  return items;
}

// What the launcher keeps while it runs.
struct Launcher {
  // Either 0 or 1; it also picks the frame of the driver picture.
  int driver_choice = 0;
  int launch_choice = kLaunchRunning;
  platform::HWND window = platform::kNoWindow;
  int x = 0, y = 0;
  // The anchor is in window coordinates, while x and y above are desktop coordinates.
  int dragging = 0, anchor_x = 0, anchor_y = 0;
  int eye_counter = 0, eye_frame = 0;
  int hover = 0, highlight_y = kLauncherHighlightOff, ticker_frame = 0;
};

// Moves the window to the launcher's position, then takes the position the
// window system gave it: a window manager may keep it on the desktop.
void move_launcher(Game& game, Launcher& l) {
  platform::Platform& p = game.platform;
  platform::SetWindowPos(p, l.window, platform::HWND_NOTOPMOST, l.x, l.y, 0, 0, platform::SWP_NOSIZE);
  platform::lpRECT placed;
  if (platform::GetWindowRect(p, l.window, &placed)) {
    l.x = placed.left;
    l.y = placed.top;
  }
}

// The mouse counts as a 1 x 1 rectangle and touching edges overlap, so kPlay, at x 100 and 280
// wide, answers to mouse x from 99 to 380.
bool under_mouse(Game& game, const Control& c) {
  return rects_overlap(c.x, c.y, c.w, c.h, game.platform.mouse_x(), game.platform.mouse_y(), 1, 1) == 1;
}

// Opens the borderless launcher window in the middle of the desktop, with
// the driver api.dat names first. Ends on the driver that worked.
bool open_launcher_window(Game& game, Launcher& l) {
  platform::Platform& p = game.platform;
  p.set_app_title(kLauncherTitle);
  const auto opened = open_with_fallback(game, driver_of(l.driver_choice), [&p](platform::Driver driver) {
    p.select_driver(driver);
    return p.open_window(kWidth, kHeight, 0, 60);
  });
  if (!opened) return false;
  l.driver_choice = choice_of(*opened);
  // The window is looked up by its title, so the title has to be set before the window is opened.
  l.window = platform::FindWindowA(p, nullptr, kLauncherTitle);
  platform::lpRECT desktop;
  platform::GetWindowRect(p, platform::GetDesktopWindow(p), &desktop);
  // On a 1920 x 1080 desktop this gives x = 960 - 240 = 720 and y = 540 - 180 = 360.
  l.x = desktop.right / 2 - kWidth / 2;
  l.y = desktop.bottom / 2 - kHeight / 2;
  move_launcher(game, l);
  return true;
}

void test_controls(Game& game, Launcher& l) {
  // Hover state is rebuilt from nothing each frame, so a highlight vanishes once the mouse leaves
  // its control.
  l.hover = 0;
  l.highlight_y = kLauncherHighlightOff;
  l.ticker_frame = 0;
  const bool click = mouse_hit(game, 1) == 1;
  for (const Control* c : {&kPlay, &kGraphics, &kQuitButton}) {
    if (!under_mouse(game, *c)) continue;
    l.hover = 1;
    l.highlight_y = c->highlight_y;
    if (!click) continue;
    // The launch values sit one above the driver values: driver 0 gives kPlayOpenGL (1) and driver
    // 1 gives kPlayDirect3D7 (2).
    if (c == &kPlay) l.launch_choice = l.driver_choice + 1;
    if (c == &kGraphics) l.driver_choice = 1 - l.driver_choice;
    if (c == &kQuitButton) l.launch_choice = kQuit;
  }
  if (under_mouse(game, kCloseBox)) {
    l.hover = 1;
    l.ticker_frame = 1;
    if (click) l.launch_choice = kQuit;
  }
}

// The game's mouse position keeps its last value inside the window when the
// cursor leaves it, so the cursor itself says whether it is still there.
// While the keyboard points, the cursor is not the pointer.
void hide_highlight_outside(Game& game, Launcher& l) {
  if (game.platform.pointer_steered()) return;
  platform::POINT cursor;
  if (!platform::GetCursorPos(game.platform, &cursor)) return;
  if (cursor.x < l.x || cursor.x > l.x + kWidth - 1 || cursor.y < l.y || cursor.y > l.y + kHeight - 1) {
    l.highlight_y = kLauncherHighlightOff;
    l.ticker_frame = 0;
  }
}

// A click on the background drags the window; the anchor stays under the
// cursor because the mouse position is relative to the moving window.
void drag_window(Game& game, Launcher& l) {
  platform::Platform& p = game.platform;
  // Relies on test_controls having set hover this frame, so that a click on a control does not
  // start a drag.
  if (l.hover == 0 && mouse_hit(game, 1) == 1) {
    l.dragging = 1;
    l.anchor_x = p.mouse_x();
    l.anchor_y = p.mouse_y();
  }
  if (l.dragging == 0) return;
  if (!p.mouse_down(1)) {
    l.dragging = 0;
    return;
  }
  l.highlight_y = kLauncherHighlightOff;
  l.ticker_frame = 0;
  // With the anchor at 50 and the mouse now at 57, the window moves 7 right, after which the mouse
  // reads 50 again and the movement stops adding up.
  l.x += p.mouse_x() - l.anchor_x;
  l.y += p.mouse_y() - l.anchor_y;
  move_launcher(game, l);
}

// Draws back to front: the eyes go over the background but under the tabs, and each label goes
// over its tab.
void draw_launcher(Game& game, const Launcher& l) {
  platform::Platform& p = game.platform;
  const LauncherSlots& a = game.assets.launcher;
  p.draw_image(a.sm_back_png, 0, 0, 0);
  if (l.eye_frame != 0) p.draw_image(a.launcher_eyes_img[l.eye_frame], 240, 130, 0);
  p.draw_image(a.sm_tab_png, 240, 125, 0);
  p.draw_image(a.sm_play_png, 240, 125, 0);
  p.draw_image(a.sm_tab_png, 240, 185, 0);
  p.draw_image(a.sm_graphics_png, 240, 185, 0);
  // The driver tab is tinted grey, as it only displays the choice and takes no click.
  p.set_color(150, 150, 150);
  p.draw_image(a.sm_tab_png, 240, 245, 0);
  p.set_color(255, 255, 255);
  p.draw_image(a.sm_driver_png, 240, 245, l.driver_choice);
  p.draw_image(a.sm_tab_png, 240, 305, 0);
  p.draw_image(a.sm_quit_png, 240, 305, 0);
  p.draw_image(a.sm_ticker_png, 457, 6, l.ticker_frame);
  p.set_blend(platform::Blend::Alpha);
  // With no control hovered, highlight_y is -1000 and the bar falls outside the window, so no test
  // is needed.
  p.draw_image(a.sm_splish_png, 240, static_cast<float>(l.highlight_y), 0);
  p.set_blend(platform::Blend::Mask);
}

void launcher_frame(Game& game, Launcher& l) {
  platform::Platform& p = game.platform;
  count_frame(game);
  input_update(game);
  steer_menu(game, kLauncherScreen, launcher_items());
  if (key_hit(game, kEscapeKey) == 1) l.launch_choice = kQuit;
  l.eye_counter += 1;
  l.eye_frame = eye_frame_for(l.eye_counter);
  if (l.eye_counter >= 300) l.eye_counter = 0;
  test_controls(game, l);
  hide_highlight_outside(game, l);
  drag_window(game, l);
  draw_launcher(game, l);
  if (game.program != nullptr) game.program->launcher_drawn(game);
  p.present();
  p.clear_screen();
  if (p.close_requested()) p.end_program();
}

}  // namespace

int run_launcher(Game& game) {
  Launcher l;
  // Read before the window opens, so a driver that failed last time is not
  // tried first.
  l.driver_choice = first_driver_choice(game);
  if (!open_launcher_window(game, l)) return kLaunchRunning;
  load_launcher_assets(game);
  play_sound(game, game.assets.launcher.laugh_wav);
  while (l.launch_choice == kLaunchRunning) launcher_frame(game, l);
  steer_menu(game, kLauncherScreen, {});  // the game window starts with the mouse's own pointer
  free_launcher_assets(game);
  game.platform.close_window();
  if (l.launch_choice == kQuit) game.platform.end_program();
  return l.launch_choice;
}

namespace {

// Tries one driver and sets graphics_mode only once the window is open, so a failed attempt leaves
// the mode as it was. Direct3D7 asks for 60 Hz if that mode is available; otherwise it opens with
// rate 0 and mode 2, where run_frame waits on the timer.
bool open_with(Game& game, int launch_choice) {
  platform::Platform& p = game.platform;
  if (launch_choice == kPlayOpenGL) {
    p.select_driver(platform::Driver::OpenGL);
    if (!p.open_window(1024, 768, 32, 60)) return false;
    game.graphics_mode = 0;
    return true;
  }
  p.select_driver(platform::Driver::Direct3D7);
  if (p.mode_available(1024, 768, 32, 60)) {
    if (!p.open_window(1024, 768, 32, 60)) return false;
    game.graphics_mode = 1;
    return true;
  }
  if (!p.open_window(1024, 768, 32, 0)) return false;
  game.graphics_mode = 2;
  return true;
}

}  // namespace

// A choice other than kPlayDirect3D7 starts with OpenGL. The fallback works in drivers and
// open_with in launch choices, so the lambda translates between them on each attempt.
int open_game_window(Game& game, int launch_choice) {
  const platform::Driver chosen =
      launch_choice == kPlayDirect3D7 ? platform::Driver::Direct3D7 : platform::Driver::OpenGL;
  const auto opened = open_with_fallback(game, chosen, [&game](platform::Driver driver) {
    return open_with(game, driver == platform::Driver::OpenGL ? kPlayOpenGL : kPlayDirect3D7);
  });
  if (!opened) return kLaunchRunning;
  return *opened == platform::Driver::OpenGL ? kPlayOpenGL : kPlayDirect3D7;
}

}  // namespace vaultmire::shell
