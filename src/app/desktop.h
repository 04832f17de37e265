// What the desktop port adds around the frame loop, none of it seen by the
// game's rules: play waits while the window has no focus or the Pause key
// holds it, the cursor hides during play, the game pads press the players'
// keys, and the window mode is remembered across runs.
#pragma once

#include <optional>
#include <string_view>

#include "app/captions/captions.h"
#include "app/settings/settings_screen.h"
#include "platform/backend.h"
#include "shell/program.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::app {

inline constexpr int kPauseKey = 19;
inline constexpr int kPrintScreenKey = 44;
inline constexpr int kF11Key = 122;  // a second screenshot key: desktops keep PrintScreen
inline constexpr std::string_view kWindowFile = "window.dat";
inline constexpr int kWindowMark = 768;
inline constexpr std::string_view kPausedText = "Paused";
inline constexpr int kPausedY = 220;  // below the resting crosshair, clear of the indicators

struct DesktopState {
  bool holding = false;      // play is held: every frame shows the held picture again
  bool paused_by_key = false;
  bool fullscreen = true;    // the window mode in force, as last saved
  std::optional<bool> asked_fullscreen;  // from the command line, over the saved mode
  Settings settings;          // the player's settings and the Settings screen
  bool settings_shown = false;  // the Settings screen drew this frame
  Captions captions;            // the captions shown, when the player has them on
};

// The functions below are the desktop's steps; Desktop calls them at the
// frame loop's fixed points.

// Before the frame's input: the cursor and the pads' layouts for the state
// the frame begins in.
void set_desktop_controls(Game& game, const DesktopState& d);
// The keys the game takes for itself: every key a player has bound, and
// every key while Options waits for one. A desktop key (Pause here; Alt+Enter,
// PrintScreen and F11 in the backend) that touches one of them is the game's.
platform::KeySet game_keys(const Game& game);
// After the frame's blocks, before its present (where the backend reads the
// desktop keys): tells the backend game_keys as they are now.
void set_game_keys(Game& game);
// After the frame is drawn, before it is presented: in play or the scare
// interlude, with the window out of focus or the Pause key hit, "Paused" is
// drawn over the frame, the sound is held and true is returned: the frame is
// then kept (not cleared) and shown again by held_frame.
bool begin_hold(Game& game, DesktopState& d);
// A frame while play is held: the input is polled (so keys pressed meanwhile
// give no hit later), the held picture is shown again, and play goes on once
// the window has its focus and the Pause key has been hit again.
void held_frame(Game& game, DesktopState& d);

// A sound has started: its caption, when the player has captions on.
void caption_started(Game& game, DesktopState& d, int sound, const shell::SoundSource& source);
// After the frame is drawn (not under the Settings screen): the captions, if on.
void draw_desktop_captions(Game& game, DesktopState& d);

// The window mode when the game window has just opened: the command line's,
// else window.dat's (missing or damaged: full screen).
void apply_window_mode(Game& game, DesktopState& d);
// Saves window.dat when the mode was changed (Alt+Enter) since the last save.
void remember_window_mode(Game& game, DesktopState& d);

// The desktop port's program around the game: set as Game::program, it keeps
// its own state and takes each fixed point of the frame loop.
class Desktop final : public shell::Program {
 public:
  explicit Desktop(std::optional<bool> asked_fullscreen = std::nullopt) { state.asked_fullscreen = asked_fullscreen; }

  void window_opened(Game& game) override { apply_window_mode(game, state); }
  bool holding(const Game& /*game*/) const override { return state.holding; }
  void held_frame(Game& game) override { app::held_frame(game, state); }
  void before_input(Game& game) override { set_desktop_controls(game, state); }
  bool replaces_blocks(Game& game) override {
    state.settings_shown = settings_screen(game, state.settings);
    return state.settings_shown;
  }
  // Play waits under the Settings screen already: no captions and no
  // "Paused" over it.
  bool before_present(Game& game) override {
    set_game_keys(game);
    if (state.settings_shown) return false;
    draw_desktop_captions(game, state);
    return begin_hold(game, state);
  }
  void after_present(Game& game) override { remember_window_mode(game, state); }
  void launcher_drawn(Game& game) override {
    if (state.settings.player.captions) show_launcher_captions(game, state.captions);
  }
  void sound_started(Game& game, int sound, const shell::SoundSource& source) override {
    caption_started(game, state, sound, source);
  }

  DesktopState state;
};

}  // namespace vaultmire::app
