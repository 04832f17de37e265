#include "shell/input.h"

#include "shell/game.h"

namespace vaultmire::shell {

namespace {

// One row: a hit needs the key seen up (armed) before it is seen down, so a
// held key hits once and a key held at start never hits until released.
void poll_row(PressRow& row, bool down) {
  row[kHit] = 0;
  if (!down) row[kArmed] = 1;
  if (down && row[kArmed] == 1) {
    row[kHit] = 1;
    row[kArmed] = 0;
  }
}

}  // namespace

void input_update(Game& game) {
  for (int k = 1; k <= kLastKey; ++k) poll_row(game.input.key_table[k], game.platform.key_down(k));
  for (int b = 1; b <= 2; ++b) poll_row(game.input.mouse_table[b], game.platform.mouse_down(b));
}

int key_hit(const Game& game, int code) {
  if (!game.input.key_table.has_row(code)) return 0;
  return game.input.key_table[code][kHit];
}

int mouse_hit(const Game& game, int button) {
  if (!game.input.mouse_table.has_row(button)) return 0;
  return game.input.mouse_table[button][kHit];
}

void input_flush(Game& game) {
  for (int k = 1; k <= kLastKey; ++k) game.input.key_table[k][kHit] = 0;
  for (int b = 1; b <= 2; ++b) game.input.mouse_table[b][kHit] = 0;
}

int rects_overlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  if (x1 > x2 + w2 || x1 + w1 < x2 || y1 > y2 + h2 || y1 + h1 < y2) return 0;
  return 1;
}

void refresh_action_table(Game& game) {
  if (game.game_state == 100) game.platform.seed_random(game.platform.millisecs());
  auto& table = game.input.action_table;
  for (auto& row : table) row.fill(0);
  table[0][kEscapeHit] = key_hit(game, kEscapeKey);
  table[0][kF1Held] = game.platform.key_down(112) ? 1 : 0;
  table[0][kYesHit] = key_hit(game, 89);
  table[0][kNoHit] = key_hit(game, 78);
  for (int p = 1; p <= 2; ++p) {
    const int c = game.crew.player_crew[p];
    game.crew.current_crew = c;
    // A member on or at a ladder takes no input; before the crew is set up
    // there is no member, and the row follows the keys.
    if (crew::valid_member(c)) {
      const crew::CrewMember& member = game.crew.crew_table[c];
      if (member.ladder_approach != 0 || member.climb != 0) continue;
    }
    const auto& bindings = game.front.key_bindings[p];
    for (int a = kLeft; a <= kDown; ++a) table[p][a] = game.platform.key_down(bindings[a]) ? 1 : 0;
    for (int a = kShoot; a <= kChangeChar; ++a) table[p][a] = key_hit(game, bindings[a]);
  }
}

}  // namespace vaultmire::shell
