#include "shell/menu_keys.h"

#include <algorithm>

#include "ending/screen_frame.h"
#include "frontend/options_screen.h"
#include "frontend/title_menu.h"
#include "shell/game.h"

namespace vaultmire::shell {

namespace {

constexpr int kMostQueued = 2;  // presses faster than the button can follow are dropped past this

// The item after `selected` for these keys, from 1; 0 when no key moved.
int moved_selection(const Game& game, int selected, const MenuItems& items) {
  const int count = static_cast<int>(items.points.size());
  const bool up = key_hit(game, kArrowUp) == 1, down = key_hit(game, kArrowDown) == 1;
  bool left = key_hit(game, kArrowLeft) == 1, right = key_hit(game, kArrowRight) == 1;
  const int columns = items.columns;
  if (selected >= 1 && selected <= 2 * columns && (left || right)) {
    // Across the two columns, keeping the row.
    if (right && selected <= columns) return selected + columns;
    if (left && selected > columns) return selected - columns;
    return selected;
  }
  if (columns > 0) left = right = false;  // only the columns go sideways
  if (!(up || down || left || right)) return 0;
  const bool back = up || left;
  if (selected == 0) return back ? count : 1;
  if (back) return selected > 1 ? selected - 1 : 1;
  return selected < count ? selected + 1 : count;
}

}  // namespace

void steer_menu(Game& game, int screen, const MenuItems& items) {
  platform::Platform& p = game.platform;
  MenuKeysState& m = game.menu_keys;
  const int mx = p.real_mouse_x(), my = p.real_mouse_y();
  const bool mouse_moved = mx != m.mouse_x || my != m.mouse_y;
  m.mouse_x = mx;
  m.mouse_y = my;
  if (screen != m.screen || mouse_moved || items.points.empty()) {
    m.selected = 0;
    m.queued = 0;
  }
  m.screen = screen;
  if (!items.points.empty() && !items.keys_taken) {
    const int moved = moved_selection(game, m.selected, items);
    if (moved != 0) m.selected = moved;
  }
  if (m.selected == 0) {
    p.steer_pointer(std::nullopt);
  } else {
    p.steer_pointer(items.points[static_cast<std::size_t>(m.selected - 1)]);
  }

  // A press lasts one poll. One asked for while the last poll read down waits
  // for the next, so the button is seen up in between.
  const bool last_down = m.pressed;
  const bool asked = m.selected != 0 && !items.keys_taken &&
                     (key_hit(game, kEnterKey) == 1 || key_hit(game, kSpaceKey) == 1);
  if (asked) m.queued = std::min(m.queued + 1, kMostQueued);
  m.pressed = m.queued > 0 && !last_down;
  if (m.pressed) m.queued -= 1;
  p.press_pointer(m.pressed);
}

void steer_menus(Game& game) {
  const int s = game.game_state;
  MenuItems items;
  if (s == 0) items = frontend::title_menu_items(game);
  if (s == 5) items = frontend::options_items(game);
  if (s == 112 || s == 33 || s == 34) items.points = {ending::kExitButtonPoint};
  steer_menu(game, s, items);
}

}  // namespace vaultmire::shell
