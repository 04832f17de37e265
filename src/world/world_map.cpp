#include "world/world_map.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "shell/game.h"
#include "shell/sounds.h"
#include "world/world_map_internal.h"

namespace vaultmire::world {

namespace {

struct LadderSpot {
  int x, y, position;
};

// The ladder rooms of the shipped map and where on the ring their ladders
// stand; the file has no field for it.
constexpr LadderSpot kLadderSpots[] = {
    {3, 18, 1400},  {2, 19, 800},   {4, 19, 2648},  {7, 17, 1400},  {6, 18, 800},   {8, 18, 2648},
    {7, 20, 3400},  {7, 21, 1400},  {12, 20, 3400}, {12, 21, 1400}, {12, 17, 1400}, {17, 17, 1400},
    {15, 21, 3400}, {19, 21, 3400}, {21, 21, 3400}, {25, 21, 3400},
};

// Stores file field k (1..36) of a cell. Fields 1..32 are the map's first
// fields; 33..36 are the ladder and shade fields.
void set_file_field(Cell& c, int k, int value) {
  if (k >= 5 && k <= 8) {
    c.exit_panel[k - 4] = value;
    return;
  }
  if (k >= 9 && k <= 32) {
    c.panel_picture[k - 9] = value;
    return;
  }
  switch (k) {
    case 1: c.room_id = value; break;
    case 2: c.colour_scheme = value; break;
    case 3: c.door_east = value; break;
    case 4: c.door_south = value; break;
    case 33: c.ladder_target_x = value; break;
    case 34: c.ladder_target_y = value; break;
    case 35: c.ladder_kind = value; break;
    case 36: c.dim = value; break;
    default: break;
  }
}

// Every value a file field may hold; the rest of the game relies on these
// (an exit panel times the panel width, a ladder target as a grid cell, a
// colour scheme as a row of the colour table).
struct FieldRange {
  const char* name;
  int lo, hi;
};
constexpr FieldRange kRoomId{"room id", 0, 999};
constexpr FieldRange kColourScheme{"colour scheme", 0, 9};
constexpr FieldRange kDoor{"door", 0, 1};
constexpr FieldRange kExitPanel{"exit panel", 0, kPanelsPerWall - 1};
constexpr FieldRange kPanelPicture{"panel picture", 0, 20};
constexpr FieldRange kLadderKind{"ladder kind", 0, 2};
constexpr FieldRange kDim{"shade", 0, 1};

constexpr FieldRange kTargetX{"ladder target x", 1, kMapWidth};
constexpr FieldRange kTargetY{"ladder target y", 1, kMapHeight};
constexpr FieldRange kNoTarget{"ladder target without a ladder", 0, 0};

bool in_range(int v, const FieldRange& range) { return v >= range.lo && v <= range.hi; }

// Counts the values put right and remembers the first, for the one line
// that says so.
struct Corrections {
  MapReport& report;

  void note(int v, const FieldRange& range, int x, int y) {
    if (report.corrected++ > 0) return;
    report.first = "cell " + std::to_string(x) + ", " + std::to_string(y) + ": " + range.name + " " +
                   std::to_string(v) + ", allowed " + std::to_string(range.lo) + ".." + std::to_string(range.hi);
  }
  void clamp(int& v, const FieldRange& range, int cx, int cy) {
    if (in_range(v, range)) return;
    note(v, range, cx, cy);
    v = std::clamp(v, range.lo, range.hi);
  }
};

// A ladder must lead to a cell of the grid: one that does not is taken out.
// Without a ladder the target fields hold 0.
void check_ladder(Cell& c, Corrections& fix, int x, int y) {
  const bool none = c.ladder_kind == 0;
  const FieldRange& range_x = none ? kNoTarget : kTargetX;
  const FieldRange& range_y = none ? kNoTarget : kTargetY;
  if (in_range(c.ladder_target_x, range_x) && in_range(c.ladder_target_y, range_y)) return;
  const bool bad_x = !in_range(c.ladder_target_x, range_x);
  fix.note(bad_x ? c.ladder_target_x : c.ladder_target_y, bad_x ? range_x : range_y, x, y);
  c.ladder_kind = 0;
  c.ladder_target_x = 0;
  c.ladder_target_y = 0;
}

void check_cell(Cell& c, Corrections& fix, int x, int y) {
  fix.clamp(c.room_id, kRoomId, x, y);
  fix.clamp(c.colour_scheme, kColourScheme, x, y);
  fix.clamp(c.door_east, kDoor, x, y);
  fix.clamp(c.door_south, kDoor, x, y);
  for (int wall = kWest; wall <= kSouth; ++wall) fix.clamp(c.exit_panel[wall], kExitPanel, x, y);
  for (int& code : c.panel_picture) fix.clamp(code, kPanelPicture, x, y);
  fix.clamp(c.ladder_kind, kLadderKind, x, y);
  fix.clamp(c.dim, kDim, x, y);
  check_ladder(c, fix, x, y);
}

void clear_file_fields(Cell& c) {
  c.room_id = c.colour_scheme = c.door_east = c.door_south = 0;
  c.exit_panel = {};
  c.panel_picture = {};
  c.ladder_target_x = c.ladder_target_y = c.ladder_kind = c.dim = 0;
}

int wrap_ring(int r) {
  const int m = r % kRingLength;
  return m < 0 ? m + kRingLength : m;
}

}  // namespace

void load_world_map(Game& game) {
  platform::Platform& p = game.platform;
  WorldMap& map = game.world.map;
  for (const LadderSpot& s : kLadderSpots) map.at(s.x, s.y).ladder_position = s.position;
  const int stream = p.open_read("incbin::game.map");
  if (stream == 0) return;
  const MapReport report = read_world_map(game, stream);
  p.close_file(stream);
  if (const std::string line = report_line(report); !line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

MapReport read_world_map(Game& game, int stream) {
  platform::Platform& p = game.platform;
  WorldMap& map = game.world.map;
  MapReport report;
  Corrections fix{report};
  for (int x = 1; x <= kMapWidth; ++x) {
    for (int y = 1; y <= kMapHeight; ++y) {
      Cell& c = map.at(x, y);
      // Past the end of a short stream every field reads as 0.
      if (report.cut_short) {
        clear_file_fields(c);
        continue;
      }
      for (int k = 1; k <= kFileFields; ++k) set_file_field(c, k, p.read_int(stream));
      report.cut_short = p.end_of_stream(stream);
      check_cell(c, fix, x, y);
    }
  }
  return report;
}

std::string report_line(const MapReport& report) {
  std::string line;
  if (report.cut_short) line = "vaultmire: game.map is cut short; the rest of the grid is empty";
  if (report.corrected > 0) {
    line += line.empty() ? "vaultmire: game.map: " : "; ";
    line += "values out of range put right: " + std::to_string(report.corrected) + " (the first: " + report.first + ")";
  }
  return line;
}

int panel_number(int ring_position) {
  const int q = ring_position / kPanelWidth;
  return ring_position % kPanelWidth < 0 ? q - 1 : q;
}

int wrap_panel(int panel_number) {
  const int m = panel_number % kRingPanels;
  return m < 0 ? m + kRingPanels : m;
}

int panel_of(int ring_position) { return wrap_ring(ring_position) / kPanelWidth; }

int wall_of(int ring_position) { return wrap_ring(ring_position) / kWallWidth + 1; }

bool has_exit(const WorldMap& map, int x, int y, int wall) {
  switch (wall) {
    case kWest: return map.at(x - 1, y).door_east == 1;
    case kNorth: return map.at(x, y - 1).door_south == 1;
    case kEast: return map.at(x, y).door_east == 1;
    case kSouth: return map.at(x, y).door_south == 1;
    default: return false;
  }
}

std::optional<int> exit_ring_position(const WorldMap& map, int x, int y, int wall) {
  if (!has_exit(map, x, y, wall)) return std::nullopt;
  return (wall - 1) * kWallWidth + kPanelWidth * map.at(x, y).exit_panel[wall];
}

int panel_image(const Game& game, int code) {
  // Codes 12..20 repeat tiles 2..10, so those tiles turn up twice as often.
  if (code >= 1 && code <= 11) return game.assets.tile_img[code];
  if (code >= 12 && code <= 20) return game.assets.tile_img[code - 10];
  return 0;
}

void lights_event(Game& game, int x, int y) {
  Cell& room = game.world.map.at(x, y);
  if (floor_of(room.room_id) == 1 || room.room_id == kAmmoRoom) return;
  if (game.platform.rand(1, 15000) != game.world.lights_number) return;
  // A dark flickering room stops flickering; a lit room goes dark. Lights
  // never come back on during a game.
  if (room.lights_out == 1 && room.flickering == 1) {
    shell::play_sound(game, game.assets.shock_wav, {x, y, 0});
    room.flickering = 0;
  }
  if (room.lights_out == 0) {
    shell::play_sound(game, game.assets.shock_wav, {x, y, 0});
    room.lights_out = 1;
  }
}

}  // namespace vaultmire::world
