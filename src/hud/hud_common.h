// Small helpers the HUD's drawing shares.
#pragma once

#include "crew/crew.h"
#include "shell/game.h"

namespace vaultmire::hud {

inline constexpr Table<platform::Rgb, 2> kPlayerColour{{255, 200, 0}, {0, 200, 255}};  // [player 1..2]

inline crew::CrewMember& member(Game& game, int c) { return game.crew.crew_table[c]; }

inline bool two_players(const Game& game) { return game.players == 2; }

inline void set_colour(Game& game, platform::Rgb c) { game.platform.set_color(c.r, c.g, c.b); }

// The facing rotation of a view wall 1..4; any other value faces wall 1.
inline int wall_turn(int view_wall) { return view_wall >= 1 && view_wall <= 4 ? (view_wall - 1) * 90 : 0; }

}  // namespace vaultmire::hud
