/*
 * Keeps a table of pictures with the size and kind of transparency each must have, and holds
 * pictures to it both before and after they are written. PictureWriter::save looks a name up,
 * checks the pixels and only then writes the PNG; self_check_pictures later reads every listed
 * file back and puts it through the same check, then looks at its chunks. A fault travels as text,
 * and an empty string means the picture passed. The table is built on first use and does not
 * change afterwards.
 */
#include "pictures/catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

namespace {

// w and h are the size of the whole image, which is what check_picture compares; across and down
// are only stored here and play no part in the checks.
PictureEntry keyed(const std::string& name, int w, int h, Key key, int across = 1, int down = 1) {
  return PictureEntry{name, w, h, Transparency::Keyed, key, across, down};
}
// The key is a filler: check_picture returns for alpha pictures before it looks at the key.
PictureEntry alpha(const std::string& name, int w, int h) {
  return PictureEntry{name, w, h, Transparency::Alpha, Key::White, 1, 1};
}

// Names must be unique, because find_picture stops at the first match and a second entry would
// never be used by save.
std::vector<PictureEntry> build() {
  const Key W = Key::White;
  const Key M = Key::Magenta;
  std::vector<PictureEntry> c = {
      // Launcher, all keyed on magenta.
      keyed("sm_back.png", 480, 360, M),
      keyed("sm_play.png", 76, 28, M),
      keyed("sm_graphics.png", 142, 28, M),
      keyed("sm_driver.png", 132, 48, M, 1, 2),
      keyed("sm_quit.png", 74, 32, M),
      alpha("sm_splish.png", 280, 48),
      keyed("sm_ticker.png", 34, 17, M, 2, 1),
      keyed("sm_tab.png", 280, 48, M),
      keyed("sm_eyes1.png", 440, 118, M),
      keyed("sm_eyes2.png", 440, 118, M),
      keyed("sm_eyes3.png", 440, 118, M),
      // The game window.
      alpha("font.png", 128, 256),
      keyed("loading.png", 252, 48, W),
      keyed("piste.png", 4, 4, Key::Black),
      keyed("keyback.png", 221, 19, W),
      keyed("minimeny.png", 512, 384, W),
      keyed("newgame.png", 197, 30, W),
      keyed("exitgame.png", 192, 30, W),
      keyed("titleback.png", 102, 8, W),
      keyed("players.png", 188, 60, W, 1, 2),
      keyed("options.png", 159, 30, W),
      alpha("splish.png", 280, 48),
      keyed("exit.png", 81, 30, W),
      keyed("failed.png", 295, 30, W),
      keyed("complete.png", 355, 30, W),
      keyed("title.png", 537, 62, M),
      keyed("lowbar2.png", 1024, 200, W),
      keyed("lowbar.png", 1024, 446, W),
      keyed("topbar.png", 1024, 38, W),
      keyed("floor.png", 165, 64, W),
      keyed("indicator.png", 32, 32, W),
      keyed("tile_door.png", 165, 220, W),
      alpha("blast.png", 69, 74),
      keyed("dead.png", 128, 128, W),
      keyed("gauge.png", 124, 12, W),
      keyed("gaugeslot.png", 132, 16, W),
      keyed("selecta.png", 370, 170, W),
      keyed("chartab.png", 362, 89, W),
      keyed("charback.png", 362, 89, W),
      keyed("spot.png", 15, 16, W),
      keyed("faceborder.png", 128, 128, W),
      keyed("shader.png", 128, 128, W),
      keyed("endgame.png", 312, 77, W),
      keyed("facebord.png", 76, 77, W),
      keyed("splitter.png", 1024, 10, W),
      keyed("indback.png", 64, 42, W),
      keyed("tile_slime.png", 83, 110, W),
      keyed("blight.png", 17, 22, W),
      keyed("mm_room.png", 20, 20, W),
      keyed("mm_up.png", 20, 20, W),
      keyed("mm_down.png", 20, 20, W),
      keyed("mm_vert.png", 14, 2, W),
      keyed("mm_hori.png", 2, 14, W),
      keyed("mm_back.png", 78, 78, W),
      keyed("mm_you.png", 20, 20, W),
      alpha("x-flash.png", 124, 124),
      keyed("ladderup.png", 512, 100, W),
      keyed("ladderdown.png", 512, 100, W),
  };
  for (int i = 1; i <= 4; ++i) c.push_back(keyed("face_" + std::to_string(i) + ".png", 128, 128, W));
  for (int i = 1; i <= 3; ++i) c.push_back(keyed("enemy" + std::to_string(i) + ".png", 129, 205, W));
  c.push_back(keyed("enemya1.png", 142, 277, W));
  // The frames differ in height, so each has its own entry: enemyd3.png is 142 x 197, from
  // enemyd_h[2].
  const int enemyd_h[4] = {258, 277, 197, 277};
  for (int i = 1; i <= 4; ++i) c.push_back(keyed("enemyd" + std::to_string(i) + ".png", 142, enemyd_h[i - 1], W));
  for (int i = 1; i <= 3; ++i) c.push_back(keyed("boss" + std::to_string(i) + ".png", 267, 273, M));
  c.push_back(keyed("bossa1.png", 250, 300, M));
  const int bossd_h[4] = {286, 263, 206, 142};
  for (int i = 1; i <= 4; ++i) c.push_back(keyed("bossd" + std::to_string(i) + ".png", 250, bossd_h[i - 1], M));
  c.push_back(keyed("bull1.png", 267, 273, M));
  c.push_back(keyed("bulla1.png", 250, 300, M));
  const int bulld_h[4] = {271, 300, 300, 300};
  for (int i = 1; i <= 4; ++i) c.push_back(keyed("bulld" + std::to_string(i) + ".png", 250, bulld_h[i - 1], M));
  c.push_back(keyed("crosshair.png", 31, 31, W));
  c.push_back(keyed("crosshair2.png", 31, 31, W));
  for (int i = 1; i <= 11; ++i) c.push_back(keyed("tile_" + std::to_string(i) + ".png", 165, 220, W));
  c.push_back(keyed("tile_ammo.png", 165, 220, W));
  for (int i = 1; i <= 5; ++i) c.push_back(keyed("scary" + std::to_string(i) + ".png", 165, 220, M));
  for (int i = 1; i <= 4; ++i) c.push_back(keyed("bigscary_" + std::to_string(i) + ".png", 512, 384, M));
  // Kept out of the loop above because it is 537 wide, not 512.
  c.push_back(keyed("bigscary_5.png", 537, 384, M));
  c.push_back(keyed("eyes.png", 225, 50, W));
  c.push_back(keyed("kerrostuma.png", 256, 71, W));
  return c;
}

}  // namespace

// The static is filled on the first call and lives until the program ends, so the pointers
// find_picture hands out stay valid.
const std::vector<PictureEntry>& picture_catalogue() {
  static const std::vector<PictureEntry> catalogue = build();
  return catalogue;
}

const PictureEntry* find_picture(const std::string& name) {
  for (const PictureEntry& s : picture_catalogue()) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Returns the first fault found. The order matters: the size and channel tests come first because
// the loops below read px by them, and an alpha picture needs its fourth channel.
std::string check_picture(const PictureEntry& entry, const Pixels& px) {
  char buf[256];
  if (px.w != entry.w || px.h != entry.h) {
    std::snprintf(buf, sizeof buf, "size %dx%d, expected %dx%d", px.w, px.h, entry.w, entry.h);
    return buf;
  }
  const int want_channels = entry.mode == Transparency::Alpha ? 4 : 3;
  if (px.channels != want_channels) {
    std::snprintf(buf, sizeof buf, "%d channels, expected %d", px.channels, want_channels);
    return buf;
  }
  if (entry.mode == Transparency::Alpha) {
    bool soft = false;
    // One pixel with alpha from 1 to 254 is enough; the test on soft is needed because break
    // leaves only the inner loop.
    for (int y = 0; y < px.h && !soft; ++y) {
      for (int x = 0; x < px.w; ++x) {
        const int a = px.at(x, y)[3];
        if (a > 0 && a < 255) {
          soft = true;
          break;
        }
      }
    }
    return soft ? "" : "alpha channel has no soft values";
  }
  const Rgb k = key_colour(entry.key);
  const int kc[3] = {static_cast<int>(k.r * 255), static_cast<int>(k.g * 255), static_cast<int>(k.b * 255)};
  int opaque = 0;
  for (int y = 0; y < px.h; ++y) {
    for (int x = 0; x < px.w; ++x) {
      const std::uint8_t* p = px.at(x, y);
      int diff = 0;
      // The largest difference in a single channel decides. Against a key of (255, 255, 255), a
      // pixel (255, 250, 255) is 5 off and rejected, while (255, 246, 255) is 9 off and counts as
      // opaque.
      for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(static_cast<int>(p[c]) - kc[c]));
      if (diff == 0) continue;
      if (diff <= 8) {
        std::snprintf(buf, sizeof buf, "pixel (%d, %d) = (%d, %d, %d) lies within 8 steps of the key", x, y,
                      p[0], p[1], p[2]);
        return buf;
      }
      ++opaque;
    }
  }
  if (opaque == 0) return "no opaque pixel";
  // No light halo: the rim of a silhouette (opaque pixels touching the key)
  // must not be much brighter than the inside.
  auto is_key = [&](int x, int y) {
    // Outside the picture is not key, so a silhouette cut off by the picture's border gets no rim
    // there.
    if (x < 0 || y < 0 || x >= px.w || y >= px.h) return false;
    const std::uint8_t* p = px.at(x, y);
    return p[0] == kc[0] && p[1] == kc[1] && p[2] == kc[2];
  };
  double edge_sum = 0;
  double inner_sum = 0;
  int edge_n = 0;
  int inner_n = 0;
  for (int y = 0; y < px.h; ++y) {
    for (int x = 0; x < px.w; ++x) {
      if (is_key(x, y)) continue;
      const std::uint8_t* p = px.at(x, y);
      const double lum = p[0] * 0.3 + p[1] * 0.59 + p[2] * 0.11;
      if (is_key(x - 1, y) || is_key(x + 1, y) || is_key(x, y - 1) || is_key(x, y + 1)) {
        edge_sum += lum;
        ++edge_n;
      } else if (!is_key(x - 2, y) && !is_key(x + 2, y) && !is_key(x, y - 2) && !is_key(x, y + 2)) {
        // Inside means no key pixel one or two steps away along the row or column. Pixels just
        // behind the rim go into neither sum, which keeps the two averages apart.
        inner_sum += lum;
        ++inner_n;
      }
    }
  }
  // Too few samples say little about a rim, and the limit also rules out a division by zero when a
  // picture has no key pixels at all.
  if (edge_n >= 8 && inner_n >= 8) {
    const double edge = edge_sum / edge_n;
    const double inner = inner_sum / inner_n;
    // Both conditions must hold. A rim of 150 around an inside of 120 fails, as 150 is above 144;
    // around 130 it passes, and so does a rim of 110 around 20, being too dark to show as a halo.
    if (edge > 120 && edge > inner + 24) {
      std::snprintf(buf, sizeof buf, "bright halo: silhouette edge %.0f against inside %.0f", edge, inner);
      return buf;
    }
  }
  return "";
}

// Each failure also clears ok_, so it is remembered even if the caller ignores the result and goes
// on to the next picture.
bool PictureWriter::save(const std::string& name, const Pixels& px) {
  const PictureEntry* entry = find_picture(name);
  if (entry == nullptr) {
    std::fprintf(stderr, "assetgen: %s is not a catalogue picture\n", name.c_str());
    ok_ = false;
    return false;
  }
  const std::string fault = check_picture(*entry, px);
  if (!fault.empty()) {
    std::fprintf(stderr, "assetgen: %s: %s\n", name.c_str(), fault.c_str());
    ok_ = false;
    return false;
  }
  std::string error;
  if (!write_png(out_ / name, px, error)) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", (out_ / name).c_str(), error.c_str());
    ok_ = false;
    return false;
  }
  return true;
}

bool self_check_pictures(const std::filesystem::path& dir) {
  bool ok = true;
  for (const PictureEntry& entry : picture_catalogue()) {
    const std::filesystem::path file = dir / entry.name;
    Pixels px;
    std::string error;
    if (!read_png(file, px, error)) {
      std::fprintf(stderr, "assetgen: self-check: %s: %s\n", entry.name.c_str(), error.c_str());
      ok = false;
      // Skips only this picture, as px has nothing to check; the rest are still reported.
      continue;
    }
    std::string fault = check_picture(entry, px);
    for (const std::string& chunk : png_chunk_names(file)) {
      // gAMA, sRGB and iCCP can make a reader alter colours, which would shift pixels off the
      // exact key; tRNS adds transparency of its own, and tIME holds a time that changes between
      // runs. Such a chunk replaces a fault found in the pixels, so one line is printed per
      // picture.
      if (chunk == "gAMA" || chunk == "tIME" || chunk == "tRNS" || chunk == "sRGB" || chunk == "iCCP") {
        fault = "carries a " + chunk + " chunk";
      }
    }
    if (!fault.empty()) {
      std::fprintf(stderr, "assetgen: self-check: %s: %s\n", entry.name.c_str(), fault.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace assetgen
