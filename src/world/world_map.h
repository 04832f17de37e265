// The outpost: a grid of room cells read from game.map plus the state each
// room keeps during a game, the slime and painting tables, and the geometry of
// a room's ring of wall panels.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "shell/table.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::world {

// Grid: x 0..28 (map column), y 0..21 (map row, growing southwards). Only
// x 1..28, y 1..21 hold room cells; index 0 is never a room.
inline constexpr int kMapWidth = 28;
inline constexpr int kMapHeight = 21;
// File fields per cell in game.map.
inline constexpr int kFileFields = 36;

// Ring geometry: four walls of six panels each around the room.
inline constexpr int kPanelWidth = 165;
inline constexpr int kPanelHeight = 220;
inline constexpr int kPanelsPerWall = 6;
inline constexpr int kRingPanels = 24;
inline constexpr int kWallWidth = kPanelWidth * kPanelsPerWall;  // 990
inline constexpr int kRingLength = kWallWidth * 4;               // 3960
inline constexpr int kPanelCentre = 82;                         // panel start + 82
inline constexpr int kPanelTop = 38;                            // screen y of the panels' top edge

// Walls of the ring, in ring order.
inline constexpr int kWest = 1, kNorth = 2, kEast = 3, kSouth = 4;

// One value per ring panel 0..23.
template <typename T>
using RingTable = Table<T, kRingPanels - 1, 0>;

inline constexpr int kPurpleRoom = 101;
inline constexpr int kAmmoRoom = 555;

// One cell of the map. The first block comes from the file, the second is
// rewritten by every new game, the last is built in.
struct Cell {
  int room_id = 0;        // 0 = no room; hundreds digit = floor
  int colour_scheme = 0;  // row of the colour table, 1..9
  int door_east = 0;      // 1 = exit east to x+1
  int door_south = 0;     // 1 = exit south to y+1
  Table<int, kSouth> exit_panel{};  // [wall]: panel 0..5 of that wall's exit
  RingTable<int> panel_picture{};   // picture code 1..20

  int lights_out = 0;
  int kill_lock = 0;  // frames left during which no enemy may be moved in
  int flickering = 0;
  int flicker_count = 0;
  int flicker_length = 0;
  int flicker_phase = 0;  // 0 dark, 1 lit

  int ladder_target_x = 0, ladder_target_y = 0;
  int ladder_kind = 0;  // 0 none, 1 down, 2 up
  int dim = 0;          // 1 = dark shade of the colour scheme

  int ladder_position = 0;  // ring position of the ladder, 0 without one

  bool operator==(const Cell&) const = default;
};

// A fixed grid over x 0..28, y 0..21. A position outside it reads as an empty
// cell and a write there goes nowhere, so no coordinate (a ladder target read
// from the file, say) can reach past the table.
template <typename T>
class Grid {
 public:
  static bool inside(int x, int y) { return x >= 0 && x <= kMapWidth && y >= 0 && y <= kMapHeight; }

  T& at(int x, int y) {
    if (!inside(x, y)) {
      outside_ = T{};
      return outside_;
    }
    return cells_[x][y];
  }
  const T& at(int x, int y) const {
    return inside(x, y) ? cells_[x][y] : empty_;
  }

  bool operator==(const Grid& other) const { return cells_ == other.cells_; }

 private:
  Table<Table<T, kMapHeight, 0>, kMapWidth, 0> cells_{};
  T outside_{};
  T empty_{};
};

using WorldMap = Grid<Cell>;

// Slime of one room, per ring panel 0..23. The amount (60..100, an opacity in
// percent) means something only while the panel's flag is set.
struct SlimeCell {
  RingTable<int> slimed{};
  RingTable<int> amount{};
  bool operator==(const SlimeCell&) const = default;
};

using SlimeTable = Grid<SlimeCell>;

// A painting lies at (room_x, room_y) centred on ring_position; all three are
// 0 while a crew member carries it.
struct Painting {
  int room_x = 0, room_y = 0;
  int ring_position = 0;
  int scare_done = 0;
  int seen_frames = 0;
  bool operator==(const Painting&) const = default;
};

inline constexpr int kPaintings = 5;
using PaintingTable = Table<Painting, kPaintings>;

// Whether n numbers a painting: a member carrying none holds 0.
inline constexpr bool valid_painting(int n) { return PaintingTable::has_row(n); }

// Everything the world keeps for the whole run.
struct WorldState {
  WorldMap map;
  SlimeTable slime_table;
  PaintingTable painting_table{};
  Table<int, kPaintings> painting_order{};  // a permutation of 1..5
  int lights_number = 0;  // the lights event happens when rand(1, 15000) draws it

  bool operator==(const WorldState&) const = default;
};

// Fills the map: the built-in ladder positions, then every file field of
// every cell from "incbin::game.map".
void load_world_map(Game& game);
// What reading a map found wrong with it.
struct MapReport {
  int corrected = 0;       // values put back in their range
  std::string first;       // the first of them: where, what, the range
  bool cut_short = false;  // the stream ended before the last cell
};
// Reads the file fields of every cell from an open stream and puts every
// value in its range: exit panels 0..5, picture codes 0..20, colour schemes
// 0..9, flags 0..1, ladder kinds 0..2; a ladder whose target lies outside the
// grid is taken out. load_world_map says what the report holds in one line
// on standard error.
MapReport read_world_map(Game& game, int stream);
// That line; empty for a sound map.
std::string report_line(const MapReport& report);

inline int floor_of(int room_id) { return room_id / 100; }

// Ring position r lies on panel floor(r / 165). r and r +- 3960 are the same
// place, and so are panel numbers n and n +- 24.
//
// floor(r / 165) along the unrolled ring: -1 just before the seam, 24 just
// past it. A painting put down keeps the panel as aimed, off the ring too.
int panel_number(int ring_position);
// A panel number brought onto the ring, 0..23.
int wrap_panel(int panel_number);
// The ring panel 0..23 of any ring position, however many turns off the
// ring: the panel under the crosshair (which stays within a turn of the
// ring, -496..4457) and the panel a painting covers.
int panel_of(int ring_position);
inline int panel_start(int panel) { return panel * kPanelWidth; }
// Where a painting hangs on panel n: its centre.
inline int panel_centre(int panel) { return panel_start(panel) + kPanelCentre; }
// The three copies at which something at ring position r is drawn and hit.
inline std::array<int, 3> ring_copies(int r) { return {r - kRingLength, r, r + kRingLength}; }

// Whether the room at (x, y) has an exit in `wall`: west and north exits are
// the neighbour's east and south doors.
bool has_exit(const WorldMap& map, int x, int y, int wall);
// Ring position at which the exit panel of `wall` starts (its centre is 82
// further on); none where the room has no exit in that wall. 0 is a real
// start: a west exit on the wall's first panel.
std::optional<int> exit_ring_position(const WorldMap& map, int x, int y, int wall);

// The tile picture of a panel picture code; 0 (no picture) for a code outside 1..20.
int panel_image(const Game& game, int code);

// The rare event that puts out the lights of the room at (x, y).
void lights_event(Game& game, int x, int y);

}  // namespace vaultmire::world
