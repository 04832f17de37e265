/*
 * Runs one frame of the title menu: Escape, the one-time read of the key bindings, the how-to-play
 * card, the mouse, then drawing. A click is carried out by changing the game's state, which takes
 * effect through game_state, or by ending the program. Item numbers 1 to 4 tie everything
 * together, since hit boxes, pictures, highlight and keyboard points are all computed from them.
 */
#include "frontend/title_menu.h"

#include "frontend/backdrop.h"
#include "frontend/how_to_play.h"
#include "frontend/key_bindings.h"
#include "shell/game.h"

namespace vaultmire::frontend {

namespace {

using platform::Blend;

// The numbers must stay consecutive, because they are looped over and menu_item_top() turns them
// into positions: item 1 is centred at y 266, item 4 at 500.
constexpr int kNewGame = 1, kPlayers = 2, kOptions = 3, kExitGame = 4;
constexpr int kItemCentreX = 512;

int item_centre_y(int item) { return menu_item_top(item) + kMenuH / 2; }

void act(Game& game, int item) {
  switch (item) {
    case kNewGame:
      game.game_in_progress = 1;
      game.warm_up_armed = 1;
      game.game_state = 100;
      break;
    case kPlayers:
      // In a network game the click leaves the player count alone.
      if (!game.front.network_game) game.players = game.players == 1 ? 2 : 1;
      break;
    case kOptions:
      game.game_state = 5;
      // The click that opened the options must not also pick a key row there.
      shell::input_flush(game);
      break;
    case kExitGame:
      game.platform.end_program();
    default:
      break;
  }
}

// Under the menu, centred: what a network game waits for, or why it ended.
void draw_network_message(Game& game) {
  const std::string& line = game.front.network_message;
  if (line.empty()) return;
  platform::Platform& p = game.platform;
  p.set_blend(Blend::Mask);
  p.draw_text(line, static_cast<float>(kItemCentreX - p.text_width(line) / 2), 560);
}

void draw_menu(Game& game, int hover) {
  platform::Platform& p = game.platform;
  const shell::AssetSlots& a = game.assets;
  p.set_rotation(0);
  p.set_blend(Blend::Mask);
  p.set_alpha(1.0F);
  p.draw_image(a.minimeny_png, kMenuX, 192, 0);
  p.draw_image(a.newgame_png, kItemCentreX, static_cast<float>(item_centre_y(kNewGame)), 0);
  p.draw_image(a.players_png, kItemCentreX, static_cast<float>(item_centre_y(kPlayers)), game.players == 2 ? 1 : 0);
  p.draw_image(a.options_png, kItemCentreX, static_cast<float>(item_centre_y(kOptions)), 0);
  p.draw_image(a.exitgame_png, kItemCentreX, static_cast<float>(item_centre_y(kExitGame)), 0);
  draw_logo(game);
  p.set_blend(Blend::Alpha);
  if (hover >= kNewGame && hover <= kExitGame) {
    p.draw_image(a.splish_png, kItemCentreX, static_cast<float>(item_centre_y(hover)), 0);
  }
  draw_version(game);
  draw_network_message(game);
}

}  // namespace

void title_menu(Game& game) {
  platform::Platform& p = game.platform;
  if (game.ambient.hum_playing != 0) game.ambient.hum_playing = 0;
  // This comes before how_to_play(), while card_open still tells of the last frame; otherwise the
  // Escape that closes the card could also end the program.
  if (!game.front.card_open && shell::key_hit(game, shell::kEscapeKey) == 1) p.end_program();
  if (game.front.keys_loaded == 0) {
    load_key_bindings(game);
    // Set whether or not the file was taken. A second read on coming back from the options could
    // undo bindings whose save had failed.
    game.front.keys_loaded = 1;
  }
  if (how_to_play(game)) return;
  int hover = 0;
  for (int item = kNewGame; item <= kExitGame; ++item) {
    if (shell::rects_overlap(kMenuX, menu_item_top(item), kMenuW, kMenuH, p.mouse_x(), p.mouse_y(), 1, 1) == 0) {
      continue;
    }
    // The boxes are 48 high and 78 apart, so at most one item matches.
    hover = item;
    // The click acts before the menu is drawn, so a changed player count shows in this same frame.
    if (shell::mouse_hit(game, 1) == 1) act(game, item);
  }
  draw_specks(game);
  draw_menu(game, hover);
}

// The points follow the item order, from (512, 266) down to (512, 500).
shell::MenuItems title_menu_items(const Game& game) {
  shell::MenuItems items;
  if (game.front.card_open) return items;
  for (int item = kNewGame; item <= kExitGame; ++item) items.points.push_back({kItemCentreX, item_centre_y(item)});
  return items;
}

}  // namespace vaultmire::frontend
