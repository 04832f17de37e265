/*
 * Runs one frame of the key-binding screen: input first, then drawing from the state that input
 * left. A capture is the pair of player and action held in OptionsState; a click on a row sets it,
 * and the next key hit or Escape clears it. Bindings change in memory at once, but keys.dat is
 * written only when the save flag is up, which leaving the screen raises. The drawing code reads
 * the same bindings to mark keys used by more than one action.
 */
#include "frontend/options_screen.h"

#include <string>

#include "frontend/backdrop.h"
#include "frontend/how_to_play.h"
#include "frontend/key_bindings.h"
#include "shell/game.h"

namespace vaultmire::frontend {

namespace {

using platform::Blend;

// Zero lies outside both ranges that capturing() tests, so clearing the pair is what ends a
// capture.
void end_capture(OptionsState& o) {
  o.capture_action = 0;
  o.capture_player = 0;
}

bool capturing(const OptionsState& o) {
  return o.capture_action >= 1 && o.capture_action <= kBoundActions && o.capture_player >= 1 &&
         o.capture_player <= 2;
}

// The mouse is a 2 x 2 square here, so on the 3 pixels two rows share both
// match; the later one wins.
void pick_row(Game& game) {
  platform::Platform& p = game.platform;
  OptionsState& o = game.front.options;
  for (int player = 1; player <= 2; ++player) {
    for (int action = 1; action <= kBoundActions; ++action) {
      const int x = key_column_x(player);
      const int y = key_row_top(action);
      if (shell::rects_overlap(x, y, kKeyRowW, kKeyRowH, p.mouse_x(), p.mouse_y(), 2, 2) == 0) continue;
      o.highlight_x = x;
      o.highlight_y = y;
      if (shell::mouse_hit(game, 1) == 1) {
        o.capture_player = player;
        o.capture_action = action;
      }
    }
  }
}

// Scans the keys in code order: the first key hit other than Escape binds the
// action; Escape cancels and flushes, so no key after it counts this frame.
void capture_key(Game& game) {
  OptionsState& o = game.front.options;
  // Both positions are taken before the scan, because end_capture() zeroes the pair they come
  // from. The row therefore stays lit in the frame its key is bound.
  o.highlight_x = key_column_x(o.capture_player);
  o.highlight_y = key_row_top(o.capture_action);
  for (int k = 1; k <= shell::kLastKey; ++k) {
    if (shell::key_hit(game, k) == 0) continue;
    if (k == shell::kEscapeKey) {
      end_capture(o);
      o.highlight_x = kOptionsHighlightOff;
      o.highlight_y = kOptionsHighlightOff;
      // The flush also keeps this Escape from reaching the test in options_screen() that leaves
      // the screen, so cancelling a capture takes one press and leaving takes another.
      shell::input_flush(game);
    } else if (capturing(o)) {
      // The scan goes on after a binding, but capturing() is then false and further keys change
      // nothing. With 13 and 27 both hit, 13 is bound and the Escape is still flushed.
      game.front.key_bindings[o.capture_player][o.capture_action] = k;
      end_capture(o);
    }
  }
}

bool over_defaults(Game& game) {
  platform::Platform& p = game.platform;
  return shell::rects_overlap(kDefaultsX, kDefaultsY, kDefaultsW, kDefaultsH, p.mouse_x(), p.mouse_y(), 1, 1) == 1;
}

// Ends a running capture too, so the next visit does not open in the middle of one. The file is
// not written here; options_screen() sees the flag later in the same frame.
void leave(Game& game) {
  game.game_state = 0;
  end_capture(game.front.options);
  game.front.options.save = 1;
}

void draw_rows(Game& game, int player) {
  const OptionsState& o = game.front.options;
  const int x = key_column_x(player);
  for (int action = 1; action <= kBoundActions; ++action) {
    std::string text(kActionLabels[action]);
    // The captured row shows the prompt instead of its old key and is not coloured as a duplicate,
    // though another row sharing that old key still is.
    const bool captured = capturing(o) && o.capture_player == player && o.capture_action == action;
    if (captured) {
      text += kPressAKey;
    } else {
      text += shown_key_name(game, game.front.key_bindings[player][action]);
    }
    // A key bound twice shows on every row that has it.
    if (!captured && bound_twice(game.front.key_bindings, player, action)) game.platform.set_color(255, 90, 60);
    game.platform.draw_text(text, static_cast<float>(x), static_cast<float>(key_row_top(action) + 4));
    // Back to white after each row, or the warning colour would run on into the rows below.
    game.platform.set_color(255, 255, 255);
  }
}

// The Defaults plate, lit like a picked row while the mouse is on it, and the
// two lines of help.
void draw_help(Game& game, bool defaults_hovered) {
  platform::Platform& p = game.platform;
  if (defaults_hovered) {
    p.set_color(0, 0, 200);
  } else {
    p.set_color(90, 90, 90);
  }
  p.draw_image(game.assets.keyback_png, kDefaultsX, kDefaultsY, 0);
  p.set_color(255, 255, 255);
  draw_centred_text(game, kDefaultsText, kDefaultsY + 2);
  p.set_color(170, 170, 170);
  draw_centred_text(game, capturing(game.front.options) ? kCaptureHint : kRebindHint, kHintY);
  const std::string twice = bound_twice_line(game);
  if (!twice.empty()) {
    p.set_color(255, 90, 60);
    draw_centred_text(game, twice, kTwiceY);
  }
  p.set_color(255, 255, 255);
}

void draw_screen(Game& game, bool exit_hovered, bool defaults_hovered) {
  platform::Platform& p = game.platform;
  const shell::AssetSlots& a = game.assets;
  const OptionsState& o = game.front.options;
  draw_specks(game);
  p.set_rotation(0);
  p.set_blend(Blend::Mask);
  p.set_alpha(1.0F);
  p.draw_image(a.minimeny_png, 256, 192, 0);
  p.draw_image(a.options_png, 512, 240, 0);
  p.draw_image(a.exit_png, 512, 530, 0);
  draw_logo(game);
  if (exit_hovered) {
    p.set_blend(Blend::Alpha);
    p.draw_image(a.splish_png, 512, 530, 0);
    p.set_blend(Blend::Mask);
  }
  if (capturing(o)) {
    p.set_color(0, 255, 255);
  } else {
    p.set_color(0, 0, 200);
  }
  // The plate goes down before the headings and rows so that their text lies on top of it.
  p.draw_image(a.keyback_png, static_cast<float>(o.highlight_x), static_cast<float>(o.highlight_y), 0);
  p.set_color(255, 255, 255);
  p.draw_text("-PLAYER 1 KEYS-", 324, 280);
  draw_rows(game, 1);
  p.draw_text("-PLAYER 2 KEYS-", 556, 280);
  draw_rows(game, 2);
  draw_help(game, defaults_hovered);
  draw_version(game);
}

}  // namespace

void options_screen(Game& game) {
  platform::Platform& p = game.platform;
  OptionsState& o = game.front.options;
  if (game.ambient.hum_playing != 0) game.ambient.hum_playing = 0;
  // F1 is a bindable key (112), so the card is not offered while a capture waits for one. While
  // the card is open, the rest of the frame, drawing included, is skipped.
  if (!capturing(o) && how_to_play(game)) return;
  // The highlight is rebuilt every frame: off here, then set again by pick_row() or capture_key()
  // if a row is under the mouse or being bound.
  o.highlight_x = kOptionsHighlightOff;
  o.highlight_y = kOptionsHighlightOff;
  if (!capturing(o)) {
    end_capture(o);
    pick_row(game);
  }
  // This is no else branch: a row clicked just above starts listening in the same frame.
  if (capturing(o)) capture_key(game);

  // Tested after the capture step, so a click on Defaults does nothing while a key is still
  // awaited.
  const bool defaults_hovered = !capturing(o) && over_defaults(game);
  if (defaults_hovered && shell::mouse_hit(game, 1) == 1) game.front.key_bindings = kDefaultKeyBindings;

  const bool exit_hovered =
      shell::rects_overlap(kExitX, kExitY, kExitW, kExitH, p.mouse_x(), p.mouse_y(), 1, 1) == 1;
  if (exit_hovered && shell::mouse_hit(game, 1) == 1) leave(game);
  if (shell::key_hit(game, shell::kEscapeKey) == 1) leave(game);
  if (o.save == 1) {
    save_key_bindings(game);  // a failed write keeps the game going with the bindings it has
    // The flag is cleared even when the write failed, so there is no new attempt until the screen
    // is left again.
    o.save = 0;
  }
  draw_screen(game, exit_hovered, defaults_hovered);
}

// The slot itself is skipped, as it would otherwise match its own code. The sixteen default codes
// all differ, so with them this is false for each slot.
bool bound_twice(const KeyBindings& bindings, int player, int action) {
  const int code = bindings[player][action];
  for (int p = 1; p <= 2; ++p) {
    for (int a = 1; a <= kBoundActions; ++a) {
      if ((p != player || a != action) && bindings[p][a] == code) return true;
    }
  }
  return false;
}

namespace {

// Every action bound to `code`, as "P1 Shoot, P2 Shoot", and how many.
std::string uses_of(const KeyBindings& b, int code, int& count) {
  std::string uses;
  count = 0;
  for (int p = 1; p <= 2; ++p) {
    for (int a = 1; a <= kBoundActions; ++a) {
      if (b[p][a] != code) continue;
      uses += (count == 0 ? "" : ", ") + std::string(p == 1 ? "P1 " : "P2 ") + std::string(kActionNames[a]);
      ++count;
    }
  }
  return uses;
}

}  // namespace

// Player 1's actions are searched first and only the first shared key is reported. If player 1
// puts Q (81) on Left and Shoot while player 2 keeps it on Shoot, the line reads "Bound 3 times: Q
// (P1 Left, P1 Shoot, P2 Shoot)".
std::string bound_twice_line(Game& game) {
  const KeyBindings& b = game.front.key_bindings;
  for (int player = 1; player <= 2; ++player) {
    for (int action = 1; action <= kBoundActions; ++action) {
      if (!bound_twice(b, player, action)) continue;
      const int code = b[player][action];
      int count = 0;
      const std::string uses = uses_of(b, code, count);
      const std::string times = count == 2 ? "twice" : std::to_string(count) + " times";
      return "Bound " + times + ": " + shown_key_name(game, code) + " (" + uses + ")";
    }
  }
  return {};
}

// Each point is the middle of a hit box, so it always falls on its control: player 1's Left is
// (397, 306), Defaults (511, 467) and Exit (512, 530). The rows go in column by column, eight at a
// time, to agree with `columns`.
shell::MenuItems options_items(const Game& game) {
  shell::MenuItems items;
  if (game.front.card_open) return items;
  for (int player = 1; player <= 2; ++player) {
    for (int action = 1; action <= kBoundActions; ++action)
      items.points.push_back({key_column_x(player) + kKeyRowW / 2, key_row_top(action) + kKeyRowH / 2});
  }
  items.points.push_back({kDefaultsX + kDefaultsW / 2, kDefaultsY + kDefaultsH / 2});
  items.points.push_back({kExitX + kExitW / 2, kExitY + kExitH / 2});
  items.columns = kBoundActions;
  items.keys_taken = capturing(game.front.options);
  return items;
}

}  // namespace vaultmire::frontend
