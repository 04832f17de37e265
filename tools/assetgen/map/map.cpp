// write_map: game.map, the outpost's layout, from the room table.
#include <cstdio>
#include <fstream>

#include "assetgen.h"
#include "map/rooms.h"

namespace assetgen {

bool write_map(const std::filesystem::path& out) {
  const map::MapFile m = map::build_map();
  // Checked before the file is opened with trunc, so a broken map leaves an earlier game.map as it
  // was.
  if (!map::check_map(m)) {
    std::fprintf(stderr, "assetgen: game.map breaks the layout rules, not written\n");
    return false;
  }
  std::vector<char> bytes;
  bytes.reserve(m.values().size() * 4);
  for (std::int32_t v : m.values()) {
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first on every host: 555 is 0x22B and becomes 2B 02 00 00.
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((u >> (8 * b)) & 0xFFu));
  }
  const std::filesystem::path file = out / "game.map";
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  // Tested after close, which flushes, so one test covers opening, writing and flushing.
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace assetgen
