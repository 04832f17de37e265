// Menus by keyboard, the way the pads' menu mode works: the arrow keys move
// the pointer onto a menu item and Enter or Space presses the left button
// there, so every menu's own mouse rules decide what happens. Nothing here
// reads the outside world except through the backend reads the game makes
// anyway (the keys' table, the mouse position), so a demo replays it exactly.
#pragma once

#include <vector>

#include "platform/draw_types.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

// Virtual-key codes the keyboard menus read.
inline constexpr int kEnterKey = 13, kSpaceKey = 32;
inline constexpr int kArrowLeft = 37, kArrowUp = 38, kArrowRight = 39, kArrowDown = 40;

// A screen's items, from the top, as points the pointer goes to (inside each
// item's hit box). When `columns` is set, the first 2 x columns items are two
// columns of that many rows side by side, and Left and Right move across.
// While `keys_taken`, the screen takes every key itself (a key capture): the
// pointer stays where the keys put it and no key moves or presses.
struct MenuItems {
  std::vector<platform::Point> points;
  int columns = 0;
  bool keys_taken = false;
};

struct MenuKeysState {
  int screen = -1;    // the screen the selection belongs to
  int selected = 0;   // the item chosen by keys, from 1; 0 none: the mouse points
  int mouse_x = 0, mouse_y = 0;  // the mouse where it was last seen
  bool pressed = false;  // the next poll reads the keys' press down
  int queued = 0;        // presses waiting for a poll of up first
};

// One frame of the keyboard menus on `screen` (an id of the caller's; a new
// id forgets the selection), after input_update. With nothing chosen yet,
// Down (or Right) chooses the first item and Up (or Left) the last; then they
// move one item and stop at the ends. The mouse moving takes over again.
// Enter or Space on a chosen item holds the left button down for the next
// poll, so it reads as down for one frame; a press right after another waits
// a frame, so the button reads up in between and each press clicks.
// With no items the pointer is the mouse's.
void steer_menu(Game& game, int screen, const MenuItems& items);

// steer_menu for the frame loop's state: the title menu, the options (not
// while a key capture takes every key), and the screens that wait for a click
// on their exit button.
void steer_menus(Game& game);

}  // namespace vaultmire::shell
