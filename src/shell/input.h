// The polled input tables: which keys and mouse buttons went down this frame,
// and the per-frame action table of both players.
#pragma once

#include "shell/table.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

inline constexpr int kLastKey = 250;  // virtual-key codes 1..250 have a row
inline constexpr int kEscapeKey = 27;  // the virtual-key code of Escape
inline constexpr int kHit = 1;        // column: went down this frame
inline constexpr int kArmed = 2;      // column: seen up since the last hit

// Global actions (row 0) and player actions (rows 1 and 2).
enum Action : int {
  kEscapeHit = 1, kF1Held = 2, kYesHit = 3, kNoHit = 4,
  kLeft = 1, kUp = 2, kRight = 3, kDown = 4, kShoot = 5, kAction = 6, kUseLadder = 7, kChangeChar = 8,
};

// A key's or a button's columns: kHit and kArmed.
using PressRow = Table<int, kArmed>;
using KeyTable = Table<PressRow, kLastKey>;  // [virtual-key code]
// [row 0 global, 1 and 2 the players][action 1..8].
using ActionTable = Table<Table<int, kChangeChar>, 2, 0>;

struct InputTables {
  KeyTable key_table{};
  Table<PressRow, 2> mouse_table{};  // [button 1 left, 2 right]
  ActionTable action_table{};
};

// Refreshes key_table and mouse_table from the keys and buttons held now.
void input_update(Game& game);
int key_hit(const Game& game, int code);
int mouse_hit(const Game& game, int button);
// Forgets this frame's hits; keys stay unarmed until released.
void input_flush(Game& game);
int rects_overlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);

// The action table refresh of a frame while a game is in progress.
void refresh_action_table(Game& game);

}  // namespace vaultmire::shell
