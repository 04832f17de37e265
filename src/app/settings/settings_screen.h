// The Settings screen: the player's volumes, picture, display, captions and
// pad buttons. F10 opens it over the title, the options or play (play holds
// as under Pause and goes on unchanged); F10 or Escape closes it and writes
// settings.cfg. F10 gives way to a player who has bound it. Up and Down
// choose a row, Left and Right change its value, Enter presses it; the mouse
// (and a pad's pointer) clicks a value's arrows. A pad row, pressed, waits
// for the next button pressed on that row's pad (Escape keeps the old one).
// In a network game the screen opens and closes on both sides at once, and
// each side's rows are its own player's (see own_input.h).
#pragma once

#include <bitset>
#include <string_view>

#include "app/settings/own_input.h"
#include "app/settings/player_settings.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::app {

inline constexpr int kF10Key = 121;
inline constexpr std::string_view kSettingsHeading = "SETTINGS";
inline constexpr std::string_view kPressAButton = "PRESS A BUTTON";
inline constexpr std::string_view kPadRowsApart = "Pad buttons are set outside a network game";

enum SettingsRow {
  kRowMaster = 1,
  kRowEffects,
  kRowAmbience,
  kRowBrightness,
  kRowScaling,
  kRowDisplay,
  kRowCaptions,
  kRowFirstPad,  // pad 1's four actions, then pad 2's
  kRowDefaults = kRowFirstPad + 8,
  kRowClose,
  kRows = kRowClose
};

struct SettingsScreenState {
  bool open = false;
  bool held_play = false;  // opened during play: its sound is held
  int row = 0;             // chosen, from 1; 0 none
  int waiting_row = 0;     // the pad row waiting for a button; 0 none
  int mouse_x = -1, mouse_y = -1;  // where the mouse was last seen: moving it chooses the row under it
  int pad_row_pressed = 0;  // in a network game: the pad row pressed, which says why it does not wait
  // In a network game: this computer's keys and left button as last seen,
  // so that a key held when it looks again is no new press.
  std::bitset<256> own_keys_down;
  bool own_button_down = false;
};

// The player's settings and the screen's state, kept by the program around
// the game (the rules never see them). `own` is set in a network game only.
struct Settings {
  PlayerSettings player;
  SettingsScreenState screen;
  OwnInput* own = nullptr;
};

// The screen's part of a frame, after input_update: opens on F10 where it may,
// then while open reads the keys and mouse, applies and draws. True while it
// is shown this frame: the frame's state blocks then do not run.
bool settings_screen(Game& game, Settings& set);
// Whether F10 opens the screen in the state the game is in.
bool settings_may_open(const Game& game);

// Row geometry, for the mouse and the tests: the row's top, and the x of its
// value's left and right arrows (each kArrowW wide).
inline constexpr int kRowX = 291, kRowW = 442, kRowH = 20;
inline constexpr int kArrowW = 24, kLeftArrowX = 540, kRightArrowX = 700;
constexpr int row_top(int row) { return 226 + (row - 1) * 22; }

}  // namespace vaultmire::app
