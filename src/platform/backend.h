// What a platform backend provides: a window and renderer, sound, input and a
// clock. The shared Platform layer keeps all rules and draw state and talks to
// a backend only through this interface.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/draw_types.h"

namespace vaultmire::platform {

struct WindowRequest {
  int width = 0, height = 0;
  int depth = 0;   // 0: borderless window centred on the desktop; else full screen
  int hertz = 0;   // 0: the display's own rate
  Driver driver = Driver::OpenGL;
  std::string title;
};

// Why the last open_window failed.
struct WindowFailure {
  bool no_display = false;  // nothing to open any window on: no renderer will do
  std::string reason;       // one line, for the player
};

// An image as decoded by the shared layer: RGBA, row-major, alpha 0 or 255 for
// keyed pictures.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// What one game pad's buttons press: a Windows virtual-key code each (0:
// nothing). With `pointer`, the left stick moves the mouse pointer and A
// clicks its left button instead (the menus).
struct PadLayout {
  // A pad's controls: the four directions (the D-pad or the left stick), the
  // buttons of a game controller but its guide button (the system's), and
  // the two triggers, which count as pressed past half way.
  enum Button {
    A, B, X, Y, Start, Left, Up, Right, Down,
    Back, LeftShoulder, RightShoulder, LeftTrigger, RightTrigger, LeftStick, RightStick,
    Misc, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
    kButtons
  };
  std::array<int, kButtons> keys{};
  bool pointer = false;
  bool operator==(const PadLayout&) const = default;
};
using PadLayouts = std::array<PadLayout, 2>;  // the first pad, the second

// What a sound is, for the player's volumes: an effect (a shot, a cry, a
// roar, a pick-up, the laugh, a scare) or ambience (a floor's hum, an alarm).
enum class SoundClass { Effects, Ambience };
// The player's volumes, 0..100 % in steps of 10 (platform::volume_gain).
struct Volumes {
  int master = 100;
  int effects = 100;
  int ambience = 100;
  bool operator==(const Volumes&) const = default;
};

// The player's picture: the brightness lift (0 off, 1..3) and Sharp scaling
// (the largest whole multiple of the frame that fits, nearest pixels)
// instead of the frame fitted and smoothed.
struct Picture {
  int brightness = 0;
  bool sharp = false;
  bool operator==(const Picture&) const = default;
};

// A set of Windows virtual-key codes, 0..255.
using KeySet = std::bitset<256>;

class Backend {
 public:
  virtual ~Backend() = default;

  // Window. open_window returns false when the window or renderer cannot be
  // created; last_window_failure then says why (the caller tells the player).
  virtual bool open_window(const WindowRequest& request) = 0;
  virtual WindowFailure last_window_failure() const { return {}; }
  virtual void close_window() = 0;
  virtual void set_window_title(const std::string& title) = 0;
  virtual bool mode_available(int width, int height, int depth, int hertz) = 0;
  virtual bool close_requested() = 0;  // returns, then clears, the request
  // Takes in the window system's events without presenting (a close request,
  // keys pressed), for a caller that waits between two presents.
  virtual void pump() {}
  // Screen coordinates: the desktop, the open window's top-left corner, and
  // the cursor (false when it cannot be told).
  virtual Rect desktop_bounds() = 0;
  virtual bool window_position(int& x, int& y) = 0;
  virtual void move_window(int x, int y) = 0;
  virtual bool cursor_position(int& x, int& y) = 0;
  // What OpenGL names its renderer (GL_RENDERER, such as "llvmpipe (LLVM
  // 15.0.6, 256 bits)"), found without showing a window, while none is open;
  // nothing when OpenGL does not start or the backend has none.
  virtual std::optional<std::string> gl_renderer() { return std::nullopt; }

  // Frame.
  virtual void clear(Rgb color) = 0;
  virtual void present(int hertz) = 0;
  virtual int upload_image(const Pixels& pixels, bool filtered) = 0;  // backend texture id
  // True when an uploaded picture needs the caller's pixels no more: the
  // shared layer then lets them go.
  virtual bool upload_copies_pixels() const { return false; }
  virtual void release_image(int texture) = 0;
  virtual void draw(const DrawCall& call, int texture) = 0;
  // The font atlas used by text draws: 16 x 16 cells of `cell_w` x `cell_h`.
  virtual void set_font(int texture, int cell_w, int cell_h) = 0;

  // Sound. Handles are the backend's own, > 0.
  virtual int load_sound(std::span<const unsigned char> wav, bool loop) = 0;
  virtual int play_sound(int sound) = 0;  // starts it on a fresh channel
  virtual int new_channel() = 0;          // an idle channel
  virtual void stop_channel(int channel) = 0;
  virtual void pause_channel(int channel) = 0;
  virtual void resume_channel(int channel) = 0;
  virtual bool channel_playing(int channel) = 0;

  // Input, Windows virtual-key codes and mouse buttons 1 (left), 2 (right);
  // mouse position in the 1024 x 768 (or window) frame's pixels.
  virtual bool key_down(int vk) = 0;
  virtual bool mouse_down(int button) = 0;
  virtual int mouse_x() = 0;
  virtual int mouse_y() = 0;

  // Clock, in milliseconds since the backend started: frame pacing uses it.
  virtual double now_ms() = 0;
  virtual void sleep_until(double ms) = 0;
  // The same clock as the game reads it (`millisecs`): wrapping round like a
  // 32-bit counter after 24.8 days rather than leaving int's range. Kept
  // apart from the pacing reads so that a demo can record and replay exactly
  // these.
  virtual int millisecs() {
    const auto ms = static_cast<std::int64_t>(now_ms());
    return static_cast<int>(static_cast<std::uint32_t>(ms));
  }

  // Comforts of a desktop port, none of which the game's rules see. A
  // backend without a desktop (the headless one) keeps the defaults.
  // Whether the open window has the keyboard; keys and buttons read up while
  // it has not.
  virtual bool has_focus() { return true; }
  virtual void show_cursor(bool /*shown*/) {}
  // Holds or lets go every sound at once, leaving each channel as it was.
  virtual void hold_sound(bool /*held*/) {}
  // Every sound is an effect until it is set to another class.
  virtual void set_sound_class(int /*sound*/, SoundClass /*cls*/) {}
  // Applied to every sound from now on, playing ones too.
  virtual void set_volumes(const Volumes& /*volumes*/) {}
  // From the next present on.
  virtual void set_picture(const Picture& /*picture*/) {}
  // Full screen (true) or a resizable window, for the game window.
  virtual bool fullscreen() { return true; }
  virtual void set_fullscreen(bool /*on*/) {}
  // True once for every screenshot the player asked for (the PrintScreen
  // key) and not yet taken: a burst of presses is that many answers.
  virtual bool screenshot_requested() { return false; }
  // The frame drawn so far, RGBA at the frame's own size; empty when the
  // backend keeps no pixels.
  virtual Pixels read_frame() { return {}; }
  // What the buttons of the game pads press from now on.
  virtual void set_pad_layouts(const PadLayouts& /*layouts*/) {}
  // The button that went down on pad `pad` (0 the first, 1 the second)
  // since the last frame, whatever its layout makes of it; the first in
  // PadLayout::Button's order when several did. A direction here is the
  // D-pad's alone. Nothing without the pad, or while the window has no focus.
  virtual std::optional<PadLayout::Button> pad_button_pressed(int /*pad*/) { return std::nullopt; }
  // The keys the game takes for itself from now on (the players' bindings,
  // or every key during a key capture). A desktop key or chord that touches
  // one of them is left to the game: Alt+Enter, PrintScreen and F11 do
  // nothing of their own then.
  virtual void set_game_keys(const KeySet& /*keys*/) {}
  // The character the keyboard's current layout puts on the key with
  // virtual-key code `vk`, in Latin-1 (lower case as the layout gives it);
  // empty where the layout names no character (Enter, the arrows, F-keys) or
  // none the font has. Bindings stay physical keys; this only names them.
  virtual std::string key_label(int /*vk*/) { return {}; }
};

}  // namespace vaultmire::platform
