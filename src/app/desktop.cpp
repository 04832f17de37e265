#include "app/desktop.h"

#include "frontend/key_bindings.h"
#include "shell/game.h"
#include "shell/marked_setting.h"

namespace vaultmire::app {

namespace {

using platform::PadLayout;

bool in_play(const Game& game) { return game.game_state == 1 || game.game_state == 2; }

// The cursor is of no use from the start of a game to its end screen, nor
// while the keyboard points in a menu (it would show where nothing happens).
bool cursor_hidden(const Game& game, const DesktopState& d) {
  const int s = game.game_state;
  if (d.settings.screen.open) return false;
  return s == 1 || s == 2 || s == 3 || s == 100 || game.menu_keys.selected != 0;
}

// The Pause key pauses unless the game takes it.
bool pause_key_hit(const Game& game) { return !game_keys(game).test(kPauseKey) && shell::key_hit(game, kPauseKey) == 1; }

// In play the first pad presses player 1's keys and the second player 2's.
PadLayout player_pad(const Game& game, const DesktopState& d, int player) {
  const auto& keys = game.front.key_bindings[player];
  const auto& buttons = d.settings.player.pad_buttons[static_cast<std::size_t>(player - 1)];
  PadLayout l;
  l.keys[PadLayout::Left] = keys[shell::kLeft];
  l.keys[PadLayout::Up] = keys[shell::kUp];
  l.keys[PadLayout::Right] = keys[shell::kRight];
  l.keys[PadLayout::Down] = keys[shell::kDown];
  // The buttons as the player has set them in Settings (A, B, X, Y by default).
  l.keys[buttons[kPadShoot]] = keys[shell::kShoot];
  l.keys[buttons[kPadAction]] = keys[shell::kAction];
  l.keys[buttons[kPadLadder]] = keys[shell::kUseLadder];
  l.keys[buttons[kPadChange]] = keys[shell::kChangeChar];
  l.keys[PadLayout::Start] = shell::kEscapeKey;
  return l;
}

// On the quit screen A answers Y and B answers N.
PadLayout quit_screen_pad() {
  PadLayout l;
  l.keys[PadLayout::A] = shell::kYesKey;
  l.keys[PadLayout::B] = shell::kNoKey;
  l.keys[PadLayout::Start] = shell::kEscapeKey;
  return l;
}

// In the menus the stick moves the pointer and A clicks.
PadLayout menu_pad() {
  PadLayout l;
  l.pointer = true;
  l.keys[PadLayout::Start] = shell::kEscapeKey;
  return l;
}

platform::PadLayouts pad_layouts(const Game& game, const DesktopState& d) {
  const int s = game.game_state;
  if (d.settings.screen.open) return {menu_pad(), menu_pad()};
  if (s == 1 || s == 2 || s == 3 || s == 100) return {player_pad(game, d, 1), player_pad(game, d, 2)};
  if (s == 4) return {quit_screen_pad(), quit_screen_pad()};
  return {menu_pad(), menu_pad()};
}

// Below the resting crosshair and clear of the facing indicators: in the
// room view with one player, in player 1's view above the splitter with two.
void draw_paused(Game& game) {
  platform::Platform& p = game.platform;
  const float x = static_cast<float>(512 - p.text_width(kPausedText) / 2);
  constexpr auto y = static_cast<float>(kPausedY);
  p.set_viewport(0, 0, 1024, 768);
  p.set_origin(0, 0);
  p.set_color(0, 0, 0);
  p.draw_text(kPausedText, x + 1, y + 1);
  p.set_color(255, 255, 255);
  p.draw_text(kPausedText, x, y);
}

}  // namespace

void set_desktop_controls(Game& game, const DesktopState& d) {
  game.platform.show_cursor(!cursor_hidden(game, d));
  game.platform.set_pad_layouts(pad_layouts(game, d));
}

platform::KeySet game_keys(const Game& game) {
  platform::KeySet keys;
  if (game.game_state == 5 && game.front.options.capture_action != 0) return keys.set();
  for (int p = 1; p <= 2; ++p)
    for (int a = 1; a <= frontend::kBoundActions; ++a) {
      const int code = game.front.key_bindings[p][a];
      if (code > 0 && code < static_cast<int>(keys.size())) keys.set(static_cast<std::size_t>(code));
    }
  return keys;
}

void set_game_keys(Game& game) { game.platform.set_game_keys(game_keys(game)); }

bool begin_hold(Game& game, DesktopState& d) {
  if (!in_play(game)) return false;
  if (pause_key_hit(game)) d.paused_by_key = true;
  if (!d.paused_by_key && game.platform.has_focus()) return false;
  d.holding = true;
  draw_paused(game);
  game.platform.hold_sound(true);
  return true;
}

void held_frame(Game& game, DesktopState& d) {
  platform::Platform& p = game.platform;
  shell::input_update(game);
  if (pause_key_hit(game)) d.paused_by_key = !d.paused_by_key;
  p.present();
  if (!d.paused_by_key && p.has_focus()) {
    d.holding = false;
    p.hold_sound(false);
    p.clear_screen();
  }
  if (p.close_requested()) p.end_program();
}

void caption_started(Game& game, DesktopState& d, int sound, const shell::SoundSource& source) {
  if (d.settings.player.captions) caption_sound(game, d.captions, sound, source);
}

void draw_desktop_captions(Game& game, DesktopState& d) {
  if (!d.settings.player.captions) {
    d.captions = {};  // turned off in Settings: none left to come back
    return;
  }
  show_captions(game, d.captions);
}

void apply_window_mode(Game& game, DesktopState& d) {
  platform::Platform& p = game.platform;
  const auto kept = shell::read_marked_setting(p, kWindowFile, kWindowMark, 0, 1);  // missing or damaged: full screen
  const bool fullscreen = d.asked_fullscreen.value_or(kept.value_or(0) == 0);
  if (!fullscreen) p.set_fullscreen(false);
  d.fullscreen = p.fullscreen();
}

void remember_window_mode(Game& game, DesktopState& d) {
  platform::Platform& p = game.platform;
  if (!p.window_open() || p.fullscreen() == d.fullscreen) return;
  d.fullscreen = p.fullscreen();
  shell::write_marked_setting(p, kWindowFile, kWindowMark, d.fullscreen ? 0 : 1);
}

}  // namespace vaultmire::app
