#include "platform/pixman_compositor.h"

#include "platform/small_over.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

namespace vaultmire::platform {

namespace {

// Drops the cached pictures of `cache` (each with `seen` and its `words`) that
// the frame just recorded did not use, taking their bytes off `bytes`, and
// marks the rest unseen for the next frame. True when any was dropped.
template <typename Cache>
bool erase_unseen(Cache& cache, std::size_t& bytes) {
  const bool dropped = std::erase_if(cache, [&](const auto& entry) {
                         if (entry.second.seen) return false;
                         bytes -= entry.second.words.size() * 4;
                         return true;
                       }) > 0;
  for (auto& [_, kept] : cache) kept.seen = false;
  return dropped;
}

using Words = std::vector<std::uint32_t>;

std::uint8_t byte_of(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
// The same quantisation of the global alpha as the GPU driver's alpha mod.
int alpha_level(float a) { return static_cast<int>(std::clamp(std::lround(a * 255.0F), 0L, 255L)); }
bool is_white(Rgb c) { return c.r >= 255 && c.g >= 255 && c.b >= 255; }

std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24U) | (r << 16U) | (g << 8U) | b; }
unsigned premultiplied(unsigned c, unsigned a) { return (c * a + 127U) / 255U; }

// pixman's 16-bit colour channels from 0..255 levels: a x b / 255, full precision.
std::uint16_t level16(int a, int b) { return static_cast<std::uint16_t>(std::int64_t{a} * b * 65535 / (255 * 255)); }

pixman_color_t solid_alpha(int alpha) {
  const std::uint16_t a = level16(alpha, 255);
  return {a, a, a, a};
}

// Rows of band `band` of `bands` over a frame `height` rows high.
Rect band_rows(int band, int bands, int width, int height) {
  const int top = height * band / bands, bottom = height * (band + 1) / bands;
  return {0, top, width, bottom - top};
}

// Snaps the sine and cosine of whole quarter turns to exact values.
double snapped(double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; }

// The largest rectangle of texels whose alpha is at least `min_alpha`: row
// by row, the height of the run above each column, and the widest box each
// height allows.
Rect largest_rect_of(const Words& straight, int width, int height, std::uint32_t min_alpha) {
  std::vector<int> run(static_cast<std::size_t>(width), 0);
  std::vector<int> rising;  // columns whose runs rise left to right
  Rect best;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int& r = run[static_cast<std::size_t>(x)];
      r = straight[static_cast<std::size_t>(y) * width + x] >> 24U >= min_alpha ? r + 1 : 0;
    }
    rising.clear();
    for (int x = 0; x <= width; ++x) {
      const int here = x < width ? run[static_cast<std::size_t>(x)] : 0;
      while (!rising.empty() && run[static_cast<std::size_t>(rising.back())] >= here) {
        const int h = run[static_cast<std::size_t>(rising.back())];
        rising.pop_back();
        const int left = rising.empty() ? 0 : rising.back() + 1;
        if (h * (x - left) > best.w * best.h) best = {left, y - h + 1, x - left, h};
      }
      rising.push_back(x);
    }
  }
  return best;
}

// The box of the words that are not 0 (empty when all are).
Rect lit_box(const Words& words, int width, int height) {
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (words[static_cast<std::size_t>(y) * width + x] == 0) continue;
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
    }
  }
  return right > left ? Rect{left, top, right - left, bottom - top} : Rect{};
}

}  // namespace

// A picture's pixels, as 0xAARRGGBB words, in the copies its blends need.
struct PixmanCompositor::Picture {
  struct Tinted {
    Copy copy;
    Rgb tint;
    Words words;
  };

  int width = 0, height = 0;
  bool filtered = false;
  bool opaque = false;       // every texel has alpha 255
  bool two_levels = false;   // every texel has alpha 0 or 255
  Words straight;            // colour as loaded: the SOLID source, read without alpha
  Words premult;             // premultiplied; empty when opaque (straight serves)
  Words mask;                // alpha thresholded at one half, premultiplied; made on first use
  Words shade;               // colour blended toward white by alpha; made on first use
  // Copies times a tint, made on first use: a tint scales the colour and
  // leaves the coverage alone, which no solid mask can do under OVER.
  std::vector<std::unique_ptr<Tinted>> tinted;
  // The largest box of texels a copy draws opaque (alpha 255 as loaded, or
  // at least one half for the masked copy), found on first use.
  std::optional<Rect> core_over, core_mask;

  const Words& words(Copy copy) {
    switch (copy) {
      case Copy::Over:
        return opaque ? straight : premult;
      case Copy::Mask:
        return mask_copy();
      case Copy::Solid:
        return straight;
      case Copy::Shade:
        return shade_copy();
    }
    return straight;
  }

  const Words& mask_copy() {
    if (opaque || two_levels) return words(Copy::Over);
    if (mask.empty()) {
      mask.resize(straight.size());
      for (std::size_t i = 0; i < straight.size(); ++i) mask[i] = straight[i] >= 0x80000000U ? straight[i] | 0xFF000000U : 0;
    }
    return mask;
  }

  // Multiplying by a texel blended toward white by its alpha leaves the
  // screen unchanged where the picture is transparent.
  const Words& shade_copy() {
    if (opaque) return straight;
    if (shade.empty()) {
      shade.resize(straight.size());
      for (std::size_t i = 0; i < straight.size(); ++i) {
        const std::uint32_t p = straight[i];
        const unsigned a = p >> 24U;
        auto toward_white = [a](unsigned c) { return 255U - (255U - c) * a / 255U; };
        shade[i] = argb(255, toward_white((p >> 16U) & 255U), toward_white((p >> 8U) & 255U), toward_white(p & 255U));
      }
    }
    return shade;
  }

  // Where the copy (tinted or not: a tint keeps the alpha) covers whatever
  // lies under it. Small pictures hide too little to be worth the search.
  Rect core(Copy copy) {
    constexpr int kMinPixels = 64 * 64;
    if (copy == Copy::Shade) return {};
    if (opaque || copy == Copy::Solid) return {0, 0, width, height};
    if (width * height < kMinPixels) return {};
    std::optional<Rect>& found = copy == Copy::Mask ? core_mask : core_over;
    if (!found) found = largest_rect_of(straight, width, height, copy == Copy::Mask ? 0x80U : 0xFFU);
    return *found;
  }

  // The copy with every colour channel times tint / 255, alpha kept.
  const Words& tinted_copy(Copy copy, Rgb tint, std::size_t& tinted_bytes) {
    for (const auto& t : tinted) {
      if (t->copy == copy && t->tint == tint) return t->words;
    }
    const Words& base = words(copy);
    auto t = std::make_unique<Tinted>(Tinted{copy, tint, Words(base.size())});
    const unsigned tr = byte_of(tint.r), tg = byte_of(tint.g), tb = byte_of(tint.b);
    for (std::size_t i = 0; i < base.size(); ++i) {
      const std::uint32_t p = base[i];
      t->words[i] = (p & 0xFF000000U) | (premultiplied((p >> 16U) & 255U, tr) << 16U) |
                    (premultiplied((p >> 8U) & 255U, tg) << 8U) | premultiplied(p & 255U, tb);
    }
    tinted_bytes += base.size() * 4;
    tinted.push_back(std::move(t));
    return tinted.back()->words;
  }
};

// A sub-rectangle of a picture's copy, with the transform from frame pixels
// to its own.
struct PixmanCompositor::Composite {
  const std::uint32_t* bits = nullptr;  // the sub-rectangle's first texel
  int stride_words = 0;
  int width = 0, height = 0;
  pixman_format_code_t format = PIXMAN_a8r8g8b8;
  bool opaque = false;  // no texel lets the screen through
  // Shifted: drawn at its own size, unturned and unmirrored, the view is read
  // from an offset, its first texel at frame pixel (origin_x, origin_y), with
  // no transform (pixman's fastest paths). Otherwise the transform maps frame
  // pixels to texels.
  bool shifted = false;
  int origin_x = 0, origin_y = 0;
  pixman_transform_t transform{};
  pixman_filter_t filter = PIXMAN_FILTER_NEAREST;
  pixman_repeat_t repeat = PIXMAN_REPEAT_PAD;
  bool rotated = false;
  Rect box;  // frame pixels it may touch, inside the viewport
  Rect covers;  // frame pixels it draws opaque at full alpha (shifted views only)

  // Reads the same texels the same way into the same box.
  bool same_as(const Composite& o) const {
    return bits == o.bits && stride_words == o.stride_words && width == o.width && height == o.height &&
           format == o.format && shifted == o.shifted && origin_x == o.origin_x && origin_y == o.origin_y &&
           std::memcmp(&transform, &o.transform, sizeof transform) == 0 && filter == o.filter && repeat == o.repeat &&
           box == o.box;
  }
};

// One composite as every band replays it: a picture view and/or a solid
// colour, an operator, and the box of frame pixels.
struct PixmanCompositor::Command {
  // Source: the solid colour is the source (a fill, or the view masks it);
  // Mask: the solid colour's alpha fades the view.
  enum class Solid { None, Source, Mask } solid = Solid::None;
  pixman_op_t op = PIXMAN_OP_OVER;
  bool has_view = false;  // false: a fill with the solid colour
  Composite view;
  pixman_color_t colour{};
  Rect box;
  Rect hides;  // frame pixels it leaves the same whatever lay under them
  // A run of specks (specks_[first_speck] on) in place of a view: `box`
  // holds them all.
  std::uint32_t first_speck = 0, speck_count = 0;

  // Draws the same pixels over the same ones (a run's specks are gone by
  // the next frame: never the same).
  bool same_as(const Command& o) const {
    return speck_count == 0 && o.speck_count == 0 && solid == o.solid && op == o.op && has_view == o.has_view && (!has_view || view.same_as(o.view)) &&
           colour.red == o.colour.red && colour.green == o.colour.green && colour.blue == o.colour.blue &&
           colour.alpha == o.colour.alpha && box == o.box;
  }
};

PixmanCompositor::PixmanCompositor(int width, int height, int threads, Replay replay)
    : width_(width),
      height_(height),
      replay_(replay),
      frame_(static_cast<std::size_t>(width) * height, 0xFF000000U),
      pool_(threads),
      bands_(pool_.threads() == 1 ? 1 : pool_.threads() * kBandsPerThread) {}

PixmanCompositor::~PixmanCompositor() = default;

// --- Pictures --------------------------------------------------------------------

int PixmanCompositor::add_picture(const Pixels& pixels, bool filtered) {
  auto p = std::make_unique<Picture>();
  p->width = pixels.width;
  p->height = pixels.height;
  p->filtered = filtered;
  const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
  p->straight.resize(count);
  bool opaque = true, two_levels = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* px = &pixels.rgba[i * 4];
    p->straight[i] = argb(px[3], px[0], px[1], px[2]);
    opaque = opaque && px[3] == 255;
    two_levels = two_levels && (px[3] == 0 || px[3] == 255);
  }
  p->opaque = opaque;
  p->two_levels = two_levels;
  if (!opaque) {
    p->premult.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t s = p->straight[i];
      const unsigned a = s >> 24U;
      p->premult[i] = argb(a, premultiplied((s >> 16U) & 255U, a), premultiplied((s >> 8U) & 255U, a),
                           premultiplied(s & 255U, a));
    }
  }
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    if (!pictures_[i]) {
      pictures_[i] = std::move(p);
      return static_cast<int>(i + 1);
    }
  }
  pictures_.push_back(std::move(p));
  return static_cast<int>(pictures_.size());
}

// Draws already recorded may still read the picture: its pixels go at the
// next flush at the latest.
void PixmanCompositor::remove_picture(int id) {
  if (!has_picture(id)) return;
  flush();
  drop_tiles();  // keyed by the pixels' address, which a new picture may reuse
  drop_resampled();
  drop_lines();
  pictures_[static_cast<std::size_t>(id - 1)].reset();
}

bool PixmanCompositor::has_picture(int id) const {
  return id >= 1 && id <= static_cast<int>(pictures_.size()) && pictures_[static_cast<std::size_t>(id - 1)];
}

PixmanCompositor::Picture* PixmanCompositor::picture(int id) {
  return has_picture(id) ? pictures_[static_cast<std::size_t>(id - 1)].get() : nullptr;
}

// --- Recording -------------------------------------------------------------------

void PixmanCompositor::clear(Rgb color) {
  // Nothing drawn before a clear can show: drop it unrendered.
  commands_.clear();
  specks_.clear();
  deferred_.clear();
  command_pixels_ = 0;
  drawn_from_clear_ = true;
  // No draw refers to a tinted copy now: past the budget, start afresh.
  if (tinted_bytes_ > kTintedBudgetBytes) {
    for (auto& p : pictures_) {
      if (p) p->tinted.clear();
    }
    tinted_bytes_ = 0;
    forget_window();
    drop_resampled();  // keyed by the copies' addresses
  }
  if (tile_count_ > kMaxTiles) drop_tiles();
  forget_unseen_resampled();
  forget_unseen_lines();
  Command fill;
  fill.solid = Command::Solid::Source;
  fill.op = PIXMAN_OP_SRC;
  fill.colour = {level16(byte_of(color.r), 255), level16(byte_of(color.g), 255), level16(byte_of(color.b), 255),
                 0xFFFF};
  fill.box = {0, 0, width_, height_};
  add_command(fill);
}

// Where a draw lands: the source rectangle, its unrotated destination, the
// rotation about the pivot (relative to the destination) and the mirror.
struct PixmanCompositor::Placement {
  Rect source, dest;
  float pivot_x = 0, pivot_y = 0;
  float rotation = 0;
  bool flip_x = false, flip_y = false;
  Rect clip;
  bool smooth = false;
};

namespace {

// The map from the source rectangle's pixels to frame pixels: mirror, scale
// to the destination, then turn clockwise about the pivot.
pixman_f_transform forward_map(const Rect& source, const Rect& dest, double pivot_x, double pivot_y, double degrees,
                               bool flip_x, bool flip_y) {
  const double kx = static_cast<double>(dest.w) / source.w, ky = static_cast<double>(dest.h) / source.h;
  const double a = flip_x ? -kx : kx, d = flip_y ? -ky : ky;
  const double tx = dest.x + (flip_x ? dest.w : 0), ty = dest.y + (flip_y ? dest.h : 0);
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  const double c = snapped(std::cos(radians)), s = snapped(std::sin(radians));
  const double cx = dest.x + pivot_x, cy = dest.y + pivot_y;
  // R (S q - centre) + centre, with S = [a 0 tx; 0 d ty], R = [c -s; s c].
  pixman_f_transform m{};
  m.m[0][0] = c * a;
  m.m[0][1] = -s * d;
  m.m[0][2] = c * (tx - cx) - s * (ty - cy) + cx;
  m.m[1][0] = s * a;
  m.m[1][1] = c * d;
  m.m[1][2] = s * (tx - cx) + c * (ty - cy) + cy;
  m.m[2][2] = 1;
  return m;
}

Rect bounds_of(const pixman_f_transform& m, const Rect& source) {
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (const auto& [u, v] : {std::pair{0, 0}, {source.w, 0}, {0, source.h}, {source.w, source.h}}) {
    const double x = m.m[0][0] * u + m.m[0][1] * v + m.m[0][2];
    const double y = m.m[1][0] * u + m.m[1][1] * v + m.m[1][2];
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
  return {left, top, static_cast<int>(std::ceil(x1)) - left, static_cast<int>(std::ceil(y1)) - top};
}

}  // namespace

bool PixmanCompositor::place(const Words& copy, int copy_w, int copy_h, const Placement& at, Composite& out) const {
  const Rect& src = at.source;
  if (src.w <= 0 || src.h <= 0 || at.dest.w <= 0 || at.dest.h <= 0) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > copy_w || src.y + src.h > copy_h) return false;
  out.rotated = at.rotation != 0;
  out.shifted = !out.rotated && !at.flip_x && !at.flip_y && at.dest.w == src.w && at.dest.h == src.h;
  out.origin_x = at.dest.x;
  out.origin_y = at.dest.y;
  // A shifted view needs no transform (the most common draw, and each of
  // the thousand specks' flat tiles).
  const pixman_f_transform forward =
      out.shifted ? pixman_f_transform{}
                  : forward_map(src, at.dest, at.pivot_x, at.pivot_y, at.rotation, at.flip_x, at.flip_y);
  // Unturned, the destination is the box: the float corners could round a
  // column wider.
  const Rect reach = out.rotated ? bounds_of(forward, src) : at.dest;
  out.box = intersect(intersect(reach, at.clip), {0, 0, width_, height_});
  if (empty(out.box)) return false;
  pixman_f_transform inverse{};
  if (!out.shifted && (!pixman_f_transform_invert(&inverse, &forward) ||
                       !pixman_transform_from_pixman_f_transform(&out.transform, &inverse)))
    return false;
  out.bits = copy.data() + static_cast<std::size_t>(src.y) * copy_w + src.x;
  out.stride_words = copy_w;
  out.width = src.w;
  out.height = src.h;
  out.filter = at.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST;
  // Beyond a turned picture lies nothing; an unturned one keeps its edge
  // texels at its edge when smoothed.
  out.repeat = out.rotated ? PIXMAN_REPEAT_NONE : PIXMAN_REPEAT_PAD;
  return true;
}

void PixmanCompositor::record_view(pixman_op_t op, const Composite& view, int alpha) {
  Command c;
  c.op = op;
  c.has_view = true;
  c.view = view;
  c.box = view.box;
  if (alpha < 255) {
    c.solid = Command::Solid::Mask;
    c.colour = solid_alpha(alpha);
  } else if (op == PIXMAN_OP_SRC) {
    c.hides = c.box;
  } else if (op == PIXMAN_OP_OVER) {
    c.hides = view.covers;  // OVER by an opaque texel is that texel
  }
  add_command(c);
}

void PixmanCompositor::record_over(const Composite& view, int alpha) {
  if (alpha <= 0) return;
  // Nothing shows through an opaque, unturned picture: a plain copy.
  const bool covers = view.opaque && !view.rotated && alpha == 255;
  record_view(covers ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, view, alpha);
}

void PixmanCompositor::record_add(const Composite& view, int alpha) {
  if (alpha > 0) record_view(PIXMAN_OP_ADD, view, alpha);
}

// The screen times the picture (opaque, toward white where it was clear),
// then times the tint where the picture lies.
void PixmanCompositor::record_shade(const Composite& view, Rgb tint) {
  record_view(PIXMAN_OP_MULTIPLY, view, 255);
  if (is_white(tint)) return;
  Command c;
  c.op = PIXMAN_OP_MULTIPLY;
  c.has_view = true;
  c.view = view;
  c.box = view.box;
  c.solid = Command::Solid::Source;
  c.colour = {level16(byte_of(tint.r), 255), level16(byte_of(tint.g), 255), level16(byte_of(tint.b), 255), 0xFFFF};
  add_command(c);
}

// The picture's copy for a blend and tint, and how pixman reads it.
bool PixmanCompositor::view_of(Picture& p, Copy copy, Rgb tint, const Placement& at, Composite& view) {
  const bool tinted = copy != Copy::Shade && !is_white(tint);
  const Words& words = tinted ? p.tinted_copy(copy, tint, tinted_bytes_) : p.words(copy);
  const bool alpha_ignored = copy == Copy::Solid || copy == Copy::Shade;
  if (const Tile* tile = turned_tile(words, p.width, p.height, alpha_ignored, at)) {
    Placement flat;
    flat.source = {0, 0, tile->width, tile->height};
    flat.dest = {at.dest.x + tile->dx, at.dest.y + tile->dy, tile->width, tile->height};
    flat.clip = at.clip;
    if (!place(tile->words, tile->width, tile->height, flat, view)) return false;
    view.format = PIXMAN_a8r8g8b8;
    view.opaque = false;
    return true;
  }
  if (!place(words, p.width, p.height, at, view)) return false;
  view.format = alpha_ignored ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
  view.opaque = alpha_ignored || p.opaque;
  if (view.shifted && replay_ == Replay::Fast) view.covers = covered_by(p, copy, at, view.box);
  reuse_resampled(view);
  return true;
}

// The frame pixels of `box` that a picture drawn at its own size covers
// with opaque texels.
Rect PixmanCompositor::covered_by(Picture& p, Copy copy, const Placement& at, const Rect& box) {
  const Rect core = intersect(p.core(copy), at.source);
  if (empty(core)) return {};
  return intersect({core.x - at.source.x + at.dest.x, core.y - at.source.y + at.dest.y, core.w, core.h}, box);
}

std::size_t PixmanCompositor::ResampleKeyHash::operator()(const ResampleKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.bits);
  auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>{}(v) + 0x9E3779B97F4A7C15ULL + (h << 6U) + (h >> 2U); };
  for (const int v : {k.stride_words, k.width, k.height, static_cast<int>(k.filter), static_cast<int>(k.repeat), k.box_x,
                      k.box_y, k.box_w, k.box_h})
    mix(static_cast<std::uint32_t>(v));
  for (const pixman_fixed_t v : k.transform) mix(static_cast<std::uint32_t>(v));
  return h;
}

// The first time a resampled draw is seen it is drawn as it is; when the
// same draw comes back in the next frame, its box is resampled once (the
// same composite, into a picture of its own) and from then on blended flat.
// A draw not seen in a frame is forgotten at the next clear.
void PixmanCompositor::reuse_resampled(Composite& view) {
  constexpr int kMinPixels = 64 * 64;
  if (replay_ != Replay::Fast || view.shifted || view.format != PIXMAN_a8r8g8b8 ||
      view.box.w * view.box.h < kMinPixels)
    return;
  ResampleKey key{view.bits, view.stride_words, view.width, view.height, {}, view.filter, view.repeat,
                  view.box.x, view.box.y, view.box.w, view.box.h};
  for (int i = 0; i < 9; ++i) key.transform[static_cast<std::size_t>(i)] = view.transform.matrix[i / 3][i % 3];
  const auto [found, first_time] = resampled_.try_emplace(key);
  Resampled& r = found->second;
  r.seen = true;
  if (first_time) return;
  const Rect& box = view.box;
  if (r.words.empty()) {
    const std::size_t bytes = static_cast<std::size_t>(box.w) * box.h * 4;
    if (resampled_bytes_ + bytes > kResampledBudgetBytes) return;
    resampled_bytes_ += bytes;
    r.words.assign(static_cast<std::size_t>(box.w) * box.h, 0);
    pixman_image_t* source = pixman_image_create_bits(view.format, view.width, view.height,
                                                      const_cast<std::uint32_t*>(view.bits), view.stride_words * 4);
    pixman_image_set_transform(source, &view.transform);
    pixman_image_set_filter(source, view.filter, nullptr, 0);
    pixman_image_set_repeat(source, view.repeat);
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_a8r8g8b8, box.w, box.h, r.words.data(), box.w * 4);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, box.x, box.y, 0, 0, 0, 0, box.w, box.h);
    pixman_image_unref(target);
    pixman_image_unref(source);
    r.core = largest_rect_of(r.words, box.w, box.h, 0xFFU);
  }
  view.covers = intersect({box.x + r.core.x, box.y + r.core.y, r.core.w, r.core.h}, box);
  view.bits = r.words.data();
  view.stride_words = box.w;
  view.width = box.w;
  view.height = box.h;
  view.shifted = true;
  view.origin_x = box.x;
  view.origin_y = box.y;
}

void PixmanCompositor::drop_resampled() {
  forget_window();
  resampled_.clear();
  resampled_bytes_ = 0;
}

void PixmanCompositor::forget_unseen_resampled() {
  if (erase_unseen(resampled_, resampled_bytes_)) forget_window();
}

std::size_t PixmanCompositor::TileKeyHash::operator()(const TileKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.words);
  auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>{}(v) + 0x9E3779B97F4A7C15ULL + (h << 6U) + (h >> 2U); };
  for (const int v : {k.x, k.y, k.w, k.h, k.dest_w, k.dest_h, k.degrees}) mix(static_cast<std::uint32_t>(v));
  mix(std::bit_cast<std::uint32_t>(k.pivot_x));
  mix(std::bit_cast<std::uint32_t>(k.pivot_y));
  mix((k.flip_x ? 1U : 0U) | (k.flip_y ? 2U : 0U) | (k.smooth ? 4U : 0U));
  return h;
}

// Small pictures turned by whole degrees (the menus' thousand specks) come
// from a tile turned once: a turn costs pixman far more than a plain blend.
// The tile holds exactly the texels the turned draw would sample, relative
// to its destination, so drawing it flat gives the same pixels.
const PixmanCompositor::Tile* PixmanCompositor::turned_tile(const Words& words, int words_w, int words_h,
                                                            bool alpha_ignored, const Placement& at) {
  constexpr int kMaxTexels = 32 * 32;
  const Rect& src = at.source;
  const bool small = src.w * src.h <= kMaxTexels && at.dest.w * at.dest.h <= kMaxTexels;
  if (at.rotation == 0 || std::floor(at.rotation) != at.rotation || !small) return nullptr;
  if (src.x < 0 || src.y < 0 || src.x + src.w > words_w || src.y + src.h > words_h) return nullptr;
  const TileKey key{words.data(), src.x, src.y, src.w, src.h, at.dest.w, at.dest.h, at.pivot_x, at.pivot_y,
                    static_cast<int>(at.rotation), at.flip_x, at.flip_y, at.smooth};
  Tile* slot = degree_slot(key);
  if (slot != nullptr && !slot->words.empty()) return slot;
  if (slot == nullptr) {
    if (const auto found = tiles_.find(key); found != tiles_.end()) return &found->second;
  }

  const Rect at_origin{0, 0, at.dest.w, at.dest.h};
  const Rect reach = bounds_of(forward_map(src, at_origin, at.pivot_x, at.pivot_y, at.rotation, at.flip_x, at.flip_y), src);
  Tile tile{reach.x, reach.y, std::max(reach.w, 1), std::max(reach.h, 1), {}, {}};
  tile.words.assign(static_cast<std::size_t>(tile.width) * tile.height, 0);
  const Rect in_tile{-reach.x, -reach.y, at.dest.w, at.dest.h};
  pixman_f_transform inverse{};
  pixman_transform_t fixed{};
  const pixman_f_transform forward =
      forward_map(src, in_tile, at.pivot_x, at.pivot_y, at.rotation, at.flip_x, at.flip_y);
  if (!pixman_f_transform_invert(&inverse, &forward) || !pixman_transform_from_pixman_f_transform(&fixed, &inverse))
    return nullptr;
  pixman_image_t* source = pixman_image_create_bits(
      alpha_ignored ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, src.w, src.h,
      const_cast<std::uint32_t*>(words.data() + static_cast<std::size_t>(src.y) * words_w + src.x), words_w * 4);
  pixman_image_set_transform(source, &fixed);
  pixman_image_set_filter(source, at.smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  pixman_image_set_repeat(source, PIXMAN_REPEAT_NONE);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, tile.width, tile.height, tile.words.data(), tile.width * 4);
  pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, tile.width, tile.height);
  pixman_image_unref(target);
  pixman_image_unref(source);
  tile.lit = lit_box(tile.words, tile.width, tile.height);
  ++tile_count_;
  if (slot != nullptr) {
    *slot = std::move(tile);
    return slot;
  }
  return &tiles_.emplace(key, std::move(tile)).first->second;
}

// Where the tile of a turn by 1 to 360 whole degrees is kept (empty until
// made); null for other turns, or when too many families are kept.
PixmanCompositor::Tile* PixmanCompositor::degree_slot(const TileKey& key) {
  if (key.degrees < 1 || key.degrees > 360) return nullptr;
  TileKey base = key;
  base.degrees = 0;
  for (const auto& family : turned_) {
    if (family->base == base) return &family->by_degree[static_cast<std::size_t>(key.degrees)];
  }
  if (turned_.size() >= kMaxTurnedFamilies) return nullptr;
  turned_.push_back(std::make_unique<TurnedTiles>());
  turned_.back()->base = base;
  return &turned_.back()->by_degree[static_cast<std::size_t>(key.degrees)];
}

void PixmanCompositor::drop_tiles() {
  forget_window();  // the kept draws may read the tiles
  tiles_.clear();
  turned_.clear();
  tile_count_ = 0;
}

void PixmanCompositor::record_blend(Picture& p, const Placement& at, Blend blend, Rgb tint, float alpha) {
  Composite view;
  switch (blend) {
    case Blend::Mask:
      if (view_of(p, Copy::Mask, tint, at, view)) record_over(view, 255);
      return;
    case Blend::Solid:
      if (view_of(p, Copy::Solid, tint, at, view)) record_over(view, 255);
      return;
    case Blend::Alpha:
      if (view_of(p, Copy::Over, tint, at, view)) record_over(view, alpha_level(alpha));
      return;
    case Blend::Light:
      if (view_of(p, Copy::Over, tint, at, view)) record_add(view, alpha_level(alpha));
      return;
    case Blend::Shade:
      if (view_of(p, Copy::Shade, tint, at, view)) record_shade(view, tint);
      return;
  }
}

void PixmanCompositor::draw(const DrawCall& call, int id) {
  Picture* p = picture(id);
  if (p == nullptr || record_speck(*p, call) || defer_if_hidden(call, id)) return;
  record_draw(*p, call);
}

PixmanCompositor::Placement PixmanCompositor::placement_of(const Picture& p, const DrawCall& call) const {
  Placement at;
  at.source = call.source;
  at.dest = call.dest;
  at.pivot_x = call.pivot_x;
  at.pivot_y = call.pivot_y;
  at.rotation = call.rotation;
  at.flip_x = call.flip_x;
  at.flip_y = call.flip_y;
  at.clip = call.clip;
  // Masked edges stay hard; a picture drawn at its own size needs no filter.
  const bool resampled = call.rotation != 0 || call.dest.w != call.source.w || call.dest.h != call.source.h;
  at.smooth = p.filtered && call.blend != Blend::Mask && resampled;
  return at;
}

void PixmanCompositor::record_draw(Picture& p, const DrawCall& call) {
  record_blend(p, placement_of(p, call), call.blend, call.color, call.alpha);
}

// A small untinted fade turned by whole degrees (each of the title's
// thousand specks) is a few words in the run of such draws at the end of
// the commands, not a composite of its own: the same tile and alpha as its
// composite, blended by the same loop. Hidden specks are skipped as
// the runs are sorted into bands. False: not such a draw.
bool PixmanCompositor::record_speck(Picture& p, const DrawCall& call) {
  constexpr int kMaxPixels = 32 * 32;  // what replay_small blends
  if (replay_ != Replay::Fast || call.blend != Blend::Alpha || call.rotation == 0 || !is_white(call.color))
    return false;
  const Placement at = placement_of(p, call);
  const Tile* tile = turned_tile(p.words(Copy::Over), p.width, p.height, false, at);
  if (tile == nullptr || tile->width * tile->height > kMaxPixels) return false;
  const int alpha = alpha_level(call.alpha);
  // A clear texel blends to the pixel under it: only the lit ones are drawn.
  const int origin_x = at.dest.x + tile->dx, origin_y = at.dest.y + tile->dy;
  const Rect& lit = tile->lit;
  const Rect box = intersect(intersect({origin_x + lit.x, origin_y + lit.y, lit.w, lit.h}, at.clip), {0, 0, width_, height_});
  if (alpha <= 0 || empty(box)) return true;  // nothing of it shows
  // A draw deferred after the last command comes after it: a new run.
  const bool joins = !commands_.empty() && commands_.back().speck_count != 0 &&
                     (deferred_.empty() || deferred_.back().before < commands_.size());
  if (!joins) {
    Command run;
    run.first_speck = static_cast<std::uint32_t>(specks_.size());
    run.box = box;
    commands_.push_back(run);
  }
  Command& run = commands_.back();
  const Rect& b = run.box;
  const int left = std::min(b.x, box.x), top = std::min(b.y, box.y);
  run.box = {left, top, std::max(b.x + b.w, box.x + box.w) - left, std::max(b.y + b.h, box.y + box.h) - top};
  ++run.speck_count;
  // The alpha a masked composite's solid carries, as replay_small reads it.
  const unsigned level = alpha < 255 ? solid_alpha(alpha).alpha >> 8U : 255U;
  specks_.push_back({tile->words.data(), tile->width, origin_x, origin_y, box, level, 0});
  command_pixels_ += std::int64_t{box.w} * box.h;
  return true;
}

namespace {

// Frame pixels a draw may touch, with a pixel or two to spare: its
// destination, or a square round the pivot that holds it at every turn (no
// corner lies farther from the pivot than the sum of its two distances).
Rect reach_of(const DrawCall& call) {
  const Rect& d = call.dest;
  if (call.rotation == 0) return {d.x - 1, d.y - 1, d.w + 2, d.h + 2};
  const float px = call.pivot_x, py = call.pivot_y;
  const float r = std::max(std::fabs(px), std::fabs(static_cast<float>(d.w) - px)) +
                  std::max(std::fabs(py), std::fabs(static_cast<float>(d.h) - py));
  // Whole pixels from the destination's corner, rounded outward.
  const int left = static_cast<int>(px - r) - 2, top = static_cast<int>(py - r) - 2;
  const int right = static_cast<int>(px + r) + 2, bottom = static_cast<int>(py + r) + 2;
  return {d.x + left, d.y + top, right - left, bottom - top};
}

}  // namespace

// A small draw inside the box the last frame's occluder hid (a speck under
// the menu) is most likely hidden again: it waits, as it was asked for, and
// is made into a composite only if this frame's occluder turns out not to
// hide it.
bool PixmanCompositor::defer_if_hidden(const DrawCall& call, int id) {
  if (empty(expected_hidden_) || call.blend == Blend::Shade) return false;  // a tinted shade is two draws
  const Rect reach = intersect(intersect(reach_of(call), call.clip), {0, 0, width_, height_});
  if (empty(reach) || std::int64_t{reach.w} * reach.h >= kMinOccluderPixels ||
      intersect(reach, expected_hidden_) != reach)
    return false;
  Deferred& d = deferred_.emplace_back();
  d.before = commands_.size();
  d.reach = reach;
  d.picture = id;
  d.source = call.source;
  d.dest = call.dest;
  d.clip = call.clip;
  d.pivot_x = call.pivot_x;
  d.pivot_y = call.pivot_y;
  d.rotation = call.rotation;
  d.flip_x = call.flip_x;
  d.flip_y = call.flip_y;
  d.color = call.color;
  d.alpha = call.alpha;
  d.blend = call.blend;
  return true;
}

// The deferred draws the occluder does not hide, made into composites and
// put in their places among the others.
void PixmanCompositor::resolve_deferred() {
  std::vector<std::pair<std::size_t, Command>>& shown = shown_scratch_;
  shown.clear();
  for (const Deferred& d : deferred_) {
    const bool hidden =
        occluder_.index != 0 && d.before <= occluder_.index && intersect(d.reach, occluder_.box) == d.reach;
    Picture* p = picture(d.picture);
    if (hidden || p == nullptr) continue;
    DrawCall call;
    call.source = d.source;
    call.dest = d.dest;
    call.clip = d.clip;
    call.pivot_x = d.pivot_x;
    call.pivot_y = d.pivot_y;
    call.rotation = d.rotation;
    call.flip_x = d.flip_x;
    call.flip_y = d.flip_y;
    call.color = d.color;
    call.alpha = d.alpha;
    call.blend = d.blend;
    const std::size_t end = commands_.size();
    record_draw(*p, call);
    for (std::size_t k = end; k < commands_.size(); ++k) shown.emplace_back(d.before, commands_[k]);
    commands_.resize(end);
  }
  deferred_.clear();
  if (shown.empty()) return;
  std::vector<Command> merged;
  merged.reserve(commands_.size() + shown.size());
  std::size_t next = 0, occluder_at = 0;
  for (std::size_t i = 0; i <= commands_.size(); ++i) {
    for (; next < shown.size() && shown[next].first == i; ++next) merged.push_back(shown[next].second);
    if (i == occluder_.index) occluder_at = merged.size();
    if (i < commands_.size()) merged.push_back(commands_[i]);
  }
  if (occluder_.index != 0) occluder_.index = occluder_at;
  commands_.swap(merged);
}

void PixmanCompositor::draw_text(const DrawCall& call, int font, int glyph_w, int glyph_h) {
  Picture* p = picture(font);
  if (p == nullptr) return;
  if (record_line(*p, call, glyph_w, glyph_h)) return;
  int x = call.dest.x;
  for (const char ch : call.text) {
    const auto code = static_cast<unsigned char>(ch);
    record_glyph(*p, call, {code % 16 * glyph_w, code / 16 * glyph_h, glyph_w, glyph_h}, x);
    x += glyph_w;
  }
}

void PixmanCompositor::record_glyph(Picture& font, const DrawCall& call, const Rect& cell, int x) {
  Placement at;
  at.source = cell;
  at.dest = {x, call.dest.y, cell.w, cell.h};
  at.clip = call.clip;
  Composite view;
  if (view_of(font, Copy::Over, call.color, at, view)) record_text(call, view);
}

// Text blends by the font's own alpha; only ALPHA fades it and LIGHT adds it.
void PixmanCompositor::record_text(const DrawCall& call, const Composite& view) {
  if (call.blend == Blend::Light) {
    record_add(view, 255);
  } else {
    record_over(view, call.blend == Blend::Alpha ? alpha_level(call.alpha) : 255);
  }
}

std::size_t PixmanCompositor::LineKeyHash::operator()(const LineKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  for (const int v : {k.tint.r, k.tint.g, k.tint.b, k.glyph_w, k.glyph_h})
    h ^= std::hash<int>{}(v) + 0x9E3779B97F4A7C15ULL + (h << 6U) + (h >> 2U);
  return h ^ std::hash<const void*>{}(k.font);
}

// A line of text that comes back frame after frame (the first-start card's
// thirty) is set once into a picture of its own and drawn as one draw: the
// cells of its glyphs abut and never overlap, so every pixel gets the same
// blend of the same texel as glyph by glyph. The first time a line is seen
// it is drawn glyph by glyph; a line not seen in a frame is forgotten at the
// next clear.
bool PixmanCompositor::record_line(Picture& font, const DrawCall& call, int glyph_w, int glyph_h) {
  const int length = static_cast<int>(call.text.size());
  if (replay_ != Replay::Fast || length < 2 || glyph_w * 16 > font.width || glyph_h * 16 > font.height) return false;
  const auto [found, first_time] = lines_.try_emplace(LineKey{&font, call.color, call.text, glyph_w, glyph_h});
  Line& line = found->second;
  line.seen = true;
  if (first_time) return false;
  const int width = length * glyph_w;
  if (line.words.empty()) {
    const std::size_t bytes = static_cast<std::size_t>(width) * glyph_h * 4;
    if (lines_bytes_ + bytes > kLinesBudgetBytes) return false;
    lines_bytes_ += bytes;
    const Words& cells = is_white(call.color) ? font.words(Copy::Over) : font.tinted_copy(Copy::Over, call.color, tinted_bytes_);
    line.words.resize(static_cast<std::size_t>(width) * glyph_h);
    for (int i = 0; i < length; ++i) {
      const auto code = static_cast<unsigned char>(call.text[static_cast<std::size_t>(i)]);
      const std::uint32_t* cell = cells.data() + static_cast<std::size_t>(code / 16 * glyph_h) * font.width + code % 16 * glyph_w;
      for (int y = 0; y < glyph_h; ++y) {
        std::memcpy(&line.words[static_cast<std::size_t>(y) * width + i * glyph_w],
                    cell + static_cast<std::ptrdiff_t>(y) * font.width, static_cast<std::size_t>(glyph_w) * 4);
      }
    }
  }
  Placement at;
  at.source = {0, 0, width, glyph_h};
  at.dest = {call.dest.x, call.dest.y, width, glyph_h};
  at.clip = call.clip;
  Composite view;
  if (!place(line.words, width, glyph_h, at, view)) return true;  // nothing of it shows
  view.format = PIXMAN_a8r8g8b8;
  view.opaque = false;
  record_text(call, view);
  return true;
}

void PixmanCompositor::forget_unseen_lines() {
  if (erase_unseen(lines_, lines_bytes_)) forget_window();  // the kept draws may read a line
}

void PixmanCompositor::drop_lines() {
  forget_window();
  lines_.clear();
  lines_bytes_ = 0;
}

// --- Rendering -------------------------------------------------------------------

void PixmanCompositor::flush() {
  if (commands_.empty()) return;
  find_occluder();
  run_bands([this](int band) {
    replay(band, &frame_[static_cast<std::size_t>(band_rows(band, bands_, width_, height_).y) * width_], width_);
  });
  commands_.clear();
  specks_.clear();
  command_pixels_ = 0;
  drawn_from_clear_ = false;
}

// The draw after the first that hides the most of the frame, when that is
// enough to matter (the title's menu panel).
// A deferred draw is too small to be it. The next frame's small draws in
// the same box are deferred.
void PixmanCompositor::find_occluder() {
  occluder_ = {};
  if (replay_ == Replay::Fast) {
    std::int64_t most = kMinOccluderPixels - 1;
    for (std::size_t i = 1; i < commands_.size(); ++i) {
      const Rect& hides = commands_[i].hides;
      const std::int64_t pixels = empty(hides) ? 0 : std::int64_t{hides.w} * hides.h;
      if (pixels > most) {
        most = pixels;
        occluder_ = {i, hides};
      }
    }
  }
  resolve_deferred();
  expected_hidden_ = occluder_.box;
}

// Whether the window still holds the occluder's box as this frame draws it:
// the same window, and the occluder and every draw over it in that box the
// same as at the last present into it. Remembers this frame's for the next.
bool PixmanCompositor::window_keeps_occluded(const std::uint32_t* window, int stride_bytes) {
  std::vector<Command>& now = occluded_scratch_;
  now.clear();
  if (occluder_.index != 0) {
    for (std::size_t i = occluder_.index; i < commands_.size(); ++i) {
      if (!empty(intersect(commands_[i].box, occluder_.box))) now.push_back(commands_[i]);
    }
  }
  const bool same = kept_.valid && occluder_.index != 0 && kept_.window == window &&
                    kept_.stride_bytes == stride_bytes && kept_.box == occluder_.box &&
                    std::equal(now.begin(), now.end(), kept_.draws.begin(), kept_.draws.end(),
                               [](const Command& a, const Command& b) { return a.same_as(b); });
  std::swap(kept_.draws, now);
  kept_.valid = occluder_.index != 0;
  kept_.window = window;
  kept_.stride_bytes = stride_bytes;
  kept_.box = occluder_.box;
  return same;
}

void PixmanCompositor::forget_window() { kept_.valid = false; }

void PixmanCompositor::add_command(const Command& c) {
  commands_.push_back(c);
  command_pixels_ += static_cast<std::int64_t>(std::max(c.box.w, 0)) * std::max(c.box.h, 0);
}

// Waking the other threads costs more than they save on a light frame (an
// idle menu: a clear, a picture or two and a thousand specks), which the
// calling thread draws alone, band after band all the same.
void PixmanCompositor::run_bands(const std::function<void(int)>& job) {
  sort_into_bands();
  if (command_pixels_ < kPixelsWorthThreads) {
    for (int band = 0; band < bands_; ++band) job(band);
  } else {
    pool_.run(bands_, job);
  }
}

// Each band's commands, in order: a band then reads only its own (a speck
// lies in one or two of the sixteen).
void PixmanCompositor::sort_into_bands() {
  band_commands_.resize(static_cast<std::size_t>(bands_));
  for (auto& list : band_commands_) list.clear();
  auto top = [this](int band) { return band_rows(band, bands_, width_, height_).y; };
  // The band that holds the box's first row (none before it starts below
  // it), then each band that starts above the box's end.
  auto add = [&](const Rect& box, int item) {
    int band = std::clamp(static_cast<int>(static_cast<std::int64_t>(box.y) * bands_ / height_), 0, bands_ - 1);
    while (band + 1 < bands_ && top(band + 1) <= box.y) ++band;
    for (; band < bands_ && top(band) < box.y + box.h; ++band)
      band_commands_[static_cast<std::size_t>(band)].push_back(item);
  };
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (empty(c.box) || hidden_whole(i)) continue;
    if (c.speck_count == 0) {
      add(c.box, static_cast<int>(i));
      continue;
    }
    // A run's specks one by one, as ~index into specks_.
    for (std::uint32_t k = c.first_speck; k < c.first_speck + c.speck_count; ++k) {
      Speck& s = specks_[k];
      s.command = static_cast<std::uint32_t>(i);
      if (!hidden_box(i, s.box)) add(s.box, ~static_cast<int>(k));
    }
  }
}

void PixmanCompositor::replay(int band, std::uint32_t* band_pixels, int stride_words) {
  constexpr std::size_t kPrefetchAhead = 4;
  const Rect rows = band_rows(band, bands_, width_, height_);
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, rows.h, band_pixels, stride_words * 4);
  const std::vector<int>& mine = band_commands_[static_cast<std::size_t>(band)];
  // Pieces of a draw's box outside the occluder's (top, bottom, left, right).
  std::array<Rect, 4> pieces;
  auto outside_only_at = [this](std::size_t index) {
    return occluder_.index != 0 && (index < occluder_.index || keep_occluded_);
  };
  for (std::size_t k = 0; k < mine.size(); ++k) {
    // A small draw costs little more than fetching it and its picture:
    // fetch the draw a few ahead, and the picture of the one half as far,
    // while this one is drawn.
    if (k + 2 * kPrefetchAhead < mine.size() && mine[k + 2 * kPrefetchAhead] >= 0) {
      const auto* further = reinterpret_cast<const char*>(&commands_[static_cast<std::size_t>(mine[k + 2 * kPrefetchAhead])]);
      for (std::size_t line = 0; line < sizeof(Command); line += 64) __builtin_prefetch(further + line);
    }
    if (k + kPrefetchAhead < mine.size()) {
      const int item = mine[k + kPrefetchAhead];
      const std::uint32_t* bits = nullptr;
      if (item < 0) {
        bits = specks_[static_cast<std::size_t>(~item)].bits;
      } else if (commands_[static_cast<std::size_t>(item)].has_view) {
        bits = commands_[static_cast<std::size_t>(item)].view.bits;
      }
      if (bits != nullptr) {
        for (int line = 0; line < 4; ++line) __builtin_prefetch(bits + line * 16);
      }
    }
    if (mine[k] < 0) {
      const Speck& s = specks_[static_cast<std::size_t>(~mine[k])];
      replay_speck(s, outside_only_at(s.command), band_pixels, stride_words, rows);
      continue;
    }
    const auto index = static_cast<std::size_t>(mine[k]);
    const Command& c = commands_[index];
    const Rect box = intersect(c.box, rows);
    if (empty(box)) continue;
    const bool outside_only = outside_only_at(index);
    if (!outside_only) {
      replay_box(c, box, dest, band_pixels, stride_words, rows);
      continue;
    }
    for (const Rect& piece : pieces_outside(box, occluder_.box, pieces)) {
      replay_box(c, piece, dest, band_pixels, stride_words, rows);
    }
  }
  pixman_image_unref(dest);
}

// Under the occluder, a draw before it cannot show; a draw from it on is
// already there when the window keeps that box as it was. Whether all of
// draw `index` is so.
bool PixmanCompositor::hidden_whole(std::size_t index) const { return hidden_box(index, commands_[index].box); }

// Whether `box` of draw `index` is all so.
bool PixmanCompositor::hidden_box(std::size_t index, const Rect& box) const {
  if (occluder_.index == 0 || (index >= occluder_.index && !keep_occluded_)) return false;
  return intersect(box, occluder_.box) == box;
}

// One speck of a run over the band's rows, as replay_small blends its
// composite: the pieces outside the occluder's box when that hides it.
void PixmanCompositor::replay_speck(const Speck& s, bool outside_only, std::uint32_t* band_pixels, int stride_words,
                                    const Rect& rows) {
  const Rect box = intersect(s.box, rows);
  if (empty(box)) return;
  std::array<Rect, 4> pieces;
  const std::span<const Rect> parts =
      outside_only ? pieces_outside(box, occluder_.box, pieces) : std::span<const Rect>(&box, 1);
  for (const Rect& r : parts) {
    small_over(band_pixels + static_cast<std::ptrdiff_t>(r.y - rows.y) * stride_words + r.x, stride_words,
               s.bits + static_cast<std::ptrdiff_t>(r.y - s.origin_y) * s.stride_words + (r.x - s.origin_x),
               s.stride_words, r.w, r.h, s.alpha);
  }
}

// The pieces of `box` outside `hole`, into `out`.
std::span<const Rect> PixmanCompositor::pieces_outside(const Rect& box, const Rect& hole, std::array<Rect, 4>& out) {
  const Rect in = intersect(box, hole);
  if (empty(in)) {
    out[0] = box;
    return {out.data(), 1};
  }
  std::size_t n = 0;
  const int in_bottom = in.y + in.h, in_right = in.x + in.w;
  for (const Rect& r : {Rect{box.x, box.y, box.w, in.y - box.y}, Rect{box.x, in_bottom, box.w, box.y + box.h - in_bottom},
                        Rect{box.x, in.y, in.x - box.x, in.h}, Rect{in_right, in.y, box.x + box.w - in_right, in.h}}) {
    if (!empty(r)) out[n++] = r;
  }
  return {out.data(), n};
}

// One draw over `box` (inside the band's rows): our own loop for a small
// fade, else one pixman composite.
void PixmanCompositor::replay_box(const Command& c, const Rect& box, pixman_image_t* dest, std::uint32_t* band_pixels,
                                  int stride_words, const Rect& rows) {
  if (replay_small(c, box, band_pixels + static_cast<std::ptrdiff_t>(box.y - rows.y) * stride_words + box.x,
                   stride_words))
    return;
  pixman_image_t* view = nullptr;
  int view_x = box.x, view_y = box.y;  // where pixman reads the view
  if (c.has_view) {
    const Composite& v = c.view;
    // Read only: pixman's signature is not const.
    view = pixman_image_create_bits(v.format, v.width, v.height, const_cast<std::uint32_t*>(v.bits),
                                    v.stride_words * 4);
    if (v.shifted) {
      view_x -= v.origin_x;
      view_y -= v.origin_y;
    } else {
      pixman_image_set_transform(view, &v.transform);
    }
    pixman_image_set_filter(view, v.filter, nullptr, 0);
    pixman_image_set_repeat(view, v.repeat);
  }
  pixman_image_t* solid = c.solid != Command::Solid::None ? pixman_image_create_solid_fill(&c.colour) : nullptr;
  const bool solid_source = c.solid == Command::Solid::Source;
  pixman_image_t* src = solid_source ? solid : view;
  pixman_image_t* mask = solid_source ? view : solid;
  const int src_x = solid_source ? box.x : view_x, src_y = solid_source ? box.y : view_y;
  const int mask_x = solid_source ? view_x : box.x, mask_y = solid_source ? view_y : box.y;
  pixman_image_composite32(c.op, src, mask, dest, src_x, src_y, mask_x, mask_y, box.x, box.y - rows.y, box.w, box.h);
  if (view != nullptr) pixman_image_unref(view);
  if (solid != nullptr) pixman_image_unref(solid);
}

// A small fade of a picture drawn at its own size, by our own loop: below
// about a thousand pixels pixman's setup costs more than the blend.
bool PixmanCompositor::replay_small(const Command& c, const Rect& box, std::uint32_t* at, int stride_words) {
  constexpr int kMaxPixels = 32 * 32;
  const Composite& v = c.view;
  if (replay_ != Replay::Fast || !c.has_view || !v.shifted || c.op != PIXMAN_OP_OVER || v.format != PIXMAN_a8r8g8b8 ||
      c.solid == Command::Solid::Source || box.w * box.h > kMaxPixels)
    return false;
  const int left = box.x - v.origin_x, top = box.y - v.origin_y;
  if (left < 0 || top < 0 || left + box.w > v.width || top + box.h > v.height) return false;
  const unsigned alpha = c.solid == Command::Solid::Mask ? c.colour.alpha >> 8U : 255U;
  small_over(at, stride_words,
             v.bits + static_cast<std::ptrdiff_t>(top) * v.stride_words + left, v.stride_words, box.w, box.h, alpha);
  return true;
}

Pixels PixmanCompositor::read_rgba() {
  flush();
  Pixels out;
  out.width = width_;
  out.height = height_;
  out.rgba.resize(frame_.size() * 4);
  for (std::size_t i = 0; i < frame_.size(); ++i) {
    const std::uint32_t p = frame_[i];
    out.rgba[i * 4] = static_cast<std::uint8_t>(p >> 16U);
    out.rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8U);
    out.rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
    out.rgba[i * 4 + 3] = 255;
  }
  return out;
}

void PixmanCompositor::present_into(std::uint32_t* window, int window_w, int window_h, int stride_bytes,
                                    const Rect& into) {
  if (window_w == width_ && window_h == height_ && into == Rect{0, 0, width_, height_} && stride_bytes % 4 == 0 &&
      drawn_from_clear_) {
    // A window of the frame's size, and draws that start from a clear: the
    // bands are drawn straight into the window's rows, in one run of the
    // pool, each from its clear to its last draw in the cache of the thread
    // that draws it. The frame itself is left undrawn: the draws are kept
    // until the next clear, and a flush (a screenshot) draws it from them.
    // The occluder's box is left alone when the window holds it as this
    // frame would draw it (the title's menu, frame after frame).
    auto* bytes = reinterpret_cast<unsigned char*>(window);
    find_occluder();
    keep_occluded_ = window_keeps_occluded(window, stride_bytes);
    run_bands([&](int band) {
      const int top = band_rows(band, bands_, width_, height_).y;
      replay(band, reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(top) * stride_bytes),
             stride_bytes / 4);
    });
    keep_occluded_ = false;
    return;
  }
  forget_window();
  flush();
  pool_.run(bands_, [&](int band) { present_band(band, window, window_w, window_h, stride_bytes, into); });
}

// One band of the window's rows: black bars, and the frame scaled into `into`.
void PixmanCompositor::present_band(int band, std::uint32_t* window, int window_w, int window_h, int stride_bytes,
                                    const Rect& into) {
  const Rect rows = band_rows(band, bands_, window_w, window_h);
  const Rect box = intersect(into, rows);
  auto* bytes = reinterpret_cast<unsigned char*>(window);
  for (int y = rows.y; y < rows.y + rows.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(y) * stride_bytes);
    const bool inside = y >= box.y && y < box.y + box.h;
    const int bar_end = inside ? box.x : window_w;
    std::fill(row, row + bar_end, 0xFF000000U);
    if (inside) std::fill(row + box.x + box.w, row + window_w, 0xFF000000U);
    if (inside && into.w == width_ && into.h == height_) {
      std::memcpy(row + box.x, &frame_[static_cast<std::size_t>(y - into.y) * width_], static_cast<std::size_t>(box.w) * 4);
    }
  }
  if (empty(box) || (into.w == width_ && into.h == height_)) return;
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, window_w, window_h, window, stride_bytes);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, frame_.data(), width_ * 4);
  pixman_f_transform scale{};
  const double sx = static_cast<double>(width_) / into.w, sy = static_cast<double>(height_) / into.h;
  scale.m[0][0] = sx;
  scale.m[0][2] = -into.x * sx;
  scale.m[1][1] = sy;
  scale.m[1][2] = -into.y * sy;
  scale.m[2][2] = 1;
  pixman_transform_t fixed{};
  pixman_transform_from_pixman_f_transform(&fixed, &scale);
  pixman_image_set_transform(src, &fixed);
  // Whole multiples stay sharp; any other scale is smoothed, so text and thin
  // lines keep their shape.
  const bool whole = into.w % width_ == 0 && into.h % height_ == 0;
  pixman_image_set_filter(src, whole ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dest, box.x, box.y, 0, 0, box.x, box.y, box.w, box.h);
  pixman_image_unref(src);
  pixman_image_unref(dest);
}

}  // namespace vaultmire::platform
