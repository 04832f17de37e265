// The player's own settings, kept in settings.cfg: volumes, brightness,
// scaling, captions and the pads' buttons. None of them changes the game:
// the platform applies them to the mix, the finished frame and the present,
// the front end draws the captions.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace vaultmire::app {

inline constexpr std::string_view kSettingsFile = "settings.cfg";

inline constexpr int kVolumeStep = 10;
inline constexpr int kMaxVolume = 100;
inline constexpr int kMaxBrightness = 3;

// The actions a pad's buttons press in play, in the order of settings.cfg.
enum PadAction { kPadShoot, kPadAction, kPadLadder, kPadChange, kPadActions };
using PadButtons = std::array<platform::PadLayout::Button, kPadActions>;
inline constexpr PadButtons kDefaultPadButtons = {platform::PadLayout::A, platform::PadLayout::B,
                                                  platform::PadLayout::X, platform::PadLayout::Y};

// Whether an action may take the button: every button of a pad but Start
// (Escape everywhere: pause and the menus' way out) and the directions
// (moving and turning, and the menus' pointer).
bool pad_bindable(platform::PadLayout::Button b);
// The button as the Settings screen names it ("A", "Right shoulder").
std::string_view pad_button_label(platform::PadLayout::Button b);
// Gives the pad's action the button; an action of the same pad that had it
// takes the action's old button instead.
void bind_pad_button(PadButtons& pad, int action, platform::PadLayout::Button b);

struct PlayerSettings {
  int master_volume = kMaxVolume;  // 0..100 in steps of 10
  int effects_volume = kMaxVolume;
  int ambience_volume = kMaxVolume;
  int brightness = 0;  // 0 off, 1..3 lift the dark parts more
  bool sharp = false;  // whole multiples, nearest pixels; else fitted and smoothed
  bool captions = false;
  std::array<PadButtons, 2> pad_buttons = {kDefaultPadButtons, kDefaultPadButtons};  // the first pad, the second
  bool operator==(const PlayerSettings&) const = default;
};

// What a settings.cfg held: the settings, and what of it was ignored (each
// entry a short phrase such as `unknown name "foo" on line 3`).
struct ReadSettings {
  PlayerSettings settings;
  std::vector<std::string> ignored;
};

// Reads the text of settings.cfg: `name = value` lines, `#` comments, blank
// lines. A line that cannot be used is ignored and named; its entry keeps
// its default, every other entry is kept.
ReadSettings parse_settings(std::string_view text);
// The text settings.cfg is written with: every entry, with a comment each.
std::string format_settings(const PlayerSettings& s);
// The one line a player is told when something was ignored; empty if nothing.
std::string ignored_line(const std::vector<std::string>& ignored);

}  // namespace vaultmire::app
