#include "app/settings/settings_screen.h"

#include <array>
#include <bitset>
#include <string>

#include "app/desktop.h"
#include "app/settings/apply_settings.h"
#include "app/settings/settings_cfg.h"
#include "frontend/backdrop.h"
#include "shell/game.h"
#include "shell/menu_keys.h"

namespace vaultmire::app {

namespace {

using platform::Blend;

// The keyboard menus' id for this screen, apart from every game state.
constexpr int kMenuScreen = -100;
constexpr int kLabelX = 300, kValueX = 572;
constexpr int kHintY = 700;
constexpr std::string_view kHint = "Up/Down a row, Left/Right a value, Enter presses; F10 or Escape closes";

constexpr std::array<std::string_view, kRowCaptions + 1> kLabels = {
    "", "Master volume", "Effects volume", "Ambience volume", "Brightness", "Scaling", "Display", "Captions"};
constexpr std::array<std::string_view, kPadActions> kPadLabels = {"Shoot", "Action", "Use ladder", "Change char"};
// The keys the rows read.
constexpr std::array<int, 7> kRowKeys = {shell::kEscapeKey, shell::kArrowUp,  shell::kArrowDown, shell::kArrowLeft,
                                         shell::kArrowRight, shell::kEnterKey, shell::kSpaceKey};

// What drives the rows in a frame: the game's input, or in a network game
// this computer's own.
struct RowInput {
  std::bitset<256> hit;  // the keys that went down
  bool click = false;    // the left button went down
  int mouse_x = 0, mouse_y = 0;
  bool key(int vk) const { return hit.test(static_cast<std::size_t>(vk)); }
};

bool in_play(const Game& game) { return game.game_state == 1 || game.game_state == 2; }

bool pad_row(int row) { return row >= kRowFirstPad && row < kRowDefaults; }
// A pad row's pad (0 the first, 1 the second) and action.
int pad_of(int row) { return (row - kRowFirstPad) / kPadActions; }
int action_of(int row) { return (row - kRowFirstPad) % kPadActions; }

PadButtons& pad_buttons(PlayerSettings& s, int row) { return s.pad_buttons[static_cast<std::size_t>(pad_of(row))]; }

int stepped(int value, int by, int lo, int hi, bool wrap) {
  const int v = value + by;
  if (v > hi) return wrap ? lo : hi;
  if (v < lo) return wrap ? hi : lo;
  return v;
}

// Changes the row's value by one step either way (`by` is -1 or +1); Enter
// and a click on the row go forward and round. A changed effects volume
// plays a sample at the new level. A pad row has no steps: it is pressed.
void change(Game& game, Settings& set, int row, int by, bool wrap) {
  PlayerSettings& s = set.player;
  platform::Platform& p = game.platform;
  const PlayerSettings before = s;
  switch (row) {
    case kRowMaster: s.master_volume = stepped(s.master_volume, by * kVolumeStep, 0, kMaxVolume, wrap); break;
    case kRowEffects: s.effects_volume = stepped(s.effects_volume, by * kVolumeStep, 0, kMaxVolume, wrap); break;
    case kRowAmbience: s.ambience_volume = stepped(s.ambience_volume, by * kVolumeStep, 0, kMaxVolume, wrap); break;
    case kRowBrightness: s.brightness = stepped(s.brightness, by, 0, kMaxBrightness, wrap); break;
    case kRowScaling: s.sharp = !s.sharp; break;
    case kRowDisplay: p.set_fullscreen(!p.fullscreen()); break;  // kept in window.dat, as Alt+Enter's
    case kRowCaptions: s.captions = !s.captions; break;
    case kRowDefaults: s = PlayerSettings{}; break;
    default: break;
  }
  if (s == before) return;
  apply_settings(game, s);
  const bool louder_or_softer = s.master_volume != before.master_volume || s.effects_volume != before.effects_volume;
  if (louder_or_softer && game.assets.pickup_wav != 0) p.play_sound(game.assets.pickup_wav);
}

// Enter or a click on a row: a pad row waits for its button, any other
// goes one step forward and round. In a network game a pad row does not
// wait (no pad press is read there): the hint says why.
void press(Game& game, Settings& set, int row) {
  if (pad_row(row)) {
    if (set.own != nullptr) {
      set.screen.pad_row_pressed = row;
    } else {
      set.screen.waiting_row = row;
    }
  } else {
    change(game, set, row, +1, true);
  }
}

// While a pad row waits: the next button pressed on its pad that an action
// may take is the action's (Start presses Escape here); Escape keeps the
// old one, and nothing else counts this frame.
void wait_for_button(Game& game, Settings& set, const RowInput& in) {
  SettingsScreenState& st = set.screen;
  if (in.key(shell::kEscapeKey)) {
    st.waiting_row = 0;
    shell::input_flush(game);
    return;
  }
  const auto b = game.platform.pad_button_pressed(pad_of(st.waiting_row));
  if (!b || !pad_bindable(*b)) return;
  bind_pad_button(pad_buttons(set.player, st.waiting_row), action_of(st.waiting_row), *b);
  st.waiting_row = 0;
}

// This computer's keys and button as they are now: held ones are no press.
void note_own_input(Settings& set) {
  SettingsScreenState& st = set.screen;
  for (const int k : kRowKeys) st.own_keys_down[static_cast<std::size_t>(k)] = set.own->key_down(k);
  st.own_button_down = set.own->mouse_down(1);
}

RowInput row_input(Game& game, Settings& set) {
  RowInput in;
  OwnInput* own = set.own;
  if (own == nullptr) {
    for (const int k : kRowKeys) in.hit[static_cast<std::size_t>(k)] = shell::key_hit(game, k) == 1;
    in.click = shell::mouse_hit(game, 1) == 1;
    in.mouse_x = game.platform.mouse_x();
    in.mouse_y = game.platform.mouse_y();
    return in;
  }
  SettingsScreenState& st = set.screen;
  for (const int k : kRowKeys) {
    const auto i = static_cast<std::size_t>(k);
    const bool down = own->key_down(k);
    in.hit[i] = down && !st.own_keys_down[i];
    st.own_keys_down[i] = down;
  }
  const bool button = own->mouse_down(1);
  in.click = button && !st.own_button_down;
  st.own_button_down = button;
  in.mouse_x = own->mouse_x();
  in.mouse_y = own->mouse_y();
  return in;
}

void open(Game& game, Settings& set) {
  SettingsScreenState& st = set.screen;
  st.open = true;
  st.row = 0;
  st.waiting_row = 0;
  st.pad_row_pressed = 0;
  if (set.own != nullptr) {
    note_own_input(set);
    st.mouse_x = set.own->mouse_x();
    st.mouse_y = set.own->mouse_y();
  } else {
    st.mouse_x = game.platform.mouse_x();
    st.mouse_y = game.platform.mouse_y();
  }
  st.held_play = in_play(game);
  if (st.held_play) game.platform.hold_sound(true);
}

void close(Game& game, Settings& set) {
  SettingsScreenState& st = set.screen;
  st.open = false;
  st.waiting_row = 0;  // a row still waiting keeps its button
  if (st.held_play) game.platform.hold_sound(false);
  st.held_play = false;
  save_settings(game.platform, set.player);  // a failed write has said why; the game goes on
  shell::input_flush(game);
}

// Enter or a click on Close: closes at once, or in a network game asks
// through the network, so both sides close together.
void ask_close(Game& game, Settings& set) {
  if (set.own != nullptr) {
    set.own->ask_close();
  } else {
    close(game, set);
  }
}

bool over(const RowInput& in, int x, int y, int w, int h) {
  return shell::rects_overlap(x, y, w, h, in.mouse_x, in.mouse_y, 1, 1) == 1;
}

// The row under the mouse, 0 none.
int row_at_mouse(const RowInput& in) {
  for (int row = 1; row <= kRows; ++row) {
    if (over(in, kRowX, row_top(row), kRowW, kRowH)) return row;
  }
  return 0;
}

void read_mouse(Game& game, Settings& set, const RowInput& in) {
  SettingsScreenState& st = set.screen;
  const bool moved = in.mouse_x != st.mouse_x || in.mouse_y != st.mouse_y;
  st.mouse_x = in.mouse_x;
  st.mouse_y = in.mouse_y;
  const int row = row_at_mouse(in);
  if (row == 0) return;
  const bool clicked = in.click;
  // A still mouse leaves the keys' choice alone.
  if (moved || clicked) st.row = row;
  if (!clicked) return;
  if (row == kRowClose) {
    ask_close(game, set);
  } else if (pad_row(row)) {
    press(game, set, row);
  } else if (over(in, kLeftArrowX, row_top(row), kArrowW, kRowH)) {
    change(game, set, row, -1, false);
  } else if (over(in, kRightArrowX, row_top(row), kArrowW, kRowH)) {
    change(game, set, row, +1, false);
  } else {
    press(game, set, row);
  }
}

void read_keys(Game& game, Settings& set, const RowInput& in) {
  SettingsScreenState& st = set.screen;
  if (in.key(shell::kArrowDown)) st.row = st.row == 0 ? 1 : std::min(st.row + 1, int{kRows});
  if (in.key(shell::kArrowUp)) st.row = st.row == 0 ? int{kRows} : std::max(st.row - 1, 1);
  if (st.row == 0) return;
  if (in.key(shell::kArrowLeft)) change(game, set, st.row, -1, false);
  if (in.key(shell::kArrowRight)) change(game, set, st.row, +1, false);
  if (in.key(shell::kEnterKey) || in.key(shell::kSpaceKey)) {
    if (st.row == kRowClose) {
      ask_close(game, set);
    } else {
      press(game, set, st.row);
    }
  }
}

std::string volume_text(int v) { return std::to_string(v) + " %"; }

std::string value_text(Game& game, Settings& set, int row) {
  PlayerSettings& s = set.player;
  switch (row) {
    case kRowMaster: return volume_text(s.master_volume);
    case kRowEffects: return volume_text(s.effects_volume);
    case kRowAmbience: return volume_text(s.ambience_volume);
    case kRowBrightness: return s.brightness == 0 ? "Off" : std::to_string(s.brightness);
    case kRowScaling: return s.sharp ? "Sharp" : "Smooth";
    case kRowDisplay: return game.platform.fullscreen() ? "Full screen" : "Window";
    case kRowCaptions: return s.captions ? "On" : "Off";
    default:
      if (set.screen.waiting_row == row) return std::string(kPressAButton);
      return std::string(pad_button_label(pad_buttons(s, row)[static_cast<std::size_t>(action_of(row))]));
  }
}

std::string label_of(int row) {
  if (row <= kRowCaptions) return std::string(kLabels[static_cast<std::size_t>(row)]);
  const int i = row - kRowFirstPad;
  return "Pad " + std::to_string(i / kPadActions + 1) + " " + std::string(kPadLabels[static_cast<std::size_t>(i % kPadActions)]);
}

void draw_row(Game& game, Settings& set, int row) {
  platform::Platform& p = game.platform;
  const auto y = static_cast<float>(row_top(row) + 2);
  if (row == kRowDefaults || row == kRowClose) {
    frontend::draw_centred_text(game, row == kRowDefaults ? "Defaults" : "Close", static_cast<int>(y));
    return;
  }
  std::string label = label_of(row);
  label.resize(24, '.');
  p.draw_text(label, kLabelX, y);
  const std::string value = value_text(game, set, row);
  const int mid = (kLeftArrowX + kArrowW + kRightArrowX) / 2;
  p.draw_text(value, static_cast<float>(mid - p.text_width(value) / 2), y);
  if (pad_row(row)) return;  // pressed, not stepped: no arrows
  p.draw_text("<", kLeftArrowX + 8, y);
  p.draw_text(">", kRightArrowX + 8, y);
}

std::string wait_hint(int row) {
  return "Press the button for it on pad " + std::to_string(pad_of(row) + 1) + "; Escape keeps the old one";
}

std::string hint(const SettingsScreenState& st) {
  if (st.waiting_row != 0) return wait_hint(st.waiting_row);
  if (st.pad_row_pressed != 0 && st.row == st.pad_row_pressed) return std::string(kPadRowsApart);
  return std::string(kHint);
}

void draw(Game& game, Settings& set) {
  platform::Platform& p = game.platform;
  frontend::draw_large_panel(game);
  frontend::set_heading_colour(game);
  frontend::draw_centred_text(game, kSettingsHeading, 196);
  const int waiting = set.screen.waiting_row;
  const int row = waiting != 0 ? waiting : set.screen.row;
  if (row != 0) {
    if (waiting != 0) {
      p.set_color(0, 255, 255);
    } else {
      p.set_color(0, 0, 200);
    }
    p.set_scale(2.0F, 1.0F);
    p.draw_image(game.assets.keyback_png, kRowX, static_cast<float>(row_top(row)), 0);
    p.set_scale(1, 1);
  }
  p.set_color(255, 255, 255);
  for (int r = 1; r <= kRows; ++r) draw_row(game, set, r);
  p.set_color(150, 150, 150);
  frontend::draw_centred_text(game, hint(set.screen), kHintY);
  p.set_color(255, 255, 255);
  frontend::draw_version(game);
}

}  // namespace

// The title, the options (not while a key is being captured: every key is
// the game's then) and play.
bool settings_may_open(const Game& game) {
  const int s = game.game_state;
  const bool place = s == 0 || s == 5 || in_play(game);
  return place && !game_keys(game).test(kF10Key);
}

// Opening and closing read the game's input alone: in a network game it is
// both sides' merged (either side's F10, Escape or close request), so both
// screens open and close in the same frame.
bool settings_screen(Game& game, Settings& set) {
  SettingsScreenState& st = set.screen;
  const bool f10 = shell::key_hit(game, kF10Key) == 1 && !game_keys(game).test(kF10Key);
  if (!st.open) {
    if (!f10 || !settings_may_open(game)) return false;
    open(game, set);
  } else if (f10 || (st.waiting_row == 0 && shell::key_hit(game, shell::kEscapeKey) == 1)) {
    close(game, set);
    return false;
  }
  // The pointer is the mouse's (or a pad's) here; the keys choose rows themselves.
  shell::steer_menu(game, kMenuScreen, {});
  const RowInput in = row_input(game, set);
  if (st.waiting_row != 0) {
    wait_for_button(game, set, in);
  } else {
    read_mouse(game, set, in);
    if (st.open) read_keys(game, set, in);
  }
  if (!st.open) return false;
  draw(game, set);
  return true;
}

}  // namespace vaultmire::app
