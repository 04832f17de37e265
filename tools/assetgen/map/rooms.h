// The outpost's room table and the layout file built from it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace assetgen::map {

inline constexpr int kWidth = 28;   // map columns x 1..28
inline constexpr int kHeight = 21;  // map rows y 1..21
inline constexpr int kFields = 36;  // integers per cell in the file
inline constexpr int kPanels = 24;  // wall panels around a room

enum LadderKind : int { kNone = 0, kDown = 1, kUp = 2 };

struct Room {
  int id;       // hundreds digit = floor
  int x, y;     // map cell
  int scheme;   // row of the colour table
  int east;     // 1 = door to the room at x+1
  int south;    // 1 = door to the room at y+1
  std::array<int, 4> exit_panel;  // panel 0..5 of the exit on walls 1..4 (W, N, E, S)
  int ladder_to;     // room id at the other end of the ladder, 0 = none
  LadderKind ladder;
  int ladder_pos;    // ring position of the ladder; the game knows it, the file does not
  int dim;           // 1 = dark shade of the scheme
};

std::span<const Room> rooms();

// Rooms whose 24 panel pictures are fixed rather than drawn from the shuffle.
struct FixedPictures {
  int id;
  std::array<int, kPanels> pictures;
};
std::span<const FixedPictures> fixed_pictures();

// The file image: cell (x, y) field k (all 1-based) at ((x-1)*21 + (y-1))*36 + (k-1).
class MapFile {
 public:
  MapFile() : values_(static_cast<std::size_t>(kWidth * kHeight * kFields), 0) {}
  std::int32_t& at(int x, int y, int field) { return values_[index(x, y, field)]; }
  std::int32_t at(int x, int y, int field) const { return values_[index(x, y, field)]; }
  const std::vector<std::int32_t>& values() const { return values_; }

 private:
  static std::size_t index(int x, int y, int field) {
    return static_cast<std::size_t>(((x - 1) * kHeight + (y - 1)) * kFields + (field - 1));
  }
  std::vector<std::int32_t> values_;
};

// File fields.
inline constexpr int kRoomId = 1, kScheme = 2, kDoorEast = 3, kDoorSouth = 4;
inline constexpr int kExitPanel = 5;    // 5..8
inline constexpr int kPicture = 9;      // 9..32
inline constexpr int kLadderX = 33, kLadderY = 34, kLadderKind = 35, kDim = 36;

MapFile build_map();
// Every rule the game relies on; prints each broken one and returns false.
bool check_map(const MapFile& map);

}  // namespace assetgen::map
