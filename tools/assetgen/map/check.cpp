// Rules of the outpost's layout, checked on the file image before it is
// written. The expected lists below are kept apart from the room table on
// purpose, so a slip in one shows up against the other.
#include <array>
#include <cstdio>
#include <queue>
#include <set>

#include "map/rooms.h"

namespace assetgen::map {

namespace {

// Both ranges are inclusive. Room ids carry the floor in the hundreds, which is how block_of finds
// the row; scheme holds for the whole floor, room 101 excepted.
struct Block {
  int floor, first_x, last_x, first_id, last_id, scheme;
};
// Columns, room numbers and colour scheme of each floor (555 is extra on floor 5).
constexpr Block kFloors[] = {
    {1, 2, 4, 101, 106, 3}, {2, 5, 9, 201, 217, 4},     {3, 10, 14, 301, 314, 1},
    {4, 15, 19, 401, 415, 2}, {5, 21, 25, 501, 520, 8},
};

// Each ladder has two rows, one from each end, so 8 ladders make 16 rows and a new one needs both:
// 106 goes down to 201 from (3, 18), 201 goes up to 106 from (7, 17). pos is compared with the
// room table, as the file has no field for it.
struct Ladder {
  int from, to, kind, x, y, pos;  // (x, y) is the cell of `from`
};
constexpr Ladder kLadders[] = {
    {106, 201, kDown, 3, 18, 1400}, {201, 106, kUp, 7, 17, 1400},   {104, 205, kDown, 2, 19, 800},
    {205, 104, kUp, 6, 18, 800},    {105, 217, kDown, 4, 19, 2648}, {217, 105, kUp, 8, 18, 2648},
    {204, 302, kDown, 7, 20, 3400}, {302, 204, kUp, 12, 20, 3400},  {211, 301, kDown, 7, 21, 1400},
    {301, 211, kUp, 12, 21, 1400},  {314, 415, kDown, 12, 17, 1400}, {415, 314, kUp, 17, 17, 1400},
    {401, 501, kDown, 15, 21, 3400}, {501, 401, kUp, 21, 21, 3400}, {407, 509, kDown, 19, 21, 3400},
    {509, 407, kUp, 25, 21, 3400},
};

// A room missing from this list must have dim 0, so a new dark room has to be entered here and in
// the room table.
constexpr int kDimRooms[] = {102, 202, 203, 206, 207, 208, 209, 210, 212, 213, 214, 215, 216, 303, 305,
                             309, 311, 312, 313, 402, 403, 405, 406, 408, 410, 411, 413, 414, 502, 504,
                             505, 506, 508, 510, 511, 512, 513, 514, 516, 517, 518, 519, 520};

// fields[k - 1] is file field k. Room 204 ends in 12, 20, 1, 0: its ladder leads to cell (12, 20),
// goes down, and the room is not dim.
struct Cell {
  int x, y;
  std::array<int, kFields> fields;
};
constexpr Cell kFullCells[] = {
    {3, 21, {101, 6, 0, 0, 2, 2, 3, 3, 9, 18, 20, 7, 2, 9, 9, 11, 10, 14, 14, 14, 12, 16,
             6, 3, 16, 1, 20, 17, 16, 14, 1, 12, 0, 0, 0, 0}},
    {7, 20, {204, 4, 0, 0, 2, 3, 2, 2, 8, 14, 12, 10, 7, 9, 15, 5, 11, 19, 16, 1, 19, 20,
             10, 17, 8, 16, 19, 12, 9, 2, 9, 6, 12, 20, 1, 0}},
};

// Gathers the verdict of all the checks: a failed expect prints and clears ok_, which nothing sets
// again, and checking goes on. It keeps a reference, so the map must outlive it.
class Checker {
 public:
  explicit Checker(const MapFile& m) : m_(m) {}
  void expect(bool ok, const char* what, int a = 0, int b = 0, int c = 0) {
    if (ok) return;
    std::fprintf(stderr, "assetgen: game.map: %s (%d, %d, %d)\n", what, a, b, c);
    ok_ = false;
  }
  bool ok() const { return ok_; }
  // Gives 0 outside the map as well as for an empty cell, so a neighbour or a ladder target can be
  // asked for without a bounds check; MapFile::at has none.
  int id(int x, int y) const {
    return x >= 1 && x <= kWidth && y >= 1 && y <= kHeight ? m_.at(x, y, kRoomId) : 0;
  }
  const MapFile& m() const { return m_; }

 private:
  const MapFile& m_;
  bool ok_ = true;
};

// Integer division picks the floor: 217 / 100 is 2, and 555 / 100 is 5, so room 555 is held to the
// columns and scheme of floor 5.
const Block* block_of(int id) {
  for (const Block& b : kFloors) {
    if (id / 100 == b.floor) return &b;
  }
  return nullptr;
}

void check_rooms(Checker& c) {
  std::set<int> ids;
  for (int x = 1; x <= kWidth; ++x) {
    for (int y = 1; y <= kHeight; ++y) {
      const int id = c.id(x, y);
      if (id == 0) {
        for (int k : {kScheme, kDoorEast, kDoorSouth, kLadderX, kLadderY, kLadderKind, kDim})
          c.expect(c.m().at(x, y, k) == 0, "non-room cell with a value", x, y, k);
        continue;
      }
      c.expect(ids.insert(id).second, "room id twice", id);
      const Block* b = block_of(id);
      c.expect(b != nullptr, "room id of no floor", id);
      if (b == nullptr) continue;
      c.expect(id == 555 || (id >= b->first_id && id <= b->last_id), "room id outside its floor's numbers", id);
      c.expect(x >= b->first_x && x <= b->last_x && y >= 17, "room outside its floor's block", id, x, y);
      c.expect(c.m().at(x, y, kScheme) == (id == 101 ? 6 : b->scheme), "colour scheme", id);
      // A door is stored once, in the room west or north of it. An empty or outside neighbour has
      // id 0, which counts as floor 0 and fails here.
      if (c.m().at(x, y, kDoorEast) == 1) c.expect(c.id(x + 1, y) / 100 == id / 100, "east door to no room of the floor", id);
      if (c.m().at(x, y, kDoorSouth) == 1) c.expect(c.id(x, y + 1) / 100 == id / 100, "south door to no room of the floor", id);
      c.expect(c.m().at(x, y, kDoorEast) <= 1 && c.m().at(x, y, kDoorSouth) <= 1, "door flag not 0/1", id);
      int dim = 0;
      for (int d : kDimRooms) dim |= d == id ? 1 : 0;
      c.expect(c.m().at(x, y, kDim) == dim, "dim flag", id);
    }
  }
  // 6 + 17 + 14 + 15 + 20 numbered rooms and room 555 make 73. As the ids are distinct and within
  // their ranges, the right count also means that none is missing.
  int expected = 1;  // room 555
  for (const Block& b : kFloors) expected += b.last_id - b.first_id + 1;
  c.expect(static_cast<int>(ids.size()) == expected, "room count", static_cast<int>(ids.size()), expected);
}

void check_ladders(Checker& c) {
  int ladder_rooms = 0;
  for (int x = 1; x <= kWidth; ++x) {
    for (int y = 1; y <= kHeight; ++y) ladder_rooms += c.id(x, y) > 0 && c.m().at(x, y, kLadderKind) != 0 ? 1 : 0;
  }
  c.expect(ladder_rooms == static_cast<int>(std::size(kLadders)), "ladder room count", ladder_rooms);
  for (const Ladder& l : kLadders) {
    const auto& m = c.m();
    c.expect(c.id(l.x, l.y) == l.from, "ladder room not at its cell", l.from, l.x, l.y);
    const int tx = m.at(l.x, l.y, kLadderX);
    const int ty = m.at(l.x, l.y, kLadderY);
    c.expect(m.at(l.x, l.y, kLadderKind) == l.kind, "ladder kind", l.from);
    c.expect(c.id(tx, ty) == l.to, "ladder target", l.from, tx, ty);
    c.expect(l.to / 100 == l.from / 100 + (l.kind == kDown ? 1 : -1), "ladder skips a floor", l.from);
    // The far end is read only when the right room is there; a target left at (0, 0) would index
    // outside the file image.
    if (c.id(tx, ty) == l.to) {
      c.expect(m.at(tx, ty, kLadderX) == l.x && m.at(tx, ty, kLadderY) == l.y, "ladder not pointing back", l.to);
      c.expect(m.at(tx, ty, kLadderKind) == (l.kind == kDown ? kUp : kDown), "ladder pair kinds", l.to);
    }
  }
  // The game places each ladder itself; the table's positions must agree.
  for (const Room& r : rooms()) {
    bool listed = false;
    for (const Ladder& l : kLadders) {
      if (l.from == r.id) {
        listed = true;
        c.expect(r.ladder_pos == l.pos && r.ladder_to == l.to, "ladder row", r.id);
      }
    }
    // Catches a target or position left behind in a row whose ladder is kNone, which build_map
    // does not copy to the file.
    if (!listed) c.expect(r.ladder == kNone && r.ladder_to == 0 && r.ladder_pos == 0, "ladder in a room without one", r.id);
  }
}

void check_panels(Checker& c) {
  int twos = 0, threes = 0;
  std::array<int, 21> codes{};
  for (int x = 1; x <= kWidth; ++x) {
    for (int y = 1; y <= kHeight; ++y) {
      if (c.id(x, y) == 0) continue;
      for (int w = 0; w < 4; ++w) {
        const int v = c.m().at(x, y, kExitPanel + w);
        twos += v == 2 ? 1 : 0;
        threes += v == 3 ? 1 : 0;
      }
      for (int p = 0; p < kPanels; ++p) {
        const int v = c.m().at(x, y, kPicture + p);
        c.expect(v >= 1 && v <= 20, "picture code", c.id(x, y), p, v);
        if (v >= 1 && v <= 20) ++codes[static_cast<std::size_t>(v)];
      }
    }
  }
  // 73 rooms with four walls have 292 exit panels, and 136 + 156 is 292, so these totals leave no
  // place for another value.
  c.expect(twos == 136 && threes == 156, "exit panels not 136 x 2 and 156 x 3", twos, threes);
  for (int v = 1; v <= 20; ++v) {
    const int n = codes[static_cast<std::size_t>(v)];
    // The even share is 73 * 24 / 20, about 88. picture_quota stays within 78 to 98, so these
    // limits leave some slack around it.
    c.expect(n >= 72 && n <= 104, "picture code count", v, n);
  }
}

// Every room can be reached from the purple room by doors and ladders; the
// purple room and the ammo room each have exactly one way in.
void check_reach(Checker& c) {
  // Lists the cells one step away. Doors work from both sides, so the flags of the west and north
  // neighbours count too; a ladder counts only from its own cell, and check_ladders sees to the
  // way back. The given cell must be on the map, the returned ones may not be.
  auto links = [&](int x, int y) {
    std::vector<std::pair<int, int>> out;
    const auto& m = c.m();
    if (m.at(x, y, kDoorEast) == 1) out.emplace_back(x + 1, y);
    if (m.at(x, y, kDoorSouth) == 1) out.emplace_back(x, y + 1);
    if (x > 1 && m.at(x - 1, y, kDoorEast) == 1) out.emplace_back(x - 1, y);
    if (y > 1 && m.at(x, y - 1, kDoorSouth) == 1) out.emplace_back(x, y - 1);
    if (m.at(x, y, kLadderKind) != 0) out.emplace_back(m.at(x, y, kLadderX), m.at(x, y, kLadderY));
    return out;
  };
  c.expect(links(3, 21) == std::vector<std::pair<int, int>>{{3, 20}}, "room 101 not reached only from 102");
  c.expect(links(23, 18) == std::vector<std::pair<int, int>>{{23, 17}}, "room 555 not reached only from 515");
  std::set<std::pair<int, int>> seen{{3, 21}};
  std::queue<std::pair<int, int>> todo;
  todo.emplace(3, 21);
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop();
    for (const auto& n : links(x, y)) {
      // id drops empty cells and those off the map before links reads them; insert lets a cell
      // into the queue once, so the walk ends even where rooms form a loop.
      if (c.id(n.first, n.second) > 0 && seen.insert(n).second) todo.push(n);
    }
  }
  c.expect(seen.size() == rooms().size(), "rooms not reachable from 101", static_cast<int>(seen.size()));
}

}  // namespace

// Each group guards its own reads against what an earlier one may have found broken, so all of
// them run and one run can report faults of every kind.
bool check_map(const MapFile& map) {
  Checker c(map);
  check_rooms(c);
  check_ladders(c);
  check_panels(c);
  check_reach(c);
  for (const Cell& cell : kFullCells) {
    for (int k = 1; k <= kFields; ++k)
      c.expect(map.at(cell.x, cell.y, k) == cell.fields[static_cast<std::size_t>(k - 1)], "fixed cell field", cell.x, cell.y, k);
  }
  return c.ok();
}

}  // namespace assetgen::map
