// Builds the file image of game.map from the room table: the table's fields
// go in as they are, the panel pictures of all but the fixed rooms come from a
// seeded shuffle with every code used about equally often.
#include <algorithm>
#include <array>
#include <map>

#include "common/rng.h"
#include "map/rooms.h"

namespace assetgen::map {

namespace {

constexpr int kCodes = 20;  // panel picture codes 1..20

const Room* find_room(int id) {
  for (const Room& r : rooms()) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

// How often each code 1..20 appears over all rooms: near the even share,
// nudged apart a little so the counts themselves look unplanned.
std::array<int, kCodes + 1> picture_quota(Rng& rng, int total) {
  std::array<int, kCodes + 1> quota{};
  for (int c = 1; c <= kCodes; ++c) quota[c] = total / kCodes;
  for (int left = total % kCodes; left > 0;) {
    const int c = rng.range(1, kCodes);
    if (quota[c] == total / kCodes) {
      ++quota[c];
      --left;
    }
  }
  for (int i = 0; i < 60; ++i) {
    const int from = rng.range(1, kCodes);
    const int to = rng.range(1, kCodes);
    const int amount = rng.range(1, 4);
    if (from != to && quota[from] - amount >= 78 && quota[to] + amount <= 98) {
      quota[from] -= amount;
      quota[to] += amount;
    }
  }
  return quota;
}

}  // namespace

MapFile build_map() {
  MapFile map;
  std::map<int, const FixedPictures*> fixed;
  for (const FixedPictures& f : fixed_pictures()) fixed[f.id] = &f;

  for (const Room& r : rooms()) {
    map.at(r.x, r.y, kRoomId) = r.id;
    map.at(r.x, r.y, kScheme) = r.scheme;
    map.at(r.x, r.y, kDoorEast) = r.east;
    map.at(r.x, r.y, kDoorSouth) = r.south;
    for (int w = 0; w < 4; ++w) map.at(r.x, r.y, kExitPanel + w) = r.exit_panel[static_cast<std::size_t>(w)];
    if (r.ladder != kNone) {
      // A broken target is left at 0 here and reported by check_map.
      if (const Room* to = find_room(r.ladder_to)) {
        map.at(r.x, r.y, kLadderX) = to->x;
        map.at(r.x, r.y, kLadderY) = to->y;
      }
      map.at(r.x, r.y, kLadderKind) = r.ladder;
    }
    map.at(r.x, r.y, kDim) = r.dim;
  }

  // Fixed rooms first, then the shuffled pool for the rest, in table order.
  Rng rng(0x5eedf00du);
  const int total = static_cast<int>(rooms().size()) * kPanels;
  std::array<int, kCodes + 1> quota = picture_quota(rng, total);
  for (const auto& [id, f] : fixed) {
    const Room* r = find_room(id);
    if (r == nullptr) continue;  // reported by check_map
    for (int p = 0; p < kPanels; ++p) {
      const int code = f->pictures[static_cast<std::size_t>(p)];
      map.at(r->x, r->y, kPicture + p) = code;
      if (code >= 1 && code <= kCodes) --quota[code];
    }
  }
  std::vector<int> pool;
  for (int c = 1; c <= kCodes; ++c) pool.insert(pool.end(), static_cast<std::size_t>(std::max(quota[c], 0)), c);
  for (std::size_t i = pool.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(rng.range(0, static_cast<int>(i) - 1));
    std::swap(pool[i - 1], pool[j]);
  }
  std::size_t next = 0;
  for (const Room& r : rooms()) {
    if (fixed.count(r.id) != 0) continue;
    for (int p = 0; p < kPanels && next < pool.size(); ++p) map.at(r.x, r.y, kPicture + p) = pool[next++];
  }
  return map;
}

}  // namespace assetgen::map
