// State 0: the title menu.
#pragma once

#include "shell/menu_keys.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::frontend {

// The four items' hit boxes: (kMenuX, menu_item_top(item), kMenuW, kMenuH) for
// items 1 New game, 2 players, 3 Options, 4 Exit game. Their pictures and the
// hover highlight sit at (512, top + 24).
inline constexpr int kMenuX = 256, kMenuW = 512, kMenuH = 48;
constexpr int menu_item_top(int item) { return 242 + (item - 1) * 78; }

// One frame of the title menu: Escape ends the program; the first frame reads
// keys.dat; a click on an item acts on it; then the specks, the menu and the
// logo are drawn. While the how-to-play card is open (F1) only the card
// runs, and Escape closes it instead.
void title_menu(Game& game);

// The four items for the keyboard (the middle of each box); none while the
// how-to-play card covers the menu.
shell::MenuItems title_menu_items(const Game& game);

}  // namespace vaultmire::frontend
