// The software driver's compositor: the frame is a pixman image, every draw
// one composite (two for a tinted blend) with the picture's transform, a solid
// mask for tint and global alpha, and the blend mode's operator. Draws are
// recorded, clipped to their viewport, and replayed at flush time over
// horizontal bands of the frame by a small thread pool (a light frame on the
// calling thread alone); each band replays the draws that reach it, clipped
// to itself, so the frame depends neither on the number of bands nor on the
// threads. What an idle menu repeats costs little: small fades are blended by
// our own loop, a resampled draw that comes back in the same place is
// resampled once, a line of text that comes back is set once, and a window
// of the frame's size is drawn into straight. The draw that hides the most
// of the frame (a menu's panel) hides the draws before it in its box, and a
// window that holds that box as the frame would draw it keeps it.
#pragma once

#include <pixman.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/band_pool.h"
#include "platform/draw_types.h"

namespace vaultmire::platform {

class PixmanCompositor {
 public:
  // How draws are replayed: small fades of a picture by our own loop (the
  // same pixels, without pixman's setup per draw), or every draw through
  // pixman, the reference the first is tested against.
  enum class Replay { Fast, PixmanOnly };

  // One thread: the frame in one piece. More: kBandsPerThread bands a
  // thread, taken by whichever thread is free when the frame is heavy
  // enough to wake them.
  PixmanCompositor(int width, int height, int threads, Replay replay = Replay::Fast);
  ~PixmanCompositor();
  PixmanCompositor(const PixmanCompositor&) = delete;
  PixmanCompositor& operator=(const PixmanCompositor&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int threads() const { return pool_.threads(); }
  int bands() const { return bands_; }

  // Pictures, ids from 1.
  int add_picture(const Pixels& pixels, bool filtered);
  void remove_picture(int id);
  bool has_picture(int id) const;

  void clear(Rgb color);
  void draw(const DrawCall& call, int picture);
  // A line of text from the font picture: 16 x 16 cells of glyph_w x glyph_h.
  void draw_text(const DrawCall& call, int font, int glyph_w, int glyph_h);

  // Renders every draw recorded since the last flush into the frame.
  void flush();
  // The frame as 0xXXRRGGBB words, `width()` to a row (after flush).
  const std::uint32_t* frame() const { return frame_.data(); }
  Pixels read_rgba();

  // Copies the frame into a window's pixels (0xXXRRGGBB words), scaled into
  // `into` with nearest sampling, the rest of the window black.
  void present_into(std::uint32_t* window, int window_w, int window_h, int stride_bytes, const Rect& into);
  // The window's pixels were changed by someone else (or it is a new one):
  // the next present draws all of it.
  void forget_window();

 private:
  // The copies of a picture the blends read.
  enum class Copy { Over, Mask, Solid, Shade };
  struct Picture;
  struct Command;
  struct Composite;
  struct Speck;

  Picture* picture(int id);
  struct Placement;
  // A small picture turned once, and where it lies from its destination.
  struct Tile {
    int dx = 0, dy = 0, width = 0, height = 0;
    std::vector<std::uint32_t> words;
    Rect lit;  // the box of its texels that are not clear: beyond it, a fade changes nothing
  };
  struct TileKey {
    const std::uint32_t* words;
    int x, y, w, h, dest_w, dest_h;
    float pivot_x, pivot_y;
    int degrees;
    bool flip_x, flip_y, smooth;
    bool operator==(const TileKey&) const = default;
  };
  struct TileKeyHash {
    std::size_t operator()(const TileKey& k) const;
  };
  // The tiles of one picture copy, source and size turned by each whole
  // degree from 1 to 360 (the specks' turns), found without hashing, side
  // by side (a frame of specks reads them all; apart, each one missed the
  // cache). A tile not made yet has no words.
  struct TurnedTiles {
    TileKey base;  // degrees 0
    std::array<Tile, 361> by_degree;
  };
  Tile* degree_slot(const TileKey& key);
  void drop_tiles();

  // A scaled or turned draw resampled once into the pixels of its box, for
  // a draw that comes back in the same place frame after frame (the
  // title's logo): every later frame blends it flat.
  struct ResampleKey {
    const std::uint32_t* bits;
    int stride_words, width, height;
    std::array<pixman_fixed_t, 9> transform;
    pixman_filter_t filter;
    pixman_repeat_t repeat;
    int box_x, box_y, box_w, box_h;
    bool operator==(const ResampleKey&) const = default;
  };
  struct ResampleKeyHash {
    std::size_t operator()(const ResampleKey& k) const;
  };
  struct Resampled {
    bool seen = false;  // in the frame being recorded
    std::vector<std::uint32_t> words;  // made when a draw comes back
    Rect core;  // the largest box of opaque texels in `words`
  };
  void reuse_resampled(Composite& view);
  void forget_unseen_resampled();
  void drop_resampled();

  // Lines of text set once, by font, tint and text.
  struct LineKey {
    const Picture* font;
    Rgb tint;
    std::string text;
    int glyph_w, glyph_h;
    bool operator==(const LineKey&) const = default;
  };
  struct LineKeyHash {
    std::size_t operator()(const LineKey& k) const;
  };
  struct Line {
    bool seen = false;  // in the frame being recorded
    std::vector<std::uint32_t> words;  // made when a line comes back
  };
  bool record_line(Picture& font, const DrawCall& call, int glyph_w, int glyph_h);
  void forget_unseen_lines();
  void drop_lines();

  bool place(const std::vector<std::uint32_t>& copy, int copy_w, int copy_h, const Placement& at,
             Composite& out) const;
  const Tile* turned_tile(const std::vector<std::uint32_t>& words, int words_w, int words_h, bool alpha_ignored,
                          const Placement& at);
  Placement placement_of(const Picture& p, const DrawCall& call) const;
  void record_draw(Picture& p, const DrawCall& call);
  bool record_speck(Picture& p, const DrawCall& call);
  bool defer_if_hidden(const DrawCall& call, int id);
  void resolve_deferred();
  void record_blend(Picture& picture, const Placement& at, Blend blend, Rgb tint, float alpha);
  void record_glyph(Picture& font, const DrawCall& call, const Rect& cell, int x);
  void record_text(const DrawCall& call, const Composite& view);
  bool view_of(Picture& p, Copy copy, Rgb tint, const Placement& at, Composite& view);
  static Rect covered_by(Picture& p, Copy copy, const Placement& at, const Rect& box);
  void record_over(const Composite& view, int alpha);
  void record_add(const Composite& view, int alpha);
  void record_shade(const Composite& view, Rgb tint);
  void record_view(pixman_op_t op, const Composite& view, int alpha);
  // Draws the recorded draws over the band's rows, held at `band_pixels`
  // (the band's first row), `stride_words` to a row.
  void replay(int band, std::uint32_t* band_pixels, int stride_words);
  bool hidden_whole(std::size_t index) const;
  bool hidden_box(std::size_t index, const Rect& box) const;
  void replay_speck(const Speck& s, bool outside_only, std::uint32_t* band_pixels, int stride_words,
                    const Rect& rows);
  static std::span<const Rect> pieces_outside(const Rect& box, const Rect& hole, std::array<Rect, 4>& out);
  void replay_box(const Command& c, const Rect& box, pixman_image_t* dest, std::uint32_t* band_pixels,
                  int stride_words, const Rect& rows);
  void find_occluder();
  bool window_keeps_occluded(const std::uint32_t* window, int stride_bytes);
  void add_command(const Command& c);
  void sort_into_bands();
  void run_bands(const std::function<void(int)>& job);
  // `at` holds the box's first pixel.
  bool replay_small(const Command& c, const Rect& box, std::uint32_t* at, int stride_words);
  void present_band(int band, std::uint32_t* window, int window_w, int window_h, int stride_bytes,
                    const Rect& into);

  int width_, height_;
  Replay replay_;
  std::vector<std::uint32_t> frame_;
  std::vector<std::unique_ptr<Picture>> pictures_;  // id - 1
  std::vector<Command> commands_;
  // A small fade drawn flat from a turned tile (each of the specks), one
  // of a run of them kept as one command: where its tile's first texel
  // lies in the frame, the pixels it touches, and how much it shows.
  struct Speck {
    const std::uint32_t* bits;
    int stride_words;
    int origin_x, origin_y;
    Rect box;
    unsigned alpha;
    std::uint32_t command;  // its run's index, set as the runs are sorted into bands
  };
  std::vector<Speck> specks_;  // the runs' specks, in order
  bool drawn_from_clear_ = false;  // the commands start with a clear
  // Pixels the commands cover, overlaps counted again; below this a frame
  // is drawn by the calling thread alone (about a millisecond's work).
  static constexpr std::int64_t kPixelsWorthThreads = 1500000;
  std::int64_t command_pixels_ = 0;
  std::vector<std::vector<int>> band_commands_;  // indices into commands_, band by band
  // Tinted copies of pictures, dropped at a clear once past the budget.
  static constexpr std::size_t kTintedBudgetBytes = 16U << 20U;
  std::size_t tinted_bytes_ = 0;
  static constexpr std::size_t kMaxTiles = 8192;
  std::unordered_map<TileKey, Tile, TileKeyHash> tiles_;  // other turns
  static constexpr std::size_t kMaxTurnedFamilies = 32;
  std::vector<std::unique_ptr<TurnedTiles>> turned_;
  std::size_t tile_count_ = 0;
  std::unordered_map<ResampleKey, Resampled, ResampleKeyHash> resampled_;
  static constexpr std::size_t kResampledBudgetBytes = 16U << 20U;
  std::size_t resampled_bytes_ = 0;
  // The draw that hides the most of the frame whatever lay under it (index
  // 0: none): the draws before it are not drawn in its box.
  struct Occluder {
    std::size_t index = 0;
    Rect box;
  };
  Occluder occluder_;
  static constexpr std::int64_t kMinOccluderPixels = 128 * 128;
  // Small draws inside the box the last frame's occluder hid wait, as
  // asked for, until this frame's occluder is known.
  struct Deferred {
    std::size_t before;  // the draws recorded before it
    Rect reach;
    int picture;
    Rect source, dest, clip;
    float pivot_x, pivot_y, rotation;
    bool flip_x, flip_y;
    Rgb color;
    float alpha;
    Blend blend;
  };
  std::vector<Deferred> deferred_;
  std::vector<std::pair<std::size_t, Command>> shown_scratch_;
  Rect expected_hidden_;
  // What the window holds in the occluder's box since the last present into
  // it: the occluder and the draws over it there. While a frame draws the
  // same, that box is not drawn again.
  struct KeptBox {
    bool valid = false;
    const std::uint32_t* window = nullptr;
    int stride_bytes = 0;
    Rect box;
    std::vector<Command> draws;
  };
  KeptBox kept_;
  std::vector<Command> occluded_scratch_;
  bool keep_occluded_ = false;  // during a present that leaves the kept box alone
  std::unordered_map<LineKey, Line, LineKeyHash> lines_;
  static constexpr std::size_t kLinesBudgetBytes = 4U << 20U;
  std::size_t lines_bytes_ = 0;
  static constexpr int kBandsPerThread = 4;
  BandPool pool_;
  int bands_;
};

}  // namespace vaultmire::platform
