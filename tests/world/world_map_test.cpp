// The world map as the game holds it: the loader's field mapping, exits,
// ring geometry, panel pictures and the lights event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "platform/embedded.h"
#include "support/headless_game.h"
#include "world/new_game.h"
#include "world/world_map.h"
#include "world/world_map_internal.h"

using namespace vaultmire::world;

namespace {

// The raw file: x outermost, field innermost, 1-based.
std::int32_t raw(int x, int y, int field) {
  // Gives the tests a second reading of the file that doesn't go through the loader, so the two
  // can be compared.
  const auto bytes = vaultmire::shell::embedded_file("game.map");
  // Cells lie x by x, then y by y, with kFileFields integers each. Field 1 of (1, 1) is at byte 0,
  // field 2 at byte 4, and field 1 of (1, 2) at byte kFileFields * 4.
  const auto i = static_cast<std::size_t>(((x - 1) * kMapHeight + (y - 1)) * kFileFields + field - 1) * 4;
  const auto& b = *bytes;
  // Puts the four bytes together lowest first. The top byte is made unsigned before its shift, as
  // a value of 128 or more would not fit a signed int there; the final cast brings negative
  // numbers back.
  return static_cast<std::int32_t>(b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) |
                                   (static_cast<std::uint32_t>(b[i + 3]) << 24));
}

// GoogleTest builds a new fixture for each test, so a test may change rooms or lights without the
// next one seeing it.
class WorldMapTest : public ::testing::Test {
 protected:
  WorldMapTest() { load_world_map(game); }

  // Calls f for each cell of the 1-based grid with a positive room id, x outermost. Row 0 and
  // column 0 exist in the map but are not visited.
  template <typename F>
  void for_each_room(F f) const {
    for (int x = 1; x <= kMapWidth; ++x)
      for (int y = 1; y <= kMapHeight; ++y)
        if (map().at(x, y).room_id > 0) f(x, y);
  }
  const WorldMap& map() const { return game.world.map; }

  vmtest::HeadlessGame hg;
  // Bound to the game inside hg, so hg must stay declared above it: members are initialised in the
  // order they are declared.
  vaultmire::Game& game = *hg.game;
};

// A map file written to the settings folder and read back as the game
// reads game.map; `change` edits its integers first.
struct MapFile {
  // The member hg is ready before this body runs, so its settings folder can take the file. The
  // stream closes when the constructor ends, which gets all the bytes onto disk before read()
  // opens them.
  explicit MapFile(std::vector<std::int32_t> ints) {
    std::ofstream out(hg.settings.path() / "game.map", std::ios::binary);
    for (std::int32_t v : ints) {
      const auto u = static_cast<std::uint32_t>(v);
      // Written byte by byte, lowest first, to match raw() whatever the byte order of the machine.
      const char b[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                         static_cast<char>(u >> 24)};
      out.write(b, 4);
    }
  }
  // Returns the corrections made and the line that says so.
  std::pair<int, std::string> read() {
    const int stream = hg.platform.open_read("game.map");
    const MapReport report = read_world_map(*hg.game, stream);
    hg.platform.close_file(stream);
    // The line is empty when the loader has nothing to report.
    return {report.corrected, report_line(report)};
  }
  vmtest::HeadlessGame hg;
};

// The loops run in the file's own order, so each value lands at the place index_of() gives for it.
std::vector<std::int32_t> shipped_map() {
  std::vector<std::int32_t> ints;
  for (int x = 1; x <= kMapWidth; ++x)
    for (int y = 1; y <= kMapHeight; ++y)
      for (int k = 1; k <= kFileFields; ++k) ints.push_back(raw(x, y, k));
  return ints;
}

// The same sum as in raw(), but counted in integers instead of bytes: (1, 1) field 1 is 0.
std::size_t index_of(int x, int y, int field) {
  return static_cast<std::size_t>(((x - 1) * kMapHeight + (y - 1)) * kFileFields + field - 1);
}

TEST(WorldMapLoad, EveryValueOutOfItsRangeIsPutRightWithOneLine) {
  struct Case {
    const char* what;
    int x, y, field;
    std::int32_t value;
    bool (*holds)(const Cell&);
  };
  // (7, 20) is room 204, a ladder down to (12, 20); (3, 21) the purple room.
  const Case cases[] = {
      {"exit panel far right", 3, 21, 5, 165, [](const Cell& c) { return c.exit_panel[1] == 5; }},
      {"exit panel negative", 3, 21, 8, -3, [](const Cell& c) { return c.exit_panel[4] == 0; }},
      {"picture code", 3, 21, 20, 99, [](const Cell& c) { return c.panel_picture[11] == 20; }},
      {"colour scheme", 3, 21, 2, 10, [](const Cell& c) { return c.colour_scheme == 9; }},
      {"room id", 3, 21, 1, -5, [](const Cell& c) { return c.room_id == 0; }},
      {"door flag", 3, 21, 3, 2, [](const Cell& c) { return c.door_east == 1; }},
      {"shade", 3, 21, 36, -1, [](const Cell& c) { return c.dim == 0; }},
      {"ladder kind", 7, 20, 35, 7,
       [](const Cell& c) { return c.ladder_kind == 2 && c.ladder_target_x == 12 && c.ladder_target_y == 20; }},
      {"ladder far off the grid", 7, 20, 33, INT32_MIN,
       [](const Cell& c) { return c.ladder_kind == 0 && c.ladder_target_x == 0 && c.ladder_target_y == 0; }},
      {"ladder just below the grid", 7, 20, 34, kMapHeight + 1,
       [](const Cell& c) { return c.ladder_kind == 0 && c.ladder_target_y == 0; }},
      {"ladder to row 0", 7, 20, 34, 0, [](const Cell& c) { return c.ladder_kind == 0; }},
  };
  // Each case spoils one integer of an otherwise good map, so one correction is expected. Fields 5
  // to 8 are exit_panel[1..4] and 9 to 32 are panel_picture[0..23], which makes field 20 panel 11.
  // Plain values go to the nearest end of their range, such as 99 to 20 or -3 to 0. A ladder
  // target off the grid takes away the whole ladder, and still counts as one correction.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ints = shipped_map();
    ints[index_of(c.x, c.y, c.field)] = c.value;
    // Brings its own game and settings folder, so no case sees the map of the one before.
    MapFile file(ints);
    const auto [fixed, said] = file.read();
    EXPECT_EQ(fixed, 1);
    EXPECT_TRUE(c.holds(file.hg.game->world.map.at(c.x, c.y)));
    EXPECT_EQ(said.find('\n'), std::string::npos) << said;
    // The space after the 1 keeps a count such as 10 from matching.
    EXPECT_NE(said.find("game.map: values out of range put right: 1 "), std::string::npos) << said;
  }
}

TEST(WorldMapLoad, TheShippedMapNeedsNothingPutRightAndAShortOneSaysSo) {
  MapFile shipped(shipped_map());
  EXPECT_EQ(shipped.read(), std::make_pair(0, std::string()));

  auto half = shipped_map();
  // As x is outermost, the cut loses the columns with high x, among them the one holding (25, 21).
  half.resize(half.size() / 2);
  MapFile short_file(half);
  const auto [fixed, said] = short_file.read();
  // Values that are absent are not counted as corrections; the report tells of them in words only.
  EXPECT_EQ(fixed, 0);
  EXPECT_NE(said.find("cut short"), std::string::npos) << said;
  EXPECT_EQ(short_file.hg.game->world.map.at(25, 21).room_id, 0);
}

TEST(WorldMapLoad, FileFieldsLandInTheirNamedFieldsAndRunTimeFieldsAreLeftAlone) {
  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
  // raw() uses the embedded file without checking for it, so its presence is settled first.
  ASSERT_TRUE(vaultmire::shell::embedded_file("game.map"));
  // Run-time fields hold a mark the loader must not touch.
  for (int x = 0; x <= kMapWidth; ++x) {
    for (int y = 0; y <= kMapHeight; ++y) {
      Cell& c = game.world.map.at(x, y);
      // Any value the loader would not write by itself will do; a loader that cleared whole cells
      // would turn the 7 into 0.
      c.lights_out = c.kill_lock = c.flickering = c.flicker_count = c.flicker_length = c.flicker_phase = 7;
    }
  }
  load_world_map(game);
  for (int x = 1; x <= kMapWidth; ++x) {
    for (int y = 1; y <= kMapHeight; ++y) {
      SCOPED_TRACE(testing::Message() << "cell (" << x << ", " << y << ")");
      const Cell& c = game.world.map.at(x, y);
      EXPECT_EQ(c.room_id, raw(x, y, 1));
      EXPECT_EQ(c.colour_scheme, raw(x, y, 2));
      EXPECT_EQ(c.door_east, raw(x, y, 3));
      EXPECT_EQ(c.door_south, raw(x, y, 4));
      // exit_panel is indexed by wall from 1, so wall 1 comes from field 5 and wall 4 from field
      // 8.
      for (int w = 1; w <= 4; ++w) EXPECT_EQ(c.exit_panel[w], raw(x, y, 4 + w));
      // Ring panels count from 0, so panel 0 comes from field 9 and panel 23 from field 32.
      for (int p = 0; p < kRingPanels; ++p) EXPECT_EQ(c.panel_picture[p], raw(x, y, 9 + p));
      EXPECT_EQ(c.ladder_target_x, raw(x, y, 33));
      EXPECT_EQ(c.ladder_target_y, raw(x, y, 34));
      EXPECT_EQ(c.ladder_kind, raw(x, y, 35));
      EXPECT_EQ(c.dim, raw(x, y, 36));
      for (int v : {c.lights_out, c.kill_lock, c.flickering, c.flicker_count, c.flicker_length, c.flicker_phase})
        EXPECT_EQ(v, 7);
    }
  }
  // Spot values of the purple room and of room 204 as the file holds them.
  EXPECT_EQ(game.world.map.at(3, 21).panel_picture[23], 12);
  EXPECT_EQ(game.world.map.at(7, 20).ladder_target_x, 12);
  EXPECT_EQ(game.world.map.at(7, 20).ladder_kind, 1);
}

TEST_F(WorldMapTest, EveryLadderRoomAndOnlyThoseHaveALadderPositionSharedWithTheOtherEnd) {
  int ladders = 0;
  for_each_room([&](int x, int y) {
    const Cell& c = map().at(x, y);
    SCOPED_TRACE(testing::Message() << "room " << c.room_id);
    if (c.ladder_kind == 0) {
      EXPECT_EQ(c.ladder_position, 0);
      return;
    }
    ++ladders;
    EXPECT_GT(c.ladder_position, 0);
    // Both ends share one ring position, which is looked up here through the target cell.
    EXPECT_EQ(map().at(c.ladder_target_x, c.ladder_target_y).ladder_position, c.ladder_position);
  });
  EXPECT_EQ(ladders, 16);
  EXPECT_EQ(map().at(7, 20).ladder_position, 3400);  // room 204
}

TEST_F(WorldMapTest, ThePurpleRoomsOnlyExitIsNorthThroughRoom102sSouthDoor) {
  const Cell& purple = map().at(3, 21);
  ASSERT_EQ(purple.room_id, 101);
  // A cell stores doors only for its east and south sides. Its west and north exits come from the
  // neighbour's flags, so this room can have an exit with both of its own at 0.
  EXPECT_EQ(purple.door_east + purple.door_south, 0);
  EXPECT_TRUE(has_exit(map(), 3, 21, kNorth));
  // The north wall starts at 990, six panels of 165 in, and the exit is on its panel 2: 990 + 330
  // = 1320.
  EXPECT_EQ(exit_ring_position(map(), 3, 21, kNorth), 990 + 165 * 2);
  for (int wall : {kWest, kEast, kSouth}) {
    EXPECT_FALSE(has_exit(map(), 3, 21, wall)) << "wall " << wall;
    EXPECT_EQ(exit_ring_position(map(), 3, 21, wall), std::nullopt) << "wall " << wall;
  }
  EXPECT_TRUE(has_exit(map(), 3, 20, kSouth));  // room 102's side of the door
}

TEST_F(WorldMapTest, BothSidesOfEveryDoorAgreeAndLeadToARoom) {
  int doors = 0;
  for_each_room([&](int x, int y) {
    SCOPED_TRACE(testing::Message() << "room " << map().at(x, y).room_id);
    EXPECT_EQ(has_exit(map(), x, y, kEast), has_exit(map(), x + 1, y, kWest));
    EXPECT_EQ(has_exit(map(), x, y, kSouth), has_exit(map(), x, y + 1, kNorth));
    for (int wall = kWest; wall <= kSouth; ++wall) {
      if (!has_exit(map(), x, y, wall)) continue;
      ++doors;
      // The comparisons count as 0 or 1, so kEast gives x + 1, kWest x - 1 and the other walls x.
      const int nx = x + (wall == kEast) - (wall == kWest);
      const int ny = y + (wall == kSouth) - (wall == kNorth);
      EXPECT_GT(map().at(nx, ny).room_id, 0) << "wall " << wall;
      const std::optional<int> start = exit_ring_position(map(), x, y, wall);
      ASSERT_TRUE(start.has_value()) << "wall " << wall;
      // Checks the exit panel's left edge and its centre, so that neither falls on the
      // neighbouring wall.
      EXPECT_EQ(wall_of(*start), wall);
      EXPECT_EQ(wall_of(*start + kPanelCentre), wall);
    }
  });
  EXPECT_GT(doors, 0);
  // Every door is met once from each of its two rooms, so the total is even.
  EXPECT_EQ(doors % 2, 0);
}

TEST(WorldGrid, CellsOutsideTheGridAreNoRoomsAndKeepNothing) {
  vmtest::HeadlessGame hg;
  WorldMap& map = hg.game->world.map;
  map.at(0, 5).door_east = 1;  // inside the grid, column 0
  EXPECT_TRUE(has_exit(map, 1, 5, kWest));
  // This write and the next must be dropped: has_exit() for column 0 would otherwise find a door
  // to the west, and (29, 22) would read back as 99.
  map.at(-1, 5).door_east = 1;
  map.at(29, 22).room_id = 99;
  EXPECT_FALSE(has_exit(map, 0, 5, kWest));
  EXPECT_FALSE(has_exit(map, 4, 0, kNorth));
  EXPECT_EQ(map.at(29, 22).room_id, 0);
  // as_const picks the const overload of at(), which has to cope with far-off coordinates too.
  EXPECT_EQ(std::as_const(map).at(100000, -7).room_id, 0);
  // Walls run from 1 to 4, so 0 and 5 lie just outside on either side.
  EXPECT_FALSE(has_exit(map, 3, 21, 0));
  EXPECT_FALSE(has_exit(map, 3, 21, 5));
}

TEST(Exits, AnExitOnTheRingsFirstPanelStartsAtZeroAndAWallWithoutOneHasNone) {
  vmtest::HeadlessGame hg;
  WorldMap& map = hg.game->world.map;
  // One door joins the two cells, but each side keeps its own exit panel: 5 on the east wall here,
  // 0 on the west wall of (5, 5).
  map.at(4, 5).door_east = 1;
  map.at(4, 5).exit_panel[kEast] = 5;
  map.at(5, 5).exit_panel[kWest] = 0;
  EXPECT_EQ(exit_ring_position(map, 4, 5, kEast), 1980 + 5 * 165);
  // 0 is a real position, which is why a wall without an exit gives nullopt and not 0.
  EXPECT_EQ(exit_ring_position(map, 5, 5, kWest), 0);
  for (int wall : {0, kNorth, kEast, kSouth, 5}) EXPECT_EQ(exit_ring_position(map, 5, 5, wall), std::nullopt) << wall;
}

TEST(RingGeometry, PanelsAndWallsOfRingPositionsInAndOutsideTheRing) {
  // -496 and 4457 are the furthest the crosshair's centre reaches.
  struct Case {
    int r, number, panel, wall;
  };
  // Panel numbers round down, not towards zero: -1 is in panel -1, which wraps to 23, and -166 is
  // in -2, which wraps to 22. The ring is 24 * 165 = 3960 long, so 3960 is number 24 and panel 0
  // again, and 4457 is number 27, panel 3 on wall 1.
  for (const Case& c : std::vector<Case>{{0, 0, 0, 1},       {164, 0, 0, 1},     {165, 1, 1, 1},    {989, 5, 5, 1},
                                         {990, 6, 6, 2},     {1979, 11, 11, 2},  {1980, 12, 12, 3}, {2969, 17, 17, 3},
                                         {2970, 18, 18, 4},  {3959, 23, 23, 4},  {3960, 24, 0, 1},  {4042, 24, 0, 1},
                                         {4457, 27, 3, 1},   {-1, -1, 23, 4},    {-83, -1, 23, 4},  {-165, -1, 23, 4},
                                         {-166, -2, 22, 4},  {-496, -4, 20, 4},  {-3960, -24, 0, 1}, {8000, 48, 0, 1}}) {
    EXPECT_EQ(panel_number(c.r), c.number) << "r " << c.r;
    EXPECT_EQ(panel_of(c.r), c.panel) << "r " << c.r;
    EXPECT_EQ(wrap_panel(c.number), c.panel) << "r " << c.r;
    EXPECT_EQ(wall_of(c.r), c.wall) << "r " << c.r;
  }
  EXPECT_EQ(wrap_panel(-10), 14);
  EXPECT_EQ(wrap_panel(33), 9);
  // 23 * 165 = 3795, plus 82 to the middle of the panel.
  EXPECT_EQ(panel_centre(23), 3877);
  // The same spot one ring length back, in place and one ahead: 577 - 3960, 577 and 577 + 3960.
  EXPECT_EQ(ring_copies(577), (std::array<int, 3>{-3383, 577, 4537}));
}

TEST(PanelImage, CodesElevenAndUpReuseTheTilesAndForeignCodesHaveNoPicture) {
  vmtest::HeadlessGame hg;
  // Each tile's handle tells its index, so a result of 102 shows that tile 2 was picked. Codes 12
  // to 20 use tiles 2 to 10, while 11 still has its own.
  for (int i = 1; i <= 11; ++i) hg.game->assets.tile_img[i] = 100 + i;
  struct Case {
    int code, image;
  };
  for (const Case& c : std::vector<Case>{{1, 101}, {10, 110}, {11, 111}, {12, 102}, {20, 110},
                                         {0, 0},   {21, 0},   {-3, 0},   {1000000, 0}})
    EXPECT_EQ(panel_image(*hg.game, c.code), c.image) << "code " << c.code;
}

TEST(FloorOf, IsTheHundredsDigit) {
  EXPECT_EQ(floor_of(555), 5);
  EXPECT_EQ(floor_of(101), 1);
  EXPECT_EQ(floor_of(520), 5);
  EXPECT_EQ(floor_of(0), 0);
}

// The lights event with a lights number that the next draw hits for sure.
class LightsEvent : public WorldMapTest {
 protected:
  LightsEvent() {
    hg.platform.open_window(1024, 768, 32, 60);
    game.assets.shock_wav = hg.platform.load_sound("incbin::shock.wav", false);
  }
  // Makes the next rand(1, 15000) equal the lights number.
  void arm() {
    // Seeds, looks at the first draw, then seeds again so that the same draw comes next. Any other
    // draw between arm() and lights_event() would spoil the match.
    hg.platform.seed_random(99);
    game.world.lights_number = hg.platform.rand(1, 15000);
    hg.platform.seed_random(99);
  }
  // Counts from the start of the test, not since the last arm(), so callers compare with a running
  // total.
  int shocks() const {
    int n = 0;
    for (const auto& s : hg.backend.sounds)
      if (s.op == vaultmire::platform::SoundEvent::Op::Play && s.sound == game.assets.shock_wav) ++n;
    return n;
  }
};

TEST_F(LightsEvent, NeverOnFloorOneOrInTheAmmoRoomAndDrawsNothingThere) {
  std::vector<RoomXY> quiet;
  for_each_room([&](int x, int y) {
    const int id = map().at(x, y).room_id;
    if (floor_of(id) == 1 || id == kAmmoRoom) quiet.push_back({x, y});
  });
  ASSERT_EQ(quiet.size(), 7U);  // 101..106 and 555
  for (const RoomXY& r : quiet) {
    arm();
    lights_event(game, r.x, r.y);
    EXPECT_EQ(map().at(r.x, r.y).lights_out, 0) << "room " << map().at(r.x, r.y).room_id;
    // The armed number is still the next one: nothing was drawn.
    EXPECT_EQ(hg.platform.rand(1, 15000), game.world.lights_number);
  }
  EXPECT_EQ(shocks(), 0);
}

TEST_F(LightsEvent, PutsALitRoomOutStopsAFlickerAndLeavesASteadyDarkRoom) {
  struct Case {
    int lights_out, flickering;  // before
    int after_out, after_flicker, shocks;
  };
  int expected_shocks = 0;
  // In turn: a lit room goes dark with a shock; a dark flickering room stops flickering, stays
  // dark and also gives a shock; a room already steadily dark stays as it is, in silence.
  for (const Case& c : std::vector<Case>{{0, 0, 1, 0, 1}, {1, 1, 1, 0, 1}, {1, 0, 1, 0, 0}}) {
    Cell& room = game.world.map.at(12, 20);  // room 302
    room.lights_out = c.lights_out;
    room.flickering = c.flickering;
    arm();
    lights_event(game, 12, 20);
    expected_shocks += c.shocks;
    EXPECT_EQ(room.lights_out, c.after_out);
    EXPECT_EQ(room.flickering, c.after_flicker);
    EXPECT_EQ(shocks(), expected_shocks) << "lights_out " << c.lights_out << " flickering " << c.flickering;
  }
  // Without the lights number nothing happens.
  Cell& lit = game.world.map.at(11, 20);
  arm();
  // The draw still gives the armed value, which now misses by one.
  game.world.lights_number += 1;
  lights_event(game, 11, 20);
  EXPECT_EQ(lit.lights_out, 0);
}

TEST_F(LightsEvent, ADeadMembersEmptyCellCanStillGoDarkOnce) {
  arm();
  // floor_of(0) is 0, so the exception for floor one doesn't cover a cell without a room.
  lights_event(game, 1, 1);
  EXPECT_EQ(map().at(1, 1).lights_out, 1);
  EXPECT_EQ(shocks(), 1);
  arm();
  lights_event(game, 1, 1);
  // The cell is now steadily dark, so the second hit adds no shock.
  EXPECT_EQ(shocks(), 1);
}

}  // namespace
