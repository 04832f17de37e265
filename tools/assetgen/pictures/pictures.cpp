// Every picture of the game, drawn group by group, then checked again as read
// back from disk.
#include <cstdio>

#include "assetgen.h"
#include "pictures/groups.h"

namespace assetgen {

bool write_pictures(const std::filesystem::path& out) {
  PictureWriter writer(out);
  bool ok = true;
  ok = draw_font_atlas(writer) && ok;
  ok = draw_labels(writer) && ok;
  ok = draw_launcher(writer) && ok;
  ok = draw_hud(writer) && ok;
  ok = draw_effects(writer) && ok;
  ok = draw_walls(writer) && ok;
  ok = draw_portraits(writer) && ok;
  ok = draw_creatures(writer) && ok;
  ok = ok && writer.ok();
  if (!ok) {
    std::fprintf(stderr, "assetgen: pictures failed\n");
    return false;
  }
  if (!self_check_pictures(out)) {
    std::fprintf(stderr, "assetgen: picture self-check failed\n");
    return false;
  }
  return true;
}

}  // namespace assetgen
