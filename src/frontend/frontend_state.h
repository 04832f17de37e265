// What the front end keeps for the whole run: the key bindings and their
// names, the title menu's and the options screen's state, and the flicker
// counter of the specks background.
#pragma once

#include <string>

#include "frontend/key_bindings.h"
#include "frontend/key_names.h"

namespace vaultmire::frontend {

inline constexpr int kOptionsHighlightOff = -2000;  // the options screen's highlight point, off the screen

struct OptionsState {
  int capture_action = 0;  // the action waiting for a key, 1..8; 0 none
  int capture_player = 0;  // whose action, 1 or 2; 0 none
  int highlight_x = kOptionsHighlightOff, highlight_y = kOptionsHighlightOff;
  int save = 0;  // the screen was left this frame: write keys.dat
};

struct FrontendState {
  KeyBindings key_bindings = kDefaultKeyBindings;
  KeyNames key_names = make_key_names();
  int keys_loaded = 0;  // keys.dat is read on the first title frame only
  int flicker = 0;      // 0..4; the background grey changes when it wraps
  OptionsState options;
  bool card_open = false;            // the how-to-play card covers the title or the options
  bool card_at_first_title = false;  // a first start: the first title frame opens the card
  // Set by a network game: two players, and the players item does nothing.
  bool network_game = false;
  std::string network_message;  // one line under the title's menu (waiting, the other left)
  std::string network_overlay;  // the ping and input delay, under the F12 overlay
};

}  // namespace vaultmire::frontend
