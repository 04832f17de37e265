/*
 * Turns the game's calls, made with integer handles, into resolved calls on the backend. A picture
 * is found by name, decoded, stored in images_ and uploaded when a window is open; otherwise
 * open_window uploads it later. Draw calls combine the stored picture with the current draw state
 * into a DrawCall that already holds whole-pixel rectangles. Handles are table index plus one, so
 * 0 stands for failure and unknown handles are ignored.
 */
#include "platform/platform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/band_pool.h"
#include "platform/embedded.h"
#include "platform/png_decode.h"
#include "platform/screenshot.h"
#include "platform/stream.h"

namespace vaultmire::platform {

namespace fs = std::filesystem;

// One loaded picture, owned by images_. The texels can come and go, but the size, cell layout and
// handle point stay, so drawing and size queries work without them.
struct Platform::ImageEntry {
  Pixels pixels;  // width and height always; the texels until a backend has its own copy
  std::span<const unsigned char> png;  // embedded bytes to decode again, empty for others
  Rgb mask_color;                      // in force when it was loaded
  bool filtered = false;
  // 0 means no backend texture: not uploaded yet, or the window was closed.
  int texture = 0;
  int cell_w = 0, cell_h = 0;
  // Frames are counted from cell `first` of the sheet; a picture without cells is one frame.
  int first = 0, count = 1;
  float handle_x = 0, handle_y = 0;
};

namespace {

constexpr std::string_view kFontFile = "font.png";
// Bounds the loop in present, which would otherwise spin for as long as the backend reports
// another request.
constexpr int kMaxScreenshotsAFrame = 1000;

}  // namespace

Platform::Platform(Backend& backend, fs::path settings_dir)
    : Platform(backend, SettingsFolders{std::move(settings_dir), {}}) {}

// The backend is held by reference and not owned, so it must outlive this object.
Platform::Platform(Backend& backend, SettingsFolders folders)
    : backend_(backend),
      settings_dir_(std::move(folders.write)),
      settings_read_also_(std::move(folders.read_also)),
      settings_apart_(std::move(folders.apart)),
      settings_apart_folder_(std::move(folders.apart_folder)) {}

// Defined here because the header only forward-declares ImageEntry and ScreenshotSaver, and
// destroying a unique_ptr needs the complete type.
Platform::~Platform() = default;

// --- Window and frame ----------------------------------------------------------

void Platform::set_app_title(std::string_view title) {
  app_title_ = title;
  // The open window takes the new name too, so the game window is not left
  // with the launcher's caption.
  if (window_open_) {
    backend_.set_window_title(app_title_);
    window_title_ = app_title_;
  }
}

bool Platform::open_window(int width, int height, int depth, int hertz) {
  WindowRequest request{width, height, depth, hertz, driver_, app_title_};
  // A failed open returns before any member changes, so the recorded size, title and clip stay as
  // they were.
  if (!backend_.open_window(request)) return false;
  window_ = request;
  window_open_ = true;
  window_title_ = app_title_;
  // Only the clip is reset to the whole window; colour, scale, rotation, origin and blend carry
  // over from before.
  state_.clip = {0, 0, width, height};
  next_present_ms_ = backend_.now_ms();
  // Textures belong to a window's renderer: give the new one every picture.
  for (auto& entry : images_) {
    // A freed picture leaves a null entry in the table, hence the test.
    if (entry) upload(*entry);
  }
  upload_font();
  return true;
}

void Platform::upload_font() {
  // Cleared first, so a font that is absent or does not decode leaves 0 rather than a number from
  // an earlier window.
  font_texture_ = 0;
  const auto bytes = shell::embedded_file(kFontFile);
  if (!bytes) return;
  auto decoded = decode_png(*bytes);
  if (!decoded) return;
  font_texture_ = backend_.upload_image(decoded->pixels, false);
  backend_.set_font(font_texture_, kGlyphWidth, kGlyphHeight);
}

bool Platform::mode_available(int width, int height, int depth, int hertz) {
  return backend_.mode_available(width, height, depth, hertz);
}

void Platform::close_window() {
  if (!window_open_) return;
  for (auto& entry : images_) {
    // The numbers die with the window. Left in place, a later free_handle would release a texture
    // that no longer exists.
    if (entry) entry->texture = 0;
  }
  font_texture_ = 0;
  backend_.close_window();
  window_open_ = false;
}

void Platform::present() {
  int presses = 0;
  while (presses < kMaxScreenshotsAFrame && backend_.screenshot_requested()) ++presses;
  // Read before the backend presents, so the saved picture is the frame just drawn.
  if (presses > 0) take_screenshots(presses);
  backend_.present(window_.hertz);
  if (window_.hertz <= 0) return;
  // Our own pacer: vsync cannot be trusted, so frames are spaced by the clock.
  const double period = 1000.0 / window_.hertz;
  const double now = backend_.now_ms();
  // Each deadline builds on the last one, not on the current time, so a slightly late frame is
  // made up by a shorter sleep. At 50 Hz the period is 20 ms: with the deadline moved from 100 to
  // 120, a frame ready at 110 sleeps until 120, one ready at 130 does not sleep and the next aims
  // at 140. One ready at 161 is more than two periods late, so the count restarts from 161.
  next_present_ms_ += period;
  if (next_present_ms_ < now - 2 * period) next_present_ms_ = now;  // after a stall, start afresh
  if (next_present_ms_ > now) backend_.sleep_until(next_present_ms_);
}

// The frame as drawn, once for every press, into the pictures folder. Only
// the copy of the frame is made here; encoding and writing happen on the
// saver's thread.
void Platform::take_screenshots(int presses) {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  if (!screenshots_) screenshots_ = std::make_unique<ScreenshotSaver>();
  // The frame is read back once, however many presses there were, and all of them share one time.
  // Without a screenshot folder the pictures go to the settings folder.
  screenshots_->save(backend_.read_frame(), presses, screenshot_dir_.empty() ? settings_dir_ : screenshot_dir_, when);
}

void Platform::finish_screenshots() {
  if (screenshots_) screenshots_->wait();
}

void Platform::show_cursor(bool shown) {
  // The remembered value starts empty, and an empty optional equals neither true nor false, so the
  // first call reaches the backend whatever it asks for. The pad layouts and game keys below work
  // the same way.
  if (cursor_shown_ == shown) return;
  cursor_shown_ = shown;
  backend_.show_cursor(shown);
}

void Platform::set_pad_layouts(const PadLayouts& layouts) {
  if (pad_layouts_ == layouts) return;
  pad_layouts_ = layouts;
  backend_.set_pad_layouts(layouts);
}

void Platform::set_game_keys(const KeySet& keys) {
  if (game_keys_ == keys) return;
  game_keys_ = keys;
  backend_.set_game_keys(keys);
}

int Platform::create_timer(int hertz) {
  // A rate of zero or less falls back to 60 Hz, which also avoids dividing by zero.
  const double period = 1000.0 / (hertz > 0 ? hertz : 60);
  timers_.push_back({period, backend_.now_ms()});
  return static_cast<int>(timers_.size());
}

void Platform::wait_timer(int timer) {
  if (timer < 1 || timer > static_cast<int>(timers_.size())) return;
  Timer& t = timers_[static_cast<std::size_t>(timer - 1)];
  const double now = backend_.now_ms();
  // Paced like present, but with one period of tolerance. At 50 Hz with the tick moved to 120, a
  // call at 135 returns at once and the next tick stays at 140; a call at 145 is too late, so
  // ticks are counted from 145.
  t.next_ms += t.period_ms;
  if (t.next_ms < now - t.period_ms) t.next_ms = now;  // ticks missed long ago are dropped
  if (t.next_ms > now) backend_.sleep_until(t.next_ms);
}

// --- Images --------------------------------------------------------------------

int Platform::load_image(std::string_view name, int flags) {
  // A cell size of zero tells add_image to treat the whole picture as a single frame.
  return load_image_strip(name, 0, 0, 0, 1, flags);
}

int Platform::load_image_strip(std::string_view name, int cell_w, int cell_h, int first, int count, int flags) {
  const auto embedded = shell::embedded_name_of(name);
  if (!embedded) return 0;
  if (const auto ahead = decoded_ahead_.find(*embedded); ahead != decoded_ahead_.end()) {
    // Moved out before the erase, which destroys the map's element. A second load of the same name
    // therefore decodes the file itself.
    DecodedPng decoded = std::move(ahead->second);
    decoded_ahead_.erase(ahead);
    return add_image(std::move(decoded), shell::embedded_file(*embedded).value_or(std::span<const unsigned char>{}),
                     cell_w, cell_h, first, count, flags);
  }
  const auto bytes = shell::embedded_file(*embedded);
  if (!bytes) return 0;
  auto decoded = decode_png(*bytes);
  return decoded ? add_image(std::move(*decoded), *bytes, cell_w, cell_h, first, count, flags) : 0;
}

int Platform::load_image_png(std::span<const unsigned char> png, int cell_w, int cell_h, int first, int count,
                             int flags) {
  auto decoded = decode_png(png);
  // The empty span records that there is nothing to decode again, so upload keeps this picture's
  // texels for good.
  return decoded ? add_image(std::move(*decoded), {}, cell_w, cell_h, first, count, flags) : 0;
}

// libpng keeps no state between pictures: each thread decodes its own share,
// into pixels this thread allocated.
void Platform::decode_ahead(const std::vector<std::string>& names) {
  // Pictures from an earlier call that no load has claimed are dropped.
  decoded_ahead_.clear();
  std::vector<std::pair<std::string, PngDecoding>> work;
  for (const std::string& name : names) {
    const auto embedded = shell::embedded_name_of(name);
    const auto bytes = embedded ? shell::embedded_file(*embedded) : std::nullopt;
    // Unknown names are skipped here; their later load returns 0 by the ordinary path. The list
    // must be complete before the threads start, since growing it would move elements they are
    // using.
    if (bytes) work.emplace_back(std::string(*embedded), PngDecoding(*bytes));
  }
  // Not vector<bool>, which packs several flags into one byte: threads setting neighbouring flags
  // would then race.
  std::vector<char> decoded(work.size(), 0);
  const auto threads = static_cast<std::size_t>(default_thread_count());
  std::atomic<std::size_t> next{0};
  auto decode_some = [&] {
    // The atomic increment hands each index to exactly one thread, so no picture is decoded twice
    // and a slow one does not hold up the rest.
    for (std::size_t i = next++; i < work.size(); i = next++) decoded[i] = work[i].second.finish() ? 1 : 0;
  };
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread takes a share too; with a count of one, it does all the
  // work.
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(decode_some);
  decode_some();
  // The helpers use this function's locals by reference, and the results may be read only after
  // every helper has finished.
  for (std::thread& t : helpers) t.join();
  for (std::size_t i = 0; i < work.size(); ++i) {
    // Failed pictures are left out, so their load tries again. For a name listed twice, emplace
    // keeps the first.
    if (decoded[i] != 0) decoded_ahead_.emplace(work[i].first, std::move(work[i].second.result()));
  }
}

int Platform::add_image(DecodedPng decoded, std::span<const unsigned char> embedded_png, int cell_w, int cell_h,
                        int first, int count, int flags) {
  auto entry = std::make_unique<ImageEntry>();
  entry->pixels = std::move(decoded.pixels);
  entry->png = embedded_png;
  // Kept with the picture because set_mask_color may have changed by the time upload decodes it
  // again.
  entry->mask_color = mask_color_;
  finish_pixels(entry->pixels, decoded.has_alpha, mask_color_);
  // Compared as a whole value, not as bits: -1 filters, while kFlagMasked does not.
  entry->filtered = flags == kFlagDefaults;
  // Both cell sizes must be positive; otherwise `first` and `count` are ignored.
  const bool strip = cell_w > 0 && cell_h > 0;
  entry->cell_w = strip ? cell_w : entry->pixels.width;
  entry->cell_h = strip ? cell_h : entry->pixels.height;
  entry->first = strip ? std::max(first, 0) : 0;
  entry->count = strip ? std::max(count, 1) : 1;
  if (window_open_) upload(*entry);
  images_.push_back(std::move(entry));
  return static_cast<int>(images_.size());
}

// Hands the picture to the backend. A backend with its own copy lets the
// texels go when the embedded file can give them again for another window.
void Platform::upload(ImageEntry& entry) {
  // The texels were let go after an earlier upload, so they are rebuilt with the same mask colour
  // as the first time.
  if (entry.pixels.rgba.empty() && !entry.png.empty()) {
    auto decoded = decode_png(entry.png);
    if (!decoded) return;
    entry.pixels = std::move(decoded->pixels);
    finish_pixels(entry.pixels, decoded->has_alpha, entry.mask_color);
  }
  entry.texture = backend_.upload_image(entry.pixels, entry.filtered);
  if (backend_.upload_copies_pixels() && !entry.png.empty()) {
    entry.pixels.rgba.clear();
    // clear alone keeps the capacity; this asks for the memory back. Width and height stay, as
    // draw_image needs them.
    entry.pixels.rgba.shrink_to_fit();
  }
}

// Null for a handle out of range and also for a freed one, so callers need a single test.
Platform::ImageEntry* Platform::image_entry(int image) {
  if (image < 1 || image > static_cast<int>(images_.size())) return nullptr;
  return images_[static_cast<std::size_t>(image - 1)].get();
}

const Platform::ImageEntry* Platform::image_entry(int image) const {
  if (image < 1 || image > static_cast<int>(images_.size())) return nullptr;
  return images_[static_cast<std::size_t>(image - 1)].get();
}

void Platform::center_handle(int image) {
  if (ImageEntry* e = image_entry(image)) {
    // Half a cell, not half the sheet: a 32 by 32 cell gets 16, 16. The handle is in unscaled
    // picture pixels.
    e->handle_x = static_cast<float>(e->cell_w) * 0.5F;
    e->handle_y = static_cast<float>(e->cell_h) * 0.5F;
  }
}

void Platform::set_handle(int image, float x, float y) {
  if (ImageEntry* e = image_entry(image)) {
    e->handle_x = x;
    e->handle_y = y;
  }
}

int Platform::image_width(int image) const {
  const ImageEntry* e = image_entry(image);
  // The size of one frame, which for a strip is smaller than the whole sheet.
  return e ? e->cell_w : 0;
}

int Platform::image_height(int image) const {
  const ImageEntry* e = image_entry(image);
  return e ? e->cell_h : 0;
}

const Pixels* Platform::image_pixels(int image) const {
  const ImageEntry* e = image_entry(image);
  return e != nullptr && !e->pixels.rgba.empty() ? &e->pixels : nullptr;
}

bool Platform::image_filtered(int image) const {
  const ImageEntry* e = image_entry(image);
  return e != nullptr && e->filtered;
}

void Platform::free_handle(int image) {
  ImageEntry* e = image_entry(image);
  if (e == nullptr) return;
  if (e->texture != 0) backend_.release_image(e->texture);
  // The slot is emptied, not erased: erasing would shift every later handle. New pictures are
  // appended, so a freed handle is not given out again.
  images_[static_cast<std::size_t>(image - 1)].reset();
}

// --- Drawing -------------------------------------------------------------------

void Platform::set_blend(int blend) {
  // Other numbers leave the current blend in force.
  if (blend >= 1 && blend <= 5) state_.blend = static_cast<Blend>(blend);
}

// Copies the state as it is now, so setters called later do not alter this call.
void Platform::fill_state(DrawCall& call) const {
  call.scale_x = state_.scale_x;
  call.scale_y = state_.scale_y;
  call.rotation = state_.rotation;
  call.color = state_.color;
  call.alpha = state_.alpha;
  call.blend = state_.blend;
  call.origin_x = state_.origin_x;
  call.origin_y = state_.origin_y;
  call.clip = state_.clip;
}

namespace {

// Positions are rounded once, here, so that every renderer puts a picture on
// the same pixels (GL and software round fractional positions differently).
int to_pixel(float v) { return static_cast<int>(std::floor(v + 0.5F)); }

// Where the picture's left (or top) edge lands: the handle sits at `at`; a
// negative scale mirrors the picture about the handle.
float leading_edge(float at, float handle, int size, float scale) {
  // With a 32 pixel cell, handle 4 and position 100, scale 1 starts at 96 and covers 96 to 128.
  // Scale -1 gives 100 - 28 = 72 and covers 72 to 104, the mirror image about 100.
  return scale >= 0 ? at - handle * scale : at - (static_cast<float>(size) - handle) * -scale;
}

}  // namespace

void Platform::draw_image(int image, float x, float y, int frame) {
  const ImageEntry* e = image_entry(image);
  if (e == nullptr || frame < 0 || frame >= e->count) return;
  DrawCall call;
  call.image = image;
  call.frame = frame;
  call.x = x;
  call.y = y;
  fill_state(call);
  const int index = e->first + frame;
  // A sheet 128 wide with 32 pixel cells has 4 columns, so with first 2, frame 3 is cell 5: column
  // 1, row 1, source 32, 32. The outer max keeps the division below valid when a cell is wider
  // than the picture.
  const int columns = std::max(e->pixels.width / std::max(e->cell_w, 1), 1);
  call.source = {index % columns * e->cell_w, index / columns * e->cell_h, e->cell_w, e->cell_h};
  if (call.source.y + call.source.h > e->pixels.height) return;  // a frame beyond the picture
  const float at_x = x + static_cast<float>(state_.origin_x);
  const float at_y = y + static_cast<float>(state_.origin_y);
  const int left = to_pixel(leading_edge(at_x, e->handle_x, e->cell_w, state_.scale_x));
  const int top = to_pixel(leading_edge(at_y, e->handle_y, e->cell_h, state_.scale_y));
  // The far edge is rounded by itself and the size taken as the difference, so pictures laid edge
  // to edge meet without a gap. A 5 pixel cell at scale 1.5 drawn at 0 covers 0 to 8; the next, at
  // 7.5, covers 8 to 15.
  const int right = to_pixel(leading_edge(at_x, e->handle_x, e->cell_w, state_.scale_x) +
                             static_cast<float>(e->cell_w) * std::fabs(state_.scale_x));
  const int bottom = to_pixel(leading_edge(at_y, e->handle_y, e->cell_h, state_.scale_y) +
                              static_cast<float>(e->cell_h) * std::fabs(state_.scale_y));
  call.dest = {left, top, right - left, bottom - top};
  // The handle point measured from the corner of dest. Rotation is not worked into dest; it
  // travels in the call.
  call.pivot_x = at_x - static_cast<float>(left);
  call.pivot_y = at_y - static_cast<float>(top);
  // dest has no negative size, so mirroring has to be passed on separately.
  call.flip_x = state_.scale_x < 0;
  call.flip_y = state_.scale_y < 0;
  backend_.draw(call, e->texture);
}

void Platform::draw_text(std::string_view text, float x, float y) {
  DrawCall call;
  call.kind = DrawCall::Kind::Text;
  call.text = text;
  call.x = x;
  call.y = y;
  fill_state(call);
  const int left = to_pixel(x + static_cast<float>(state_.origin_x));
  const int top = to_pixel(y + static_cast<float>(state_.origin_y));
  // Measured at the font's own size; the scale is only carried in the call.
  call.dest = {left, top, text_width(text), kGlyphHeight};
  backend_.draw(call, font_texture_);
}

int Platform::text_width(std::string_view text) const {
  // One cell for each byte, which holds because the text is Latin-1: "abc" is 24 pixels wide.
  return static_cast<int>(text.size()) * kGlyphWidth;
}

// --- Sound ---------------------------------------------------------------------

int Platform::load_sound(std::string_view name, bool loop) {
  const auto embedded = shell::embedded_name_of(name);
  const auto bytes = embedded ? shell::embedded_file(*embedded) : std::nullopt;
  return bytes ? backend_.load_sound(*bytes, loop) : 0;
}

// A sound that failed to load has handle 0, so playing it does nothing and returns 0.
int Platform::play_sound(int sound) { return sound > 0 ? backend_.play_sound(sound) : 0; }

int Platform::new_channel() { return backend_.new_channel(); }

// An exception, not an exit call, so the stack unwinds and destructors run on the way to the
// handler.
void Platform::end_program() { throw ProgramEnded{}; }

}  // namespace vaultmire::platform
