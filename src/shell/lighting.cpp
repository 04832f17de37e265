/*
 * Decides the colour a room is drawn in and whether the torch is needed, from its map cell and the
 * effect records. Effects are searched only for an unlit room.
 */
#include "shell/lighting.h"

#include "shell/game.h"

namespace vaultmire::shell {

namespace {

constexpr platform::Rgb kDarkRoom{15, 15, 15};
constexpr platform::Rgb kBlastLight{100, 100, 100};

bool blast_in_room(const Game& game, int x, int y) {
  for (const hostiles::Effect& effect : game.records.effects) {
    if (effect.room_x == x && effect.room_y == y) return true;
  }
  return false;
}

}  // namespace

platform::Rgb scheme_colour(const Game& game, int x, int y) {
  const world::Cell& cell = game.world.map.at(x, y);
  return table_colour(game.colour_table, cell.colour_scheme, cell.dim + 1);
}

RoomLight room_light(const Game& game, int x, int y) {
  const world::Cell& cell = game.world.map.at(x, y);
  // With lights_out at 1, a flickering cell is lit while its phase is not 0; at phase 0 it falls
  // through to the blast test.
  const bool lit = cell.lights_out != 1 || (cell.flickering == 1 && cell.flicker_phase != 0);
  if (lit) return {scheme_colour(game, x, y), 0};
  if (blast_in_room(game, x, y)) return {kBlastLight, 0};
  return {kDarkRoom, 1};
}

}  // namespace vaultmire::shell
