/*
 * Turns a folder of PNGs into one labelled picture for looking over by eye. The files are put in
 * order, decoded and cut into frames, and each frame becomes a tile holding its own cairo surface.
 * A layout pass then fixes every position before anything is drawn, because the sheet's height
 * depends on it. Positions and tiles are parallel lists sharing an index, and the drawing loop
 * frees each surface once it is painted.
 */
#include "pictures/contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include "common/draw.h"
#include "common/font.h"
#include "common/image.h"
#include "common/png_io.h"
#include "pictures/catalogue.h"

namespace assetgen {

namespace {

struct Tile {
  std::string label;
  cairo_surface_t* surface = nullptr;  // one frame, transparency applied
  // Size on the sheet after enlargement, not the size of the surface.
  int w = 0;
  int h = 0;
};

// One frame of a decoded picture as a cairo surface, keyed pixels transparent.
cairo_surface_t* frame_surface(const Pixels& px, const PictureEntry* entry, int fx, int fy, int fw, int fh) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fw, fh);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  // Only three-channel pictures with an entry are keyed; four-channel ones keep their own alpha.
  const bool keyed = px.channels == 3 && entry != nullptr;
  const Rgb k = key_colour(entry != nullptr ? entry->key : Key::White);
  const int kr = static_cast<int>(k.r * 255);
  const int kg = static_cast<int>(k.g * 255);
  const int kb = static_cast<int>(k.b * 255);
  for (int y = 0; y < fh; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < fw; ++x) {
      const std::uint8_t* p = px.at(fx + x, fy + y);
      std::uint32_t a = px.channels == 4 ? p[3] : 255U;
      if (keyed && p[0] == kr && p[1] == kg && p[2] == kb) a = 0;
      // ARGB32 holds premultiplied colour, so each channel is scaled by alpha: 200 at alpha 128 is
      // stored as 100.
      const std::uint32_t r = p[0] * a / 255U;
      const std::uint32_t g = p[1] * a / 255U;
      const std::uint32_t b = p[2] * a / 255U;
      row[x] = (a << 24U) | (r << 16U) | (g << 8U) | b;
    }
  }
  // Cairo must be told that the pixels were written behind its back before it draws from this
  // surface.
  cairo_surface_mark_dirty(s);
  return s;
}

}  // namespace

bool write_contact_sheet(const std::filesystem::path& assets_dir, const std::filesystem::path& out_png) {
  return write_contact_sheet(assets_dir, out_png, ContactSheetOptions{});
}

bool write_contact_sheet(const std::filesystem::path& assets_dir, const std::filesystem::path& out_png,
                         const ContactSheetOptions& opt) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(assets_dir, ec)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  }
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot read %s: %s\n", assets_dir.c_str(), ec.message().c_str());
    return false;
  }
  // Catalogue order first (it groups related pictures), then anything else by name.
  std::vector<std::filesystem::path> ordered;
  for (const PictureEntry& s : picture_catalogue()) {
    for (const auto& f : files) {
      if (f.filename() == s.name) ordered.push_back(f);
    }
  }
  // Directory iteration has no set order, so sorting makes the uncatalogued tail repeatable.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    if (find_picture(f.filename().string()) == nullptr) ordered.push_back(f);
  }

  std::vector<Tile> tiles;
  for (const auto& f : ordered) {
    const std::string name = f.filename().string();
    if (!opt.only.empty() && std::find(opt.only.begin(), opt.only.end(), name) == opt.only.end()) continue;
    Pixels px;
    std::string error;
    // An unreadable picture is reported and left out; it does not make the whole call fail.
    if (!read_png(f, px, error)) {
      std::fprintf(stderr, "assetgen: contact sheet: %s: %s\n", name.c_str(), error.c_str());
      continue;
    }
    const PictureEntry* entry = find_picture(name);
    const int across = entry != nullptr ? entry->frames_across : 1;
    const int down = entry != nullptr ? entry->frames_down : 1;
    // Integer division drops leftover columns: 100 pixels in 3 frames gives 33 each, and the last
    // column is not shown.
    const int fw = px.w / across;
    const int fh = px.h / down;
    for (int j = 0; j < down; ++j) {
      for (int i = 0; i < across; ++i) {
        Tile t;
        t.label = name;
        if (across * down > 1) t.label += " [" + std::to_string(j * across + i) + "]";
        t.surface = frame_surface(px, entry, i * fw, j * fh, fw, fh);
        // Tiny pictures are blown up so they can be seen at all.
        const int z = opt.zoom * (std::max(fw, fh) <= 24 ? 4 : (std::max(fw, fh) <= 40 ? 2 : 1));
        // At zoom 1 a 20 x 12 frame is enlarged 4 times to 80 x 48, and one whose longer side is
        // 25 to 40 is doubled.
        t.w = fw * z;
        t.h = fh * z;
        tiles.push_back(t);
      }
    }
  }

  // Shelf layout.
  const int pad = 10;
  const int label_h = 16;
  struct Pos {
    int x, y;
  };
  std::vector<Pos> pos;
  int x = pad;
  int y = pad;
  int shelf = 0;
  for (const Tile& t : tiles) {
    const int cell_w = std::max(t.w, 110);
    // The second test lets a tile wider than the sheet stay first on its shelf instead of leaving
    // an empty shelf above it. At width 1600, 13 cells of 110 fit; the next would start at 1570
    // and wraps.
    if (x + cell_w + pad > opt.width && x > pad) {
      x = pad;
      y += shelf + label_h + pad;
      shelf = 0;
    }
    pos.push_back({x, y});
    x += cell_w + pad;
    shelf = std::max(shelf, t.h);
  }
  // The loop adds a shelf's height only on wrapping, so the last one is added here. With no tiles
  // this gives 36, a blank sheet.
  const int height = y + shelf + label_h + pad;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, opt.width, height);
  cairo_t* cr = cairo_create(sheet);
  paint_rgb(cr, 0.08, 0.08, 0.085);
  Font font("DejaVuSansMono.ttf");
  if (font.ok()) cairo_set_font_face(cr, font.face());
  cairo_set_font_size(cr, 11);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile& t = tiles[i];
    const int sw = cairo_image_surface_get_width(t.surface);
    cairo_save(cr);
    cairo_translate(cr, pos[i].x, pos[i].y);
    // Both axes can use the width ratio because width and height were enlarged by the same factor.
    cairo_scale(cr, static_cast<double>(t.w) / sw, static_cast<double>(t.w) / sw);
    cairo_set_source_surface(cr, t.surface, 0, 0);
    // The filter belongs to the current source, so it is set after the surface; nearest keeps
    // enlarged pixels sharp.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.72);
    cairo_move_to(cr, pos[i].x, pos[i].y + t.h + 12);
    cairo_show_text(cr, t.label.c_str());
    cairo_surface_destroy(t.surface);
  }
  cairo_destroy(cr);
  Image img = image_from_surface(sheet);
  cairo_surface_destroy(sheet);
  std::string error;
  if (!write_png(out_png, finish_alpha(img), error)) {
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", out_png.c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace assetgen
