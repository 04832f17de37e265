// The shipped game.map, read from the embedded files as the game reads it:
// 28 x 21 cells of 36 little-endian int32, x outermost, field innermost.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/embedded.h"

namespace {

constexpr int kW = 28, kH = 21, kFields = 36;
// File fields (1-based).
constexpr int kId = 1, kScheme = 2, kEast = 3, kSouth = 4, kExit = 5, kPicture = 9;
// The fields leave no gap: four exit walls fill 5 to 8, and 24 panel pictures fill 9 to 32, just
// before the ladder fields. The ladder's X and Y are the cell of the room at its other end.
constexpr int kLadderX = 33, kLadderY = 34, kLadderKind = 35, kDim = 36;

// Decodes the file once in the constructor and is read-only afterwards. If the file is missing,
// the size stays 0 and complete() is false.
class MapFile {
 public:
  MapFile() {
    const auto bytes = vaultmire::shell::embedded_file("game.map");
    if (!bytes) return;
    size_ = bytes->size();
    // Takes whole groups of four bytes. A file of 10 bytes gives two values; the last two bytes
    // are dropped here but still count in size_, so the size test can notice them.
    for (std::size_t i = 0; i + 3 < bytes->size(); i += 4) {
      // Building the value from the low byte up gives the same result on any host byte order. The
      // top byte is widened to unsigned first, because shifting a promoted int of 128 or more by
      // 24 would overflow it.
      const std::uint32_t u = (*bytes)[i] | ((*bytes)[i + 1] << 8) | ((*bytes)[i + 2] << 16) |
                              (static_cast<std::uint32_t>((*bytes)[i + 3]) << 24);
      values_.push_back(static_cast<std::int32_t>(u));
    }
  }
  std::size_t size() const { return size_; }
  bool complete() const { return values_.size() == static_cast<std::size_t>(kW * kH * kFields); }
  // Room 204 at (7, 20) has its id at index ((6 * 21 + 19) * 36 + 0) = 5220. The vector's range
  // check catches only an index beyond the whole file: y = 22 would quietly read the next column,
  // so use id() for coordinates that may leave the grid.
  int at(int x, int y, int field) const {
    return values_.at(static_cast<std::size_t>(((x - 1) * kH + (y - 1)) * kFields + field - 1));
  }
  // Room id of a cell, 0 for no room or outside the grid.
  int id(int x, int y) const { return x >= 1 && x <= kW && y >= 1 && y <= kH ? at(x, y, kId) : 0; }

 private:
  std::size_t size_ = 0;
  std::vector<std::int32_t> values_;
};

// Parsed on the first call and shared by the tests, which is fine because nothing changes it.
const MapFile& game_map() {
  static const MapFile m;
  return m;
}

class GameMap : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies may index any cell of
  // the grid without at() throwing.
  void SetUp() override { ASSERT_TRUE(game_map().complete()) << "game.map missing or short"; }
  const MapFile& m = game_map();

  // Calls f column by column. An ASSERT inside f returns from f alone, so the remaining rooms are
  // still visited.
  template <typename F>
  void for_each_room(F f) const {
    for (int x = 1; x <= kW; ++x)
      for (int y = 1; y <= kH; ++y)
        if (m.id(x, y) > 0) f(x, y);
  }
};

TEST(GameMapFile, HoldsTwentyEightByTwentyOneCellsOfThirtySixInts) {
  // 28 * 21 * 36 values of 4 bytes each make 84672.
  EXPECT_EQ(game_map().size(), 84672u);
}

TEST_F(GameMap, HasSeventyThreeRoomsAndOtherwiseEmptyCells) {
  int rooms = 0;
  for (int x = 1; x <= kW; ++x) {
    for (int y = 1; y <= kH; ++y) {
      if (m.id(x, y) > 0) {
        ++rooms;
        continue;
      }
      // Exit and picture fields are left out, so this test says nothing about what an empty cell
      // holds there.
      for (int k : {kId, kScheme, kEast, kSouth, kLadderX, kLadderY, kLadderKind, kDim})
        EXPECT_EQ(m.at(x, y, k), 0) << "non-room cell (" << x << ", " << y << ") field " << k;
    }
  }
  // The floors add up to this: 6 + 17 + 14 + 15 + 20, and room 555.
  EXPECT_EQ(rooms, 73);
}

// Each case prints as its short name, which also names the test.
constexpr auto name_of = [](const auto& info) { return ::testing::PrintToString(info.param); };

struct FullCell {
  int x, y;
  std::array<int, kFields> fields;
  // GoogleTest accepts only letters, digits and underscores in a test name, hence "x3y21" without
  // brackets or a comma.
  friend void PrintTo(const FullCell& c, std::ostream* os) { *os << "x" << c.x << "y" << c.y; }
};
class FixedCell : public GameMap, public ::testing::WithParamInterface<FullCell> {};

TEST_P(FixedCell, HoldsEveryFieldExactly) {
  const FullCell& c = GetParam();
  for (int k = 1; k <= kFields; ++k) EXPECT_EQ(m.at(c.x, c.y, k), c.fields[k - 1]) << "field " << k;
}

// Values stand in file order. Room 204 ends in 12, 20, 1, 0: a ladder down to the cell (12, 20),
// and not dim.
INSTANTIATE_TEST_SUITE_P(
    PurpleRoomAndLadderRoom, FixedCell,
    ::testing::Values(
        FullCell{3, 21, {101, 6, 0, 0, 2, 2, 3, 3, 9, 18, 20, 7, 2, 9, 9, 11, 10, 14, 14, 14, 12, 16,
                         6, 3, 16, 1, 20, 17, 16, 14, 1, 12, 0, 0, 0, 0}},
        FullCell{7, 20, {204, 4, 0, 0, 2, 3, 2, 2, 8, 14, 12, 10, 7, 9, 15, 5, 11, 19, 16, 1, 19, 20,
                         10, 17, 8, 16, 19, 12, 9, 2, 9, 6, 12, 20, 1, 0}}),
    name_of);

struct GridRow {
  int y;
  const char* cells;  // "x:id" plus E (door east), S (door south), L (ladder) per room
  friend void PrintTo(const GridRow& r, std::ostream* os) { *os << "y" << r.y; }
};
class MapRow : public GameMap, public ::testing::WithParamInterface<GridRow> {};

TEST_P(MapRow, HasItsRoomsAndDoorsAtTheirCells) {
  const GridRow& row = GetParam();
  // Columns the row does not mention stay empty, so a room that should not be there fails as
  // surely as a missing one. Slot 0 is unused, since x starts at 1.
  std::array<std::string, kW + 1> expected{};
  std::istringstream in(row.cells);
  for (std::string cell; in >> cell;) {
    const auto colon = cell.find(':');
    expected[std::stoi(cell.substr(0, colon))] = cell.substr(colon + 1);
  }
  for (int x = 1; x <= kW; ++x) {
    std::string actual;
    if (m.id(x, row.y) > 0) {
      // Builds the same text the table holds, so "21:513ES" expects "513ES" at x = 21. The letters
      // must be listed in the order E, S, L, or a correct room would fail.
      actual = std::to_string(m.id(x, row.y));
      if (m.at(x, row.y, kEast) == 1) actual += 'E';
      if (m.at(x, row.y, kSouth) == 1) actual += 'S';
      if (m.at(x, row.y, kLadderKind) > 0) actual += 'L';
    }
    EXPECT_EQ(actual, expected[x]) << "cell (" << x << ", " << row.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MapRow,
    ::testing::Values(
        GridRow{17, "7:201SL 12:314SL 17:415SL 21:513ES 22:514E 23:515ES 24:516E 25:517S"},
        GridRow{18, "3:106SL 6:205SL 7:202S 8:217SL 10:312E 11:306ES 12:307E 13:308ES 14:313 16:411ES "
                    "17:412E 18:413S 21:512S 23:555 25:518S"},
        GridRow{19, "2:104EL 3:103ES 4:105L 5:207ES 6:206 7:203S 8:216E 9:215S 11:305S 13:309S 16:410E "
                    "17:409ES 18:414 21:511E 22:510S 24:520ES 25:519"},
        GridRow{20, "3:102S 5:208S 7:204L 9:214S 11:304ES 12:302EL 13:310S 16:403ES 17:404ES 18:405S "
                    "21:502ES 22:503S 24:507ES 25:508S"},
        GridRow{21, "3:101 5:209E 6:210E 7:211EL 8:212E 9:213 11:303E 12:301EL 13:311 15:401EL 16:402 "
                    "17:408 18:406E 19:407L 21:501L 22:504E 23:505E 24:506 25:509L"}),
    name_of);

struct Floor {
  int floor, first_x, last_x, first_id, last_id, scheme;
  friend void PrintTo(const Floor& f, std::ostream* os) { *os << "floor" << f.floor; }
};
class FloorBlock : public GameMap, public ::testing::WithParamInterface<Floor> {};

// Each floor's rooms fill its own block of columns in rows 17..21, with the
// floor's colour scheme (the purple room and the ammo room are the odd ones).
TEST_P(FloorBlock, HoldsExactlyItsRoomsInItsColoursAndColumns) {
  const Floor& f = GetParam();
  std::set<int> expected;
  for (int id = f.first_id; id <= f.last_id; ++id) expected.insert(id);
  // 555 belongs to floor 5 by its first digit but lies outside the run 501 to 520, so it is added
  // by hand.
  if (f.floor == 5) expected.insert(555);
  std::set<int> found;
  for_each_room([&](int x, int y) {
    const int id = m.id(x, y);
    // Integer division gives the floor: 217 / 100 is 2.
    if (id / 100 != f.floor) return;
    EXPECT_TRUE(found.insert(id).second) << "room " << id << " twice";
    EXPECT_TRUE(x >= f.first_x && x <= f.last_x && y >= 17) << "room " << id << " at (" << x << ", " << y << ")";
    EXPECT_EQ(m.at(x, y, kScheme), id == 101 ? 6 : f.scheme) << "room " << id;
  });
  // Equal sets mean that no room of the floor is missing and no stray id shares its first digit.
  EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorBlock,
                         ::testing::Values(Floor{1, 2, 4, 101, 106, 3}, Floor{2, 5, 9, 201, 217, 4},
                                           Floor{3, 10, 14, 301, 314, 1}, Floor{4, 15, 19, 401, 415, 2},
                                           Floor{5, 21, 25, 501, 520, 8}),
                         name_of);

TEST_F(GameMap, EveryDoorLeadsToARoomOfTheSameFloor) {
  for_each_room([&](int x, int y) {
    const int id = m.id(x, y);
    EXPECT_LE(m.at(x, y, kEast), 1);
    EXPECT_LE(m.at(x, y, kSouth), 1);
    if (m.at(x, y, kEast) == 1) {
      // A door into an empty cell or off the grid fails too, because id() gives 0 there and no
      // floor is numbered 0.
      EXPECT_EQ(m.id(x + 1, y) / 100, id / 100) << "east door of " << id;
    }
    if (m.at(x, y, kSouth) == 1) {
      EXPECT_EQ(m.id(x, y + 1) / 100, id / 100) << "south door of " << id;
    }
  });
  // The two rooms with a single way in.
  EXPECT_EQ(m.at(3, 20, kSouth), 1);
  // A door is stored in the room to its west or north, so room 101's west side is checked through
  // the east field of (2, 21). It lies in the last row and has no southern neighbour.
  EXPECT_EQ(m.at(3, 21, kEast) + m.at(2, 21, kEast), 0);
  EXPECT_EQ(m.at(23, 17, kSouth), 1);
  EXPECT_EQ(m.at(23, 18, kEast) + m.at(22, 18, kEast) + m.at(23, 18, kSouth), 0);
}

struct Ladder {
  int from, x, y, to, kind;  // kind 1 down, 2 up
  friend void PrintTo(const Ladder& l, std::ostream* os) { *os << "room" << l.from; }
};
class LadderEnd : public GameMap, public ::testing::WithParamInterface<Ladder> {};

TEST_P(LadderEnd, PointsAtItsPartnerWhichPointsBack) {
  const Ladder& l = GetParam();
  ASSERT_EQ(m.id(l.x, l.y), l.from);
  EXPECT_EQ(m.at(l.x, l.y, kLadderKind), l.kind);
  const int tx = m.at(l.x, l.y, kLadderX), ty = m.at(l.x, l.y, kLadderY);
  // Stops here if the target is wrong. id() tolerates coordinates outside the grid, but the at()
  // calls below would throw or read another cell.
  ASSERT_EQ(m.id(tx, ty), l.to);
  EXPECT_EQ(m.at(tx, ty, kLadderX), l.x);
  EXPECT_EQ(m.at(tx, ty, kLadderY), l.y);
  // Turns one kind into the other: 3 - 1 = 2 and 3 - 2 = 1, so a ladder down must be answered by
  // one up.
  EXPECT_EQ(m.at(tx, ty, kLadderKind), 3 - l.kind);
}

// Each ladder is listed from both ends, so 8 ladders make the 16 entries that the next test
// counts.
INSTANTIATE_TEST_SUITE_P(
    Ladders, LadderEnd,
    ::testing::Values(Ladder{106, 3, 18, 201, 1}, Ladder{201, 7, 17, 106, 2}, Ladder{104, 2, 19, 205, 1},
                      Ladder{205, 6, 18, 104, 2}, Ladder{105, 4, 19, 217, 1}, Ladder{217, 8, 18, 105, 2},
                      Ladder{204, 7, 20, 302, 1}, Ladder{302, 12, 20, 204, 2}, Ladder{211, 7, 21, 301, 1},
                      Ladder{301, 12, 21, 211, 2}, Ladder{314, 12, 17, 415, 1}, Ladder{415, 17, 17, 314, 2},
                      Ladder{401, 15, 21, 501, 1}, Ladder{501, 21, 21, 401, 2}, Ladder{407, 19, 21, 509, 1},
                      Ladder{509, 25, 21, 407, 2}),
    name_of);

TEST_F(GameMap, OnlyTheListedRoomsHaveLadders) {
  int ladders = 0;
  for_each_room([&](int x, int y) {
    if (m.at(x, y, kLadderKind) != 0) {
      ++ladders;
    } else {
      EXPECT_EQ(m.at(x, y, kLadderX) + m.at(x, y, kLadderY), 0) << "room " << m.id(x, y);
    }
  });
  EXPECT_EQ(ladders, 16);
}

TEST_F(GameMap, DimRoomsAreExactlyTheDarkShadedOnes) {
  const std::set<int> dim = {102, 202, 203, 206, 207, 208, 209, 210, 212, 213, 214, 215, 216, 303, 305,
                             309, 311, 312, 313, 402, 403, 405, 406, 408, 410, 411, 413, 414, 502, 504,
                             505, 506, 508, 510, 511, 512, 513, 514, 516, 517, 518, 519, 520};
  for_each_room([&](int x, int y) {
    // Works both ways: a listed room must hold 1, and a room not listed must hold 0.
    EXPECT_EQ(m.at(x, y, kDim), dim.count(m.id(x, y)) ? 1 : 0) << "room " << m.id(x, y);
  });
}

TEST_F(GameMap, ExitPanelsAndPanelPicturesStayInTheirRangesAndShares) {
  std::array<int, 6> exits{};
  std::array<int, 21> pictures{};
  for_each_room([&](int x, int y) {
    for (int w = 0; w < 4; ++w) {
      const int v = m.at(x, y, kExit + w);
      // Besides checking the range, this keeps v a valid index into exits, which is counted by the
      // value itself.
      ASSERT_TRUE(v == 2 || v == 3) << "room " << m.id(x, y) << " wall " << w + 1 << ": " << v;
      ++exits[v];
    }
    for (int p = 0; p < 24; ++p) {
      const int v = m.at(x, y, kPicture + p);
      ASSERT_TRUE(v >= 1 && v <= 20) << "room " << m.id(x, y) << " panel " << p << ": " << v;
      ++pictures[v];
    }
  });
  // The two counts cover every wall: 136 + 156 = 292 = 73 rooms * 4.
  EXPECT_EQ(exits[2], 136);
  EXPECT_EQ(exits[3], 156);
  for (int code = 1; code <= 20; ++code) {
    // 73 rooms of 24 panels give 1752 pictures, about 88 for each of the 20 codes; the bounds
    // allow some 16 either side.
    EXPECT_GE(pictures[code], 72) << "code " << code;
    EXPECT_LE(pictures[code], 104) << "code " << code;
  }
}

}  // namespace
