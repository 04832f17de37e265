// The SDL backend's desktop comforts: focus, the cursor, held sound, full
// screen or a window (Alt+Enter), the screenshot keys and the game pads.
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/sdl_backend.h"
#include "platform/sdl_keymap.h"
#include "platform/sdl_x11_window.h"

namespace vaultmire::platform {

namespace {

constexpr Sint16 kStickPress = 16384;     // half way: the stick counts as a direction, a trigger as pressed
constexpr Sint16 kStickDeadZone = 6000;   // below this the pointer stays
constexpr double kPointerSpeed = 14.0;    // frame pixels a frame at full tilt

// Our name for each of SDL's game-controller buttons; the guide button is
// the system's and reads as none.
std::optional<PadLayout::Button> pad_button_of(Uint8 sdl_button) {
  switch (static_cast<SDL_GameControllerButton>(sdl_button)) {
    case SDL_CONTROLLER_BUTTON_A: return PadLayout::A;
    case SDL_CONTROLLER_BUTTON_B: return PadLayout::B;
    case SDL_CONTROLLER_BUTTON_X: return PadLayout::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadLayout::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadLayout::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadLayout::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadLayout::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadLayout::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadLayout::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadLayout::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadLayout::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadLayout::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadLayout::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadLayout::Right;
    case SDL_CONTROLLER_BUTTON_MISC1: return PadLayout::Misc;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return PadLayout::Paddle1;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return PadLayout::Paddle2;
    case SDL_CONTROLLER_BUTTON_PADDLE3: return PadLayout::Paddle3;
    case SDL_CONTROLLER_BUTTON_PADDLE4: return PadLayout::Paddle4;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: return PadLayout::Touchpad;
    default: return std::nullopt;
  }
}

// The SDL button for each of ours that is a button (not a direction, not a trigger).
std::optional<SDL_GameControllerButton> sdl_button_of(PadLayout::Button b) {
  for (int i = 0; i < SDL_CONTROLLER_BUTTON_MAX; ++i) {
    const auto sdl = static_cast<SDL_GameControllerButton>(i);
    if (sdl == SDL_CONTROLLER_BUTTON_DPAD_UP || sdl == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
        sdl == SDL_CONTROLLER_BUTTON_DPAD_LEFT || sdl == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
      continue;
    if (pad_button_of(static_cast<Uint8>(i)) == b) return sdl;
  }
  return std::nullopt;
}

bool alt_enter(const SDL_KeyboardEvent& e) {
  const bool enter = e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER;
  return enter && (e.keysym.mod & KMOD_ALT) != 0;
}

// PrintScreen, and F11 for desktops that keep PrintScreen for themselves.
bool screenshot_key(const SDL_KeyboardEvent& e) {
  return e.keysym.scancode == SDL_SCANCODE_PRINTSCREEN || e.keysym.sym == SDLK_PRINTSCREEN ||
         e.keysym.scancode == SDL_SCANCODE_F11;
}

}  // namespace

void SdlBackend::window_event(const SDL_WindowEvent& e) {
  if (window_ == nullptr || e.windowID != SDL_GetWindowID(window_)) return;
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    // Keys and buttons held now would never see their release.
    focused_ = false;
    buttons_ = 0;
    forget_presses();
  }
  if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
}

// Alt+Enter, PrintScreen and F11 belong to the port, unless they touch a
// key the game takes. Enter of an Alt+Enter stays up for the game until it
// is released.
void SdlBackend::desktop_key(const SDL_KeyboardEvent& e) {
  if (e.type == SDL_KEYUP) {
    std::erase(swallowed_, e.keysym.scancode);
    return;
  }
  const bool shot = screenshot_key(e), toggle = alt_enter(e) && game_window_;
  if (e.repeat != 0 || (!shot && !toggle) || left_to_game(e)) return;
  if (shot) ++screenshot_requests_;
  if (toggle) {
    swallowed_.push_back(e.keysym.scancode);
    set_fullscreen(!fullscreen());
  }
}

// Whether a key the game takes is this physical key.
bool SdlBackend::game_takes(SDL_Scancode key) const {
  if (game_keys_.none()) return false;
  std::array<Uint8, SDL_NUM_SCANCODES> alone{};
  alone[static_cast<std::size_t>(key)] = 1;
  for (std::size_t vk = 1; vk < game_keys_.size(); ++vk) {
    if (game_keys_.test(vk) && vk_down(alone.data(), SDL_GetModState(), static_cast<int>(vk))) return true;
  }
  return false;
}

// A desktop key the game takes, or Alt+Enter with a held Alt the game takes
// (then the Alt is held for play, and Enter is another player's key). Enter
// alone bound, as player 1's Use ladder is by default, keeps Alt+Enter: an
// Alt nobody plays with can only mean the chord. During a key capture the
// game takes every key, so nothing acts.
bool SdlBackend::left_to_game(const SDL_KeyboardEvent& e) const {
  if (!alt_enter(e)) return game_takes(e.keysym.scancode);
  if (game_keys_.all()) return true;
  return ((e.keysym.mod & KMOD_LALT) != 0 && game_takes(SDL_SCANCODE_LALT)) ||
         ((e.keysym.mod & KMOD_RALT) != 0 && game_takes(SDL_SCANCODE_RALT));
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
    grant_fullscreen();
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

// SDL takes a full-screen window for the display's size at once; without a
// window manager to grant it, the X window would keep its own size and show
// only part of a frame scaled for the display. Then the window covers the
// display itself, so the letterbox is true.
void SdlBackend::grant_fullscreen() {
  if (window_ == nullptr || !fullscreen()) return;
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) return;
  cover_display_without_window_manager(window_, bounds);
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

// The other pad keeps its player; a pad plugged in while both players had
// one takes the free player.
void SdlBackend::pad_removed(SDL_JoystickID id) {
  for (Pad& p : pads_) {
    if (p.controller == nullptr || p.id != id) continue;
    SDL_GameControllerClose(p.controller);
    p = {};
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) != id) pad_added(i);
  }
}

void SdlBackend::close_pads() {
  for (Pad& p : pads_) {
    if (p.controller != nullptr) SDL_GameControllerClose(p.controller);
    p = {};
  }
}

SdlBackend::Pad* SdlBackend::pad_of(SDL_JoystickID id) {
  for (Pad& p : pads_)
    if (p.controller != nullptr && p.id == id) return &p;
  return nullptr;
}

void SdlBackend::pad_button_event(const SDL_ControllerButtonEvent& e) {
  Pad* pad = pad_of(e.which);
  const auto button = pad_button_of(e.button);
  if (pad != nullptr && button && focused_) pad->pressed.set(static_cast<std::size_t>(*button));
}

// A trigger pushed past half way is a press of it.
void SdlBackend::pad_axis_event(const SDL_ControllerAxisEvent& e) {
  const bool left = e.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
  Pad* pad = pad_of(e.which);
  if (pad == nullptr || (!left && e.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) return;
  const bool down = e.value >= kStickPress;
  bool& was = pad->triggers_down[left ? 0 : 1];
  if (down && !was && focused_) pad->pressed.set(left ? PadLayout::LeftTrigger : PadLayout::RightTrigger);
  was = down;
}

std::optional<PadLayout::Button> SdlBackend::pad_button_pressed(int pad) {
  if (pad < 0 || pad >= static_cast<int>(pads_.size()) || !focused_) return std::nullopt;
  const Pad& p = pads_[static_cast<std::size_t>(pad)];
  if (p.controller == nullptr) return std::nullopt;
  for (int b = 0; b < PadLayout::kButtons; ++b)
    if (p.read.test(static_cast<std::size_t>(b))) return static_cast<PadLayout::Button>(b);
  return std::nullopt;
}

bool SdlBackend::pad_button(const Pad& pad, PadLayout::Button button) const {
  SDL_GameController* c = pad.controller;
  const auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
  const auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a); };
  switch (button) {
    case PadLayout::Left: return held(SDL_CONTROLLER_BUTTON_DPAD_LEFT) || axis(SDL_CONTROLLER_AXIS_LEFTX) <= -kStickPress;
    case PadLayout::Right: return held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || axis(SDL_CONTROLLER_AXIS_LEFTX) >= kStickPress;
    case PadLayout::Up: return held(SDL_CONTROLLER_BUTTON_DPAD_UP) || axis(SDL_CONTROLLER_AXIS_LEFTY) <= -kStickPress;
    case PadLayout::Down: return held(SDL_CONTROLLER_BUTTON_DPAD_DOWN) || axis(SDL_CONTROLLER_AXIS_LEFTY) >= kStickPress;
    case PadLayout::LeftTrigger: return axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kStickPress;
    case PadLayout::RightTrigger: return axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kStickPress;
    default: break;
  }
  const auto sdl = sdl_button_of(button);
  return sdl && held(*sdl);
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
