/*
 * Shows a help card over another screen and tells that screen, by its result, whether to skip its
 * frame. how_to_play settles card_open from the first-start flag and the keys, then calls
 * draw_card while the card is up. The card is rebuilt from the current bindings on each of its
 * frames, so a rebound key shows without further work.
 */
#include "frontend/how_to_play.h"

#include <array>
#include <string>
#include <string_view>

#include "frontend/backdrop.h"
#include "frontend/key_names.h"
#include "frontend/options_screen.h"
#include "shell/game.h"

namespace vaultmire::frontend {

namespace {

using platform::Blend;

constexpr std::string_view kHeading = "HOW TO PLAY";
constexpr std::array<std::string_view, 3> kGoal{
    "Find the five haunted paintings on the floors below and carry them, one",
    "at a time, to the purple room on the top floor. Shoot the aliens before",
    "they reach your crew: when all four are dead, the game is lost.",
};
// The keys of the desktop port and the menus.
struct DeskKey {
  std::string_view key, what;
};
// Dots pad each key to 19 characters. Key and text are drawn as one string, so the descriptions
// line up only if a new entry keeps that length and the font is fixed-width.
constexpr std::array<DeskKey, 7> kDeskKeys{{
    {"Arrows, Enter......", "choose in the menus"},
    {"Escape.............", "leave a game or a screen"},
    {"F1.................", "this card; in play, a hint"},
    {"Alt+Enter..........", "full screen or a window"},
    {"Pause..............", "hold the game"},
    {"F11 / PrintScreen..", "save a screenshot"},
    {"F10................", "settings: sound, picture, pads"},
}};
constexpr std::string_view kClose = "F1 or Escape closes this card";

// Rows are 20 pixels apart. The seven desktop rows run from 520 to 640; a tenth would land on 700,
// on top of the closing line.
constexpr int kKeysY = 300, kDeskY = 500, kCloseY = 700;
constexpr int kColumnX1 = 248, kColumnX2 = 560;
constexpr int kDeskX = 272;

void draw_keys(Game& game, int player, int x) {
  platform::Platform& p = game.platform;
  set_heading_colour(game);
  p.draw_text(player == 1 ? "-PLAYER 1 KEYS-" : "-PLAYER 2 KEYS-", static_cast<float>(x + 36), kKeysY);
  p.set_color(255, 255, 255);
  // Actions count from 1, which puts the first row 20 pixels below the heading without an extra
  // offset.
  for (int action = 1; action <= kBoundActions; ++action) {
    const std::string text =
        std::string(kActionLabels[action]) + shown_key_name(game, game.front.key_bindings[player][action]);
    p.draw_text(text, static_cast<float>(x), static_cast<float>(kKeysY + action * 20));
  }
}

void draw_card(Game& game) {
  platform::Platform& p = game.platform;
  draw_large_panel(game);
  set_heading_colour(game);
  draw_centred_text(game, kHeading, 190);
  p.set_color(255, 255, 255);
  for (std::size_t i = 0; i < kGoal.size(); ++i) draw_centred_text(game, kGoal[i], 220 + static_cast<int>(i) * 20);
  draw_keys(game, 1, kColumnX1);
  draw_keys(game, 2, kColumnX2);
  set_heading_colour(game);
  draw_centred_text(game, "-OTHER KEYS-", kDeskY);
  p.set_color(255, 255, 255);
  for (std::size_t i = 0; i < kDeskKeys.size(); ++i) {
    const std::string line = std::string(kDeskKeys[i].key) + std::string(kDeskKeys[i].what);
    p.draw_text(line, kDeskX, static_cast<float>(kDeskY + 20 + static_cast<int>(i) * 20));
  }
  p.set_color(150, 150, 150);
  draw_centred_text(game, kClose, kCloseY);
  // draw_version sets blending but no colour, so without this the version text would come out in
  // the closing line's grey.
  p.set_color(255, 255, 255);
  draw_version(game);
}

}  // namespace

bool how_to_play(Game& game) {
  FrontendState& f = game.front;
  // Tested before the keys and cleared at once, so the card opens by itself a single time and an
  // F1 hit in that frame cannot close it.
  if (f.card_at_first_title) {
    f.card_at_first_title = false;
    f.card_open = true;
  } else if (!f.card_open) {
    // Opening and closing are branches of one chain, so the press that opens the card is not also
    // read as the one that closes it.
    if (shell::key_hit(game, shell::kF1Key) == 0) return false;
    f.card_open = true;
  } else if (shell::key_hit(game, shell::kF1Key) == 1 || shell::key_hit(game, shell::kEscapeKey) == 1) {
    f.card_open = false;
    shell::input_flush(game);
    return false;
  }
  // Reached both when the card has just opened and when it stays open, so it appears in the very
  // frame of the key press.
  draw_card(game);
  return true;
}

}  // namespace vaultmire::frontend
