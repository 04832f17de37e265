// The SDL backend's desktop comforts: focus, the cursor, held sound, full
// screen or a window (Alt+Enter), the screenshot key and the game pads.
#include <algorithm>
#include <cmath>

#include "shell/platform/sdl_backend.h"

namespace vaultmire::platform {

namespace {

constexpr Sint16 kStickPress = 16384;     // half way: the stick counts as a direction
constexpr Sint16 kStickDeadZone = 6000;   // below this the pointer stays
constexpr double kPointerSpeed = 14.0;    // frame pixels a frame at full tilt

bool alt_enter(const SDL_KeyboardEvent& e) {
  const bool enter = e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER;
  return enter && (e.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace

void SdlBackend::window_event(const SDL_WindowEvent& e) {
  if (window_ == nullptr || e.windowID != SDL_GetWindowID(window_)) return;
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    // Keys and buttons held now would never see their release.
    focused_ = false;
    buttons_ = 0;
  }
  if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
}

// Alt+Enter and PrintScreen belong to the port, not the game. Enter stays up
// for the game until it is released.
void SdlBackend::desktop_key(const SDL_KeyboardEvent& e) {
  if (e.type == SDL_KEYUP) {
    std::erase(swallowed_, e.keysym.scancode);
    return;
  }
  if (e.repeat != 0) return;
  if (e.keysym.scancode == SDL_SCANCODE_PRINTSCREEN || e.keysym.sym == SDLK_PRINTSCREEN) ++screenshot_requests_;
  if (alt_enter(e) && game_window_) {
    swallowed_.push_back(e.keysym.scancode);
    set_fullscreen(!fullscreen());
  }
}

void SdlBackend::show_cursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void SdlBackend::hold_sound(bool held) { mix_->hold_all(held); }

bool SdlBackend::fullscreen() {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// A window at the largest whole multiple of the frame that fits the desktop
// (at least once the frame), resizable, or desktop full screen.
void SdlBackend::set_fullscreen(bool on) {
  if (window_ == nullptr || !game_window_ || fullscreen() == on) return;
  if (on) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_Rect usable{0, 0, width_, height_};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
    const int times = std::max(1, std::min(usable.w / width_, usable.h / height_));
    SDL_SetWindowResizable(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, width_ * times, height_ * times);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  update_letterbox();
  cursor_known_ = false;  // the window moved: the next mouse event places the cursor
}

// --- Pads ------------------------------------------------------------------------

void SdlBackend::pad_added(int device_index) {
  if (!SDL_IsGameController(device_index)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  for (const Pad& p : pads_)
    if (p.controller != nullptr && p.id == id) return;
  for (Pad& p : pads_) {
    if (p.controller != nullptr) continue;
    p.controller = SDL_GameControllerOpen(device_index);
    p.id = p.controller != nullptr ? id : -1;
    return;
  }
}

// The other pad keeps its player.
void SdlBackend::pad_removed(SDL_JoystickID id) {
  for (Pad& p : pads_) {
    if (p.controller == nullptr || p.id != id) continue;
    SDL_GameControllerClose(p.controller);
    p = {};
  }
}

void SdlBackend::close_pads() {
  for (Pad& p : pads_) {
    if (p.controller != nullptr) SDL_GameControllerClose(p.controller);
    p = {};
  }
}

bool SdlBackend::pad_button(const Pad& pad, PadLayout::Button button) const {
  SDL_GameController* c = pad.controller;
  const auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
  const auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a); };
  switch (button) {
    case PadLayout::A: return held(SDL_CONTROLLER_BUTTON_A);
    case PadLayout::B: return held(SDL_CONTROLLER_BUTTON_B);
    case PadLayout::X: return held(SDL_CONTROLLER_BUTTON_X);
    case PadLayout::Y: return held(SDL_CONTROLLER_BUTTON_Y);
    case PadLayout::Start: return held(SDL_CONTROLLER_BUTTON_START);
    case PadLayout::Left: return held(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || axis(SDL_CONTROLLER_AXIS_LEFTX) <= -kStickPress;
    case PadLayout::Right: return held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || axis(SDL_CONTROLLER_AXIS_LEFTX) >= kStickPress;
    case PadLayout::Up: return held(SDL_CONTROLLER_BUTTON_DPAD_UP) || axis(SDL_CONTROLLER_AXIS_LEFTY) <= -kStickPress;
    case PadLayout::Down: return held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || axis(SDL_CONTROLLER_AXIS_LEFTY) >= kStickPress;
    case PadLayout::kButtons: break;
  }
  return false;
}

bool SdlBackend::pad_key_down(int vk) const {
  if (vk <= 0 || !focused_) return false;
  for (std::size_t i = 0; i < pads_.size(); ++i) {
    if (pads_[i].controller == nullptr) continue;
    const PadLayout& layout = pad_layouts_[i];
    for (int b = 0; b < PadLayout::kButtons; ++b) {
      if (layout.keys[static_cast<std::size_t>(b)] == vk && pad_button(pads_[i], static_cast<PadLayout::Button>(b))) return true;
    }
  }
  return false;
}

bool SdlBackend::pad_click() const {
  if (!focused_) return false;
  for (std::size_t i = 0; i < pads_.size(); ++i)
    if (pads_[i].controller != nullptr && pad_layouts_[i].pointer && pad_button(pads_[i], PadLayout::A)) return true;
  return false;
}

// In the menus the left stick moves the pointer; the system cursor follows,
// so it shows where a click of A lands.
void SdlBackend::move_pointer_by_pads() {
  if (window_ == nullptr || !focused_) return;
  double dx = 0, dy = 0;
  for (std::size_t i = 0; i < pads_.size(); ++i) {
    if (pads_[i].controller == nullptr || !pad_layouts_[i].pointer) continue;
    const auto tilt = [&](SDL_GameControllerAxis a) {
      const int v = SDL_GameControllerGetAxis(pads_[i].controller, a);
      return std::abs(v) < kStickDeadZone ? 0.0 : v / 32767.0;
    };
    dx += tilt(SDL_CONTROLLER_AXIS_LEFTX) * kPointerSpeed;
    dy += tilt(SDL_CONTROLLER_AXIS_LEFTY) * kPointerSpeed;
  }
  if (dx == 0 && dy == 0) return;
  mouse_x_ = std::clamp(mouse_x_ + static_cast<int>(std::lround(dx)), 0, width_ - 1);
  mouse_y_ = std::clamp(mouse_y_ + static_cast<int>(std::lround(dy)), 0, height_ - 1);
  // Back to window points through the letterbox, for the system cursor.
  int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  SDL_GetWindowSizeInPixels(window_, &out_w, &out_h);
  const double px = letterbox_.x + (mouse_x_ + 0.5) * letterbox_.w / std::max(width_, 1);
  const double py = letterbox_.y + (mouse_y_ + 0.5) * letterbox_.h / std::max(height_, 1);
  const int wx = static_cast<int>(px * win_w / std::max(out_w, 1));
  const int wy = static_cast<int>(py * win_h / std::max(out_h, 1));
  SDL_WarpMouseInWindow(window_, wx, wy);
  place_cursor(wx, wy);
}

}  // namespace vaultmire::platform
