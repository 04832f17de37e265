// game.map of any shape: every field the reader stores lies in its range,
// so nothing the game computes from the map can overflow or index past a
// table.
#include "fuzz/fuzz_support.h"
#include "world/world_map.h"

namespace {

using vaultmire::world::Cell;

bool within(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool cell_in_range(const Cell& c) {
  bool ok = within(c.room_id, 0, 999) && within(c.colour_scheme, 0, 9) && within(c.door_east, 0, 1) &&
            within(c.door_south, 0, 1) && within(c.ladder_kind, 0, 2) && within(c.dim, 0, 1);
  for (int wall = 1; wall <= 4; ++wall) ok = ok && within(c.exit_panel[wall], 0, 5);
  for (int code : c.panel_picture) ok = ok && within(code, 0, 20);
  if (c.ladder_kind == 0) return ok && c.ladder_target_x == 0 && c.ladder_target_y == 0;
  return ok && within(c.ladder_target_x, 1, vaultmire::world::kMapWidth) &&
         within(c.ladder_target_y, 1, vaultmire::world::kMapHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vmtest::HeadlessGame& hg = vmfuzz::fuzz_game();
  hg.game->world.map = {};
  vmfuzz::put_settings_file("game.map", data, size);
  const int stream = hg.platform.open_read("game.map");
  vmfuzz::promise(stream != 0, "the file opens");
  vaultmire::world::read_world_map(*hg.game, stream);
  hg.platform.close_file(stream);
  for (int x = 1; x <= vaultmire::world::kMapWidth; ++x) {
    for (int y = 1; y <= vaultmire::world::kMapHeight; ++y) {
      vmfuzz::promise(cell_in_range(hg.game->world.map.at(x, y)), "every map field lies in its range");
    }
  }
  return 0;
}
