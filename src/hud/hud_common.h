// Small helpers the HUD's drawing shares.
#pragma once

#include <cstddef>

#include "crew/crew.h"
#include "shell/game.h"

namespace vaultmire::hud {

inline constexpr platform::Rgb kPlayerColour[3] = {{255, 255, 255}, {255, 200, 0}, {0, 200, 255}};

inline bool valid_member(int c) { return c >= 1 && c <= crew::kCrewSize; }

inline crew::CrewMember& member(Game& game, int c) { return game.crew.crew_table[static_cast<std::size_t>(c)]; }

inline bool two_players(const Game& game) { return game.players == 2; }

inline void set_colour(Game& game, platform::Rgb c) { game.platform.set_color(c.r, c.g, c.b); }

// The facing rotation of a view wall 1..4; any other value faces wall 1.
inline int wall_turn(int view_wall) { return view_wall >= 1 && view_wall <= 4 ? (view_wall - 1) * 90 : 0; }

}  // namespace vaultmire::hud
