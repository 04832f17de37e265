#include "platform/sdl_backend.h"

#include <time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/picture_lift.h"
#include "platform/sdl_keymap.h"
#include "platform/sdl_x11_guard.h"
#include "platform/sdl_x11_window.h"

namespace vaultmire::platform {

namespace {

Uint8 clamp_byte(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }
Uint8 alpha_byte(float a) { return static_cast<Uint8>(std::clamp(std::lround(a * 255.0F), 0L, 255L)); }

int render_driver_index(std::string_view name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
  }
  return -1;
}

SDL_Texture* make_texture(SDL_Renderer* renderer, int width, int height, const std::vector<std::uint8_t>& rgba,
                          bool filtered) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (t == nullptr) return nullptr;
  SDL_UpdateTexture(t, nullptr, rgba.data(), width * 4);
  SDL_SetTextureScaleMode(t, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

// A rectangle of the picture where every pixel is opaque: the run of opaque
// pixels through the middle of the middle row, grown up and down while the
// rows stay opaque over it. Empty for a small picture or a see-through middle.
Rect opaque_rect(const Pixels& pixels) {
  constexpr int kSmallest = 32;
  const int w = pixels.width, h = pixels.height;
  if (w < kSmallest || h < kSmallest) return {};
  auto opaque = [&](int x, int y) { return pixels.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] == 255; };
  const int middle_x = w / 2, middle_y = h / 2;
  if (!opaque(middle_x, middle_y)) return {};
  int left = middle_x, right = middle_x + 1;
  while (left > 0 && opaque(left - 1, middle_y)) --left;
  while (right < w && opaque(right, middle_y)) ++right;
  auto row_opaque = [&](int y) {
    for (int x = left; x < right; ++x) {
      if (!opaque(x, y)) return false;
    }
    return true;
  };
  int top = middle_y, bottom = middle_y + 1;
  while (top > 0 && row_opaque(top - 1)) --top;
  while (bottom < h && row_opaque(bottom)) ++bottom;
  return {left, top, right - left, bottom - top};
}

// The largest picture given a framed copy (see SdlBackend::queue_triangle).
constexpr int kFramedMaxSide = 16;

// The picture in the middle of a frame of transparent black one picture and
// a pixel wide all round: three times its size and two pixels more.
std::vector<std::uint8_t> framed_pixels(const Pixels& pixels) {
  const int w = 3 * pixels.width + 2, h = 3 * pixels.height + 2;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
  const auto row_bytes = static_cast<std::size_t>(pixels.width) * 4;
  for (int y = 0; y < pixels.height; ++y) {
    const auto to = (static_cast<std::size_t>(y + pixels.height + 1) * w + pixels.width + 1) * 4;
    std::copy_n(pixels.rgba.begin() + static_cast<std::ptrdiff_t>(y * row_bytes), row_bytes,
                out.begin() + static_cast<std::ptrdiff_t>(to));
  }
  return out;
}

// The frame clock: CLOCK_MONOTONIC, the clock clock_nanosleep can wait on.
std::int64_t monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// SDL falls back to its invisible offscreen driver when no display answers;
// a player would be left with a game nobody can see. Tests ask for it by name.
bool real_display() {
  const std::string_view current = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (current != "offscreen" && current != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && current == asked;
}

}  // namespace

SdlBackend::SdlBackend() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS);
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pads: the keyboard alone
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);   // the X server's key events, for real re-presses
  start_ns_ = monotonic_ns();
  mix_ = std::make_unique<SdlMix>();
}

SdlBackend::~SdlBackend() {
  close_window();
  close_pads();
  mix_.reset();
  SDL_Quit();
}

// --- Window ----------------------------------------------------------------------

bool SdlBackend::open_window(const WindowRequest& request) {
  close_window();
  failure_ = {};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !real_display()) {
    failure_ = {true, "no display to open a window on (is DISPLAY set?)"};
    return false;
  }
  const bool opened = request.driver == Driver::Direct3D7 ? create_cpu_window(request) : create_gl_window(request);
  if (!opened) {
    close_window();
    return false;
  }
  width_ = request.width;
  height_ = request.height;
  // The game window follows the launcher's: take the keyboard at once. The
  // buttons start up: a release that reached the closed window is lost, and
  // SDL's own button state would keep the button held.
  SDL_RaiseWindow(window_);
  buttons_ = 0;
  forget_presses();
  focused_ = true;
  game_window_ = request.depth != 0;
  if (game_window_) grant_fullscreen();
  update_letterbox();
  clip_ = {-1, -1, -1, -1};
  if (renderer_ != nullptr && !choose_gl_target()) {
    failure_.reason = SDL_GetError();
    close_window();
    return false;
  }
  next_frame_input();
  return true;
}

bool SdlBackend::create_gl_window(const WindowRequest& request) {
  const int index = render_driver_index("opengl");
  if (index < 0) {
    failure_.reason = "SDL has no opengl renderer";
    return false;
  }
  return create_window_and_renderer(request, index);
}

// The software driver: a plain window whose surface takes our frame.
bool SdlBackend::create_cpu_window(const WindowRequest& request) {
  SdlCpuRenderer::prepare_window_surface();
  const Uint32 flags = request.depth == 0 ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.width,
                             request.height, flags);
  if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
    failure_.reason = SDL_GetError();
    return false;
  }
  cpu_ = std::make_unique<SdlCpuRenderer>(window_, request.width, request.height, default_thread_count());
  cpu_->set_brightness(picture_.brightness);  // the player's, set before the window opened
  return true;
}

// A broken GL stack fails here, in SDL or as an X error; the guard turns the
// X error into a failure the caller can fall back from.
bool SdlBackend::create_window_and_renderer(const WindowRequest& request, int driver_index) {
  XErrorGuard guard;
  Uint32 flags = request.depth == 0 ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (request.driver == Driver::OpenGL) flags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.width,
                             request.height, flags);
  if (window_ == nullptr) {
    failure_.reason = SDL_GetError();
    return false;
  }
  guard.watch(window_);
  const Uint32 renderer_flags = SDL_RENDERER_TARGETTEXTURE |
                                (request.driver == Driver::OpenGL ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
  renderer_ = SDL_CreateRenderer(window_, driver_index, renderer_flags);
  if (renderer_ == nullptr) {
    failure_.reason = SDL_GetError();
    return false;
  }
  gl_flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  return true;
}

void SdlBackend::close_window() {
  // A button pressed in this window must be released here: SDL would never
  // see the release once the window is gone and would hold the button down
  // for the next window, swallowing its first click.
  for (int waited = 0; window_ != nullptr && waited < 1000; waited += 5) {
    SDL_PumpEvents();
    if (SDL_GetMouseState(nullptr, nullptr) == 0) break;
    SDL_Delay(5);
  }
  for (Texture& t : textures_) {
    for (SDL_Texture* tex : {t.plain, t.mask, t.shade, t.framed}) {
      if (tex != nullptr) SDL_DestroyTexture(tex);
    }
    t = {};
  }
  textures_.clear();
  batch_ = {};
  pending_clear_.reset();
  font_texture_ = 0;
  cpu_.reset();
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  target_ = nullptr;
  gl_flush_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  buttons_ = 0;
  forget_presses();
  cursor_known_ = false;
}

void SdlBackend::set_window_title(const std::string& title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

bool SdlBackend::mode_available(int width, int height, int depth, int hertz) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    const int bits = static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8;
    const bool depth_ok = bits == depth || static_cast<int>(SDL_BITSPERPIXEL(mode.format)) == depth;
    if (mode.w == width && mode.h == height && depth_ok && (hertz == 0 || mode.refresh_rate == hertz)) return true;
  }
  return false;
}

bool SdlBackend::close_requested() {
  const bool requested = close_request_;
  close_request_ = false;
  return requested;
}

Rect SdlBackend::desktop_bounds() {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GetDisplayBounds(0, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}

bool SdlBackend::window_position(int& x, int& y) {
  if (window_ == nullptr) return false;
  SDL_GetWindowPosition(window_, &x, &y);
  return true;
}

void SdlBackend::move_window(int x, int y) {
  if (window_ == nullptr) return;
  // Mouse events from before the move are relative to the old place: take
  // them in first.
  pump_events();
  SDL_SetWindowPosition(window_, x, y);
  follow_cursor();
}

// The X server's answer is exact. Elsewhere: while the cursor is over the
// window, its place there is exact; outside it the global position is what
// the window system last reported.
bool SdlBackend::cursor_position(int& x, int& y) {
  if (const auto pointer = query_pointer(window_)) {
    x = pointer->root_x;
    y = pointer->root_y;
    return true;
  }
  if (window_ != nullptr && SDL_GetMouseFocus() == window_ && cursor_known_) {
    x = cursor_x_;
    y = cursor_y_;
    return true;
  }
  SDL_GetGlobalMouseState(&x, &y);
  if (window_ != nullptr) {
    // Not over the window: never report a point inside it.
    int wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window_, &wx, &wy);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (x >= wx && x < wx + ww && y >= wy && y < wy + wh) x = wx - 1;
  }
  return true;
}

std::string SdlBackend::renderer_name() const {
  if (cpu_) return "pixman";
  SDL_RendererInfo info;
  if (renderer_ == nullptr || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
  return info.name;
}

namespace {

// GL_RENDERER of a context made on `window`, or nothing.
std::optional<std::string> context_renderer(SDL_Window* window) {
  constexpr unsigned int kGlRenderer = 0x1F01;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) return std::nullopt;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
  std::optional<std::string> out;
  if (name != nullptr) out = reinterpret_cast<const char*>(name);
  SDL_GL_DeleteContext(context);
  return out;
}

}  // namespace

// A hidden 1 x 1 window with a GL context of its own: nothing shows, and a
// broken GL stack's X error only means there is no answer.
std::optional<std::string> SdlBackend::gl_renderer() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !real_display()) return std::nullopt;
  SDL_Window* window = nullptr;
  std::optional<std::string> name;
  {
    XErrorGuard guard;
    window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return std::nullopt;
    guard.watch(window);
    name = context_renderer(window);
  }
  SDL_DestroyWindow(window);
  return name;
}

// The frame is drawn into a fixed-size target and scaled into the window with
// black bars, so full screen on any desktop shows the whole 1024 x 768 frame.
void SdlBackend::update_letterbox() {
  // The window's own pixels: the renderer's output size would be the
  // target's while the frame target is bound.
  int out_w = width_, out_h = height_;
  if (window_ != nullptr) SDL_GetWindowSizeInPixels(window_, &out_w, &out_h);
  double scale = std::min(static_cast<double>(out_w) / width_, static_cast<double>(out_h) / height_);
  // Sharp: the largest whole multiple that fits (a window smaller than the
  // frame still gets it all, smoothed).
  if (picture_.sharp && scale >= 1.0) scale = std::floor(scale);
  const int w = static_cast<int>(width_ * scale), h = static_cast<int>(height_ * scale);
  letterbox_ = {(out_w - w) / 2, (out_h - h) / 2, w, h};
  // Whole multiples stay sharp; any other scale is smoothed, so text and thin
  // lines keep their shape.
  const bool whole = w % width_ == 0 && h % height_ == 0;
  if (target_ != nullptr) SDL_SetTextureScaleMode(target_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

void SdlBackend::pump_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT:
        close_request_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) close_request_ = true;
        window_event(event.window);
        break;
      case SDL_SYSWMEVENT:
        raw_key_event(*event.syswm.msg);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // A press SDL took for auto-repeat after a real release is a press.
        if (event.type == SDL_KEYDOWN && std::exchange(next_press_fresh_, false)) event.key.repeat = 0;
        desktop_key(event.key);
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && focused_ &&
            std::find(swallowed_.begin(), swallowed_.end(), event.key.keysym.scancode) == swallowed_.end()) {
          pressed_keys_.set(static_cast<std::size_t>(event.key.keysym.scancode));
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        pad_added(event.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        pad_removed(event.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        pad_button_event(event.cbutton);
        break;
      case SDL_CONTROLLERAXISMOTION:
        pad_axis_event(event.caxis);
        break;
      case SDL_MOUSEMOTION:
        if (!from_this_window(event.motion.windowID)) break;
        place_cursor(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (!from_this_window(event.button.windowID)) break;
        // The event's x/y are SDL's last motion position relative to where
        // the window was then: stale once the window has moved. Only with
        // no place known yet do they say more than nothing.
        if (!cursor_known_) place_cursor(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
          buttons_ |= SDL_BUTTON(event.button.button);
          pressed_buttons_ |= SDL_BUTTON(event.button.button);
        }
        if (event.type == SDL_MOUSEBUTTONUP) buttons_ &= ~SDL_BUTTON(event.button.button);
        break;
      default:
        break;
    }
  }
  follow_pointer();
  follow_cursor();
  move_pointer_by_pads();
  refresh_keys();
}

void SdlBackend::raw_key_event(const SDL_SysWMmsg& message) {
  const auto key = raw_key(message);
  if (!key || key->keycode < 0 || key->keycode >= static_cast<int>(raw_released_.size())) return;
  const auto code = static_cast<std::size_t>(key->keycode);
  if (!key->pressed) {
    raw_released_.set(code);
    return;
  }
  next_press_fresh_ = raw_released_.test(code);
  raw_released_.reset(code);
}

// The reads of the next frame begin: the presses the frame just shown has
// read are dropped, and every press since (even one already let go) is read
// as down by the next frame.
void SdlBackend::next_frame_input() {
  pressed_keys_ &= ~keys_read_;
  pressed_buttons_ &= ~buttons_read_;
  for (Pad& p : pads_) p.pressed &= ~p.read;
  pump_events();
  keys_read_ = pressed_keys_;
  buttons_read_ = pressed_buttons_;
  for (Pad& p : pads_) p.read = p.pressed;
}

// The keys as the game reads them until the next pump: held or pressed since
// the last frame, less the Enter of an Alt+Enter.
void SdlBackend::refresh_keys() {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    keys_[i] = (static_cast<int>(i) < count && state[i] != 0) || pressed_keys_.test(i) ? 1 : 0;
  }
  for (SDL_Scancode sc : swallowed_) keys_[static_cast<std::size_t>(sc)] = 0;
}

void SdlBackend::forget_presses() {
  pressed_keys_.reset();
  keys_read_.reset();
  pressed_buttons_ = buttons_read_ = 0;
  keys_.fill(0);
  for (Pad& p : pads_) p.pressed = p.read = {};
}

// Mouse events still queued for a window that has closed (the launcher's)
// say nothing about the window open now.
bool SdlBackend::from_this_window(Uint32 window_id) const {
  return window_ != nullptr && window_id == SDL_GetWindowID(window_);
}

// A point in window coordinates, as the frame's pixels: the frame is scaled
// into the letterbox, and the window's pixels may be denser than its points.
void SdlBackend::set_mouse_from_window_point(int wx, int wy) {
  int win_w = 1, win_h = 1, out_w = 1, out_h = 1;
  SDL_GetWindowSize(window_, &win_w, &win_h);
  SDL_GetWindowSizeInPixels(window_, &out_w, &out_h);
  const double px = wx * static_cast<double>(out_w) / std::max(win_w, 1);
  const double py = wy * static_cast<double>(out_h) / std::max(win_h, 1);
  mouse_x_ = static_cast<int>(std::floor((px - letterbox_.x) * width_ / std::max(letterbox_.w, 1)));
  mouse_y_ = static_cast<int>(std::floor((py - letterbox_.y) * height_ / std::max(letterbox_.h, 1)));
}

// The cursor's place on the desktop, from a mouse event of this window.
void SdlBackend::place_cursor(int wx, int wy) {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  cursor_x_ = x + wx;
  cursor_y_ = y + wy;
  cursor_known_ = true;
}

// Where the X server has the pointer now, while it is over the window or a
// button holds it there: exact however the window moved since the last
// mouse event (or opened under a still pointer).
void SdlBackend::follow_pointer() {
  const auto pointer = query_pointer(window_);
  if (!pointer || (!pointer->in_window && buttons_ == 0)) return;
  cursor_x_ = pointer->root_x;
  cursor_y_ = pointer->root_y;
  cursor_known_ = true;
}

// SDL's mouse position is relative to where the window was at the last mouse
// event, so after the window moves under a still cursor it would be stale.
// The cursor's place on the desktop minus where the window is now stays
// exact. With no event since the cursor left the window it keeps its last
// value inside. (SDL's global mouse state is no help: under X it is not
// refreshed when the pointer is warped.)
void SdlBackend::follow_cursor() {
  if (window_ == nullptr || !cursor_known_) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  set_mouse_from_window_point(cursor_x_ - x, cursor_y_ - y);
}

// --- Frame -----------------------------------------------------------------------

void SdlBackend::clear(Rgb color) {
  if (cpu_) cpu_->compositor().clear(color);
  if (renderer_ == nullptr) return;
  batch_.vertices.clear();  // nothing drawn before a clear can show
  batch_.indices.clear();
  pending_clear_ = color;
}

// The clear waits for the frame's first draw (or its present, or a read), so
// that llvmpipe clears in the same pass as it draws: made straight after a
// present, a finish of that frame would also rasterise the next one's clear
// as a pass of its own.
void SdlBackend::apply_clear() {
  if (!pending_clear_) return;
  const Rgb color = *pending_clear_;
  pending_clear_.reset();
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_ = {-1, -1, -1, -1};
  SDL_SetRenderDrawColor(renderer_, clamp_byte(color.r), clamp_byte(color.g), clamp_byte(color.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlBackend::present(int) {
  if (cpu_) {
    update_letterbox();  // the window manager may resize the window at any time
    cpu_->present(letterbox_);
    next_frame_input();
    return;
  }
  if (renderer_ == nullptr) return;
  apply_clear();
  flush_batch();
  compose_window();
  SDL_RenderPresent(renderer_);
  // Swapping an offscreen window does not flush: without this, llvmpipe
  // would bin frame after frame into scenes of tens of MB before drawing any.
  if (gl_flush_ != nullptr) gl_flush_();
  update_letterbox();  // the window manager may resize the window at any time
  choose_gl_target();
  next_frame_input();
}

// The frame's target scaled into the window's letterbox, black round it, and
// lifted by the player's brightness: the frame blended over itself.
void SdlBackend::compose_window() {
  if (target_ == nullptr || SDL_GetRenderTarget(renderer_) != target_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, target_, nullptr, &letterbox_);
  if (picture_.brightness <= 0) return;
  const SDL_BlendMode lift =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  const auto k = static_cast<Uint8>(lift_colour(picture_.brightness));
  SDL_SetTextureBlendMode(target_, lift);
  SDL_SetTextureColorMod(target_, k, k, k);
  SDL_RenderCopy(renderer_, target_, nullptr, &letterbox_);
  SDL_SetTextureColorMod(target_, 255, 255, 255);
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
}

void SdlBackend::set_picture(const Picture& picture) {
  picture_ = picture;
  if (cpu_) cpu_->set_brightness(picture.brightness);
  if (window_ != nullptr && width_ > 0 && height_ > 0) update_letterbox();
}

Pixels SdlBackend::read_window() {
  Pixels out;
  if (window_ == nullptr) return out;
  update_letterbox();
  if (cpu_) {
    cpu_->present(letterbox_);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return out;
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    SDL_ConvertPixels(out.width, out.height, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), out.width * 4);
    return out;
  }
  if (renderer_ == nullptr) return out;
  apply_clear();
  flush_batch();
  const bool through_target = target_ != nullptr && SDL_GetRenderTarget(renderer_) == target_;
  compose_window();
  SDL_GetRendererOutputSize(renderer_, &out.width, &out.height);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), out.width * 4);
  if (through_target) SDL_SetRenderTarget(renderer_, target_);
  return out;
}

// A window of exactly the frame's size takes the draws itself; any other
// gets the frame drawn into its own target and scaled into the letterbox,
// one copy a present (drawing everything at the larger size would cost a
// CPU rasteriser more than that copy).
bool SdlBackend::choose_gl_target() {
  // The brightness lift blends the frame over itself, so it needs the frame's own target.
  const bool direct = letterbox_.x == 0 && letterbox_.y == 0 && letterbox_.w == width_ && letterbox_.h == height_ &&
                      picture_.brightness <= 0;
  if (!direct && target_ == nullptr) {
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (target_ == nullptr) return false;
    update_letterbox();
  }
  SDL_SetRenderTarget(renderer_, direct ? nullptr : target_);
  clip_ = {-1, -1, -1, -1};
  return true;
}

int SdlBackend::upload_image(const Pixels& pixels, bool filtered) {
  if (cpu_ && pixels.width > 0 && pixels.height > 0) return cpu_->compositor().add_picture(pixels, filtered);
  if (renderer_ == nullptr || pixels.width <= 0 || pixels.height <= 0) return 0;
  Texture t;
  t.live = true;
  t.width = pixels.width;
  t.height = pixels.height;
  t.filtered = filtered;
  t.plain = make_texture(renderer_, pixels.width, pixels.height, pixels.rgba, filtered);
  if (!filtered && pixels.width <= kFramedMaxSide && pixels.height <= kFramedMaxSide) {
    t.framed = make_texture(renderer_, 3 * pixels.width + 2, 3 * pixels.height + 2, framed_pixels(pixels), false);
  }
  t.opaque = opaque_rect(pixels);
  bool two_levels = true;
  for (std::size_t i = 3; i < pixels.rgba.size() && two_levels; i += 4) {
    two_levels = pixels.rgba[i] == 0 || pixels.rgba[i] == 255;
  }
  if (!two_levels) {
    std::vector<std::uint8_t> copy = pixels.rgba;
    for (std::size_t i = 3; i < copy.size(); i += 4) copy[i] = copy[i] >= 128 ? 255 : 0;
    t.mask = make_texture(renderer_, pixels.width, pixels.height, copy, filtered);
  }
  textures_.push_back(t);
  return static_cast<int>(textures_.size());
}

// The picture drawn over white: its colour blended toward white by its
// alpha, opaque, so multiplying by it leaves the screen unchanged where the
// picture is transparent.
SDL_Texture* SdlBackend::shade_copy(Texture& t) {
  if (t.shade != nullptr || t.plain == nullptr) return t.shade;
  flush_batch();
  t.shade = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, t.width, t.height);
  if (t.shade == nullptr) return nullptr;
  SDL_SetTextureScaleMode(t.shade, t.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t.shade);
  SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
  SDL_RenderClear(renderer_);
  SDL_SetTextureColorMod(t.plain, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.plain, 255);
  SDL_SetTextureBlendMode(t.plain, SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, t.plain, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, frame);
  clip_ = {-1, -1, -1, -1};
  return t.shade;
}

void SdlBackend::release_image(int texture) {
  if (cpu_) cpu_->compositor().remove_picture(texture);
  if (renderer_ != nullptr) flush_batch();
  if (texture < 1 || texture > static_cast<int>(textures_.size())) return;
  Texture& t = textures_[static_cast<std::size_t>(texture - 1)];
  for (SDL_Texture* tex : {t.plain, t.mask, t.shade, t.framed}) {
    if (tex != nullptr) SDL_DestroyTexture(tex);
  }
  t = {};
}

void SdlBackend::set_font(int texture, int cell_w, int cell_h) {
  font_texture_ = texture;
  glyph_w_ = cell_w;
  glyph_h_ = cell_h;
}

SDL_Texture* SdlBackend::texture_for(Texture& t, Blend blend) {
  switch (blend) {
    case Blend::Mask:
      return t.mask != nullptr ? t.mask : t.plain;
    case Blend::Shade:
      return shade_copy(t);
    default:
      return t.plain;
  }
}

void SdlBackend::apply_clip(const Rect& clip) {
  if (clip == clip_) return;
  clip_ = clip;
  const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlBackend::draw(const DrawCall& call, int texture) {
  if ((renderer_ == nullptr && !cpu_) || call.clip.w <= 0 || call.clip.h <= 0) return;
  if (call.kind == DrawCall::Kind::Text) {
    draw_text(call);
    return;
  }
  if (cpu_) {
    cpu_->compositor().draw(call, texture);
    return;
  }
  if (texture < 1 || texture > static_cast<int>(textures_.size()) || call.dest.w <= 0 || call.dest.h <= 0) return;
  apply_clear();
  Texture& t = textures_[static_cast<std::size_t>(texture - 1)];
  SDL_Texture* tex = texture_for(t, call.blend);
  if (tex == nullptr) return;
  const bool global_alpha = call.blend == Blend::Alpha || call.blend == Blend::Light;
  const Uint8 alpha = global_alpha ? alpha_byte(call.alpha) : 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (call.blend == Blend::Solid) mode = SDL_BLENDMODE_NONE;
  if (call.blend == Blend::Light) mode = SDL_BLENDMODE_ADD;
  if (call.blend == Blend::Shade) mode = SDL_BLENDMODE_MOD;
  if (call.rotation != 0.0F || call.flip_x || call.flip_y) {
    const Quad corners = turned_corners(call);
    if (!reaches_clip(corners, call.clip)) return;
    const bool framed = t.framed != nullptr && tex == t.plain && call.source == Rect{0, 0, t.width, t.height} &&
                        (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD);
    if (framed) {
      queue_triangle(t, mode, call, alpha, corners);
    } else {
      queue_quad(tex, t, mode, call, alpha, corners);
    }
    return;
  }
  const SDL_FPoint top_left{static_cast<float>(call.dest.x), static_cast<float>(call.dest.y)};
  const SDL_FPoint bottom_right{top_left.x + static_cast<float>(call.dest.w), top_left.y + static_cast<float>(call.dest.h)};
  if (!reaches_clip(std::array{top_left, bottom_right}, call.clip)) return;
  const bool opaque_blend = call.blend == Blend::Mask || (call.blend == Blend::Alpha && alpha == 255);
  if (opaque_blend) drop_hidden_triangles(t, call);
  flush_batch();
  SDL_SetTextureColorMod(tex, clamp_byte(call.color.r), clamp_byte(call.color.g), clamp_byte(call.color.b));
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_SetTextureBlendMode(tex, mode);
  apply_clip(call.clip);
  const SDL_Rect src{call.source.x, call.source.y, call.source.w, call.source.h};
  const SDL_Rect dst{call.dest.x, call.dest.y, call.dest.w, call.dest.h};
  SDL_RenderCopy(renderer_, tex, &src, &dst);
}

// The corners of a draw on the screen: its destination turned clockwise
// about the pivot, in the order top-left, top-right, bottom-right,
// bottom-left of the unturned picture.
SdlBackend::Quad SdlBackend::turned_corners(const DrawCall& call) {
  const auto x0 = static_cast<float>(call.dest.x), y0 = static_cast<float>(call.dest.y);
  const float x1 = x0 + static_cast<float>(call.dest.w), y1 = y0 + static_cast<float>(call.dest.h);
  const float cx = x0 + call.pivot_x, cy = y0 + call.pivot_y;
  const double radians = call.rotation * 3.14159265358979323846 / 180.0;
  const auto c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
  auto turn = [&](float x, float y) { return SDL_FPoint{cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c}; };
  return {turn(x0, y0), turn(x1, y0), turn(x1, y1), turn(x0, y1)};
}

// Draws wholly outside their viewport never reach SDL: false when the box
// round `corners` misses the clip.
bool SdlBackend::reaches_clip(std::span<const SDL_FPoint> corners, const Rect& clip) {
  float left = 1e30F, top = 1e30F, right = -1e30F, bottom = -1e30F;
  for (const SDL_FPoint& p : corners) {
    left = std::min(left, p.x), top = std::min(top, p.y), right = std::max(right, p.x), bottom = std::max(bottom, p.y);
  }
  return right > static_cast<float>(clip.x) && left < static_cast<float>(clip.x + clip.w) &&
         bottom > static_cast<float>(clip.y) && top < static_cast<float>(clip.y + clip.h);
}

// Turned and mirrored draws wait as triangles of one batch while the
// texture, blend and viewport stay the same; the tint and alpha ride on the
// vertices.
void SdlBackend::start_batch(SDL_Texture* tex, SDL_BlendMode mode, const Rect& clip) {
  const bool same = batch_.texture == tex && batch_.mode == mode && batch_.clip == clip;
  if (!batch_.vertices.empty() && !same) flush_batch();
  batch_.texture = tex;
  batch_.mode = mode;
  batch_.clip = clip;
}

void SdlBackend::queue_quad(SDL_Texture* tex, const Texture& t, SDL_BlendMode mode, const DrawCall& call, Uint8 alpha,
                            const Quad& corners) {
  start_batch(tex, mode, call.clip);
  const float tw = static_cast<float>(std::max(t.width, 1)), th = static_cast<float>(std::max(t.height, 1));
  float u0 = static_cast<float>(call.source.x) / tw, u1 = static_cast<float>(call.source.x + call.source.w) / tw;
  float v0 = static_cast<float>(call.source.y) / th, v1 = static_cast<float>(call.source.y + call.source.h) / th;
  if (call.flip_x) std::swap(u0, u1);
  if (call.flip_y) std::swap(v0, v1);
  const SDL_Color colour{clamp_byte(call.color.r), clamp_byte(call.color.g), clamp_byte(call.color.b), alpha};
  const std::array<SDL_FPoint, 4> uv{SDL_FPoint{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  const int base = static_cast<int>(batch_.vertices.size());
  for (std::size_t i = 0; i < 4; ++i) batch_.vertices.push_back({corners[i], colour, uv[i]});
  for (const int i : {0, 1, 2, 0, 2, 3}) batch_.indices.push_back(base + i);
}

// llvmpipe sets up every triangle on the main thread, so a small picture
// drawn whole goes as one triangle instead of a quad's two: the triangle on
// the quad's top and left edges, twice their length, over the framed copy.
// Its half beyond the quad samples the transparent frame, which blending and
// adding leave as it was; the frame is wide enough for the texture
// coordinates to stay inside the copy (SDL refuses any outside 0..1) however
// the picture is mirrored.
void SdlBackend::queue_triangle(const Texture& t, SDL_BlendMode mode, const DrawCall& call, Uint8 alpha,
                                const Quad& corners) {
  start_batch(t.framed, mode, call.clip);
  const float tw = static_cast<float>(3 * t.width + 2), th = static_cast<float>(3 * t.height + 2);
  float u0 = static_cast<float>(t.width + 1) / tw, u1 = static_cast<float>(2 * t.width + 1) / tw;
  float v0 = static_cast<float>(t.height + 1) / th, v1 = static_cast<float>(2 * t.height + 1) / th;
  if (call.flip_x) std::swap(u0, u1);
  if (call.flip_y) std::swap(v0, v1);
  auto twice = [](SDL_FPoint from, SDL_FPoint to) { return SDL_FPoint{2 * to.x - from.x, 2 * to.y - from.y}; };
  const SDL_Color colour{clamp_byte(call.color.r), clamp_byte(call.color.g), clamp_byte(call.color.b), alpha};
  const SDL_FPoint top_left{u0, v0};
  const int base = static_cast<int>(batch_.vertices.size());
  batch_.vertices.push_back({corners[0], colour, top_left});
  batch_.vertices.push_back({twice(corners[0], corners[1]), colour, twice(top_left, {u1, v0})});
  batch_.vertices.push_back({twice(corners[0], corners[3]), colour, twice(top_left, {u0, v1})});
  for (const int i : {0, 1, 2}) batch_.indices.push_back(base + i);
}

// An unscaled draw about to cover the batch's last triangles with opaque
// pixels: the triangles wholly inside them would never show, and llvmpipe
// would still set each up. (The menu panel hides a quarter of the specks.)
void SdlBackend::drop_hidden_triangles(const Texture& t, const DrawCall& call) {
  if (batch_.indices.empty() || call.dest.w != call.source.w || call.dest.h != call.source.h) return;
  const Rect in_picture = intersect(t.opaque, call.source);
  const Rect cover = intersect({call.dest.x + in_picture.x - call.source.x, call.dest.y + in_picture.y - call.source.y,
                                   in_picture.w, in_picture.h},
                                  call.clip);
  if (empty(cover)) return;
  const auto left = static_cast<float>(cover.x), top = static_cast<float>(cover.y);
  const auto right = static_cast<float>(cover.x + cover.w), bottom = static_cast<float>(cover.y + cover.h);
  auto hidden = [&](const SDL_FPoint& p) { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; };
  std::size_t kept = 0;
  for (std::size_t i = 0; i + 2 < batch_.indices.size(); i += 3) {
    const bool covered = hidden(batch_.vertices[static_cast<std::size_t>(batch_.indices[i])].position) &&
                         hidden(batch_.vertices[static_cast<std::size_t>(batch_.indices[i + 1])].position) &&
                         hidden(batch_.vertices[static_cast<std::size_t>(batch_.indices[i + 2])].position);
    if (covered) continue;
    std::copy_n(batch_.indices.begin() + static_cast<std::ptrdiff_t>(i), 3,
                batch_.indices.begin() + static_cast<std::ptrdiff_t>(kept));
    kept += 3;
  }
  batch_.indices.resize(kept);
}

// The batch goes to SDL at most 128 triangles a call: llvmpipe goes over
// every vertex of a draw each time its small vertex buffer fills, so one call
// of the menus' thousand specks would cost the square of its size.
void SdlBackend::flush_batch() {
  if (batch_.vertices.empty()) return;
  constexpr std::size_t kCallIndices = 3 * 128;
  SDL_SetTextureColorMod(batch_.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(batch_.texture, 255);
  SDL_SetTextureBlendMode(batch_.texture, batch_.mode);
  apply_clip(batch_.clip);
  std::array<int, kCallIndices> call_indices{};
  for (std::size_t first = 0; first < batch_.indices.size(); first += kCallIndices) {
    const std::size_t count = std::min(kCallIndices, batch_.indices.size() - first);
    // A triangle's first index is its lowest and its last its highest, and
    // neither goes down from one triangle to the next: a call takes the
    // vertices from its first index to its last.
    const int lowest = batch_.indices[first], highest = batch_.indices[first + count - 1];
    for (std::size_t i = 0; i < count; ++i) call_indices[i] = batch_.indices[first + i] - lowest;
    SDL_RenderGeometry(renderer_, batch_.texture, batch_.vertices.data() + lowest, highest - lowest + 1,
                       call_indices.data(), static_cast<int>(count));
  }
  batch_.vertices.clear();
  batch_.indices.clear();
}

void SdlBackend::draw_text(const DrawCall& call) {
  if (cpu_) {
    cpu_->compositor().draw_text(call, font_texture_, glyph_w_, glyph_h_);
    return;
  }
  if (font_texture_ < 1 || font_texture_ > static_cast<int>(textures_.size())) return;
  apply_clear();
  flush_batch();
  SDL_Texture* tex = textures_[static_cast<std::size_t>(font_texture_ - 1)].plain;
  if (tex == nullptr) return;
  SDL_SetTextureColorMod(tex, clamp_byte(call.color.r), clamp_byte(call.color.g), clamp_byte(call.color.b));
  SDL_SetTextureAlphaMod(tex, call.blend == Blend::Alpha ? alpha_byte(call.alpha) : 255);
  SDL_SetTextureBlendMode(tex, call.blend == Blend::Light ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  apply_clip(call.clip);
  int x = call.dest.x;
  for (const char ch : call.text) {
    const auto code = static_cast<unsigned char>(ch);
    const SDL_Rect src{code % 16 * glyph_w_, code / 16 * glyph_h_, glyph_w_, glyph_h_};
    const SDL_Rect dst{x, call.dest.y, glyph_w_, glyph_h_};
    SDL_RenderCopy(renderer_, tex, &src, &dst);
    x += glyph_w_;
  }
}

Pixels SdlBackend::read_frame() {
  if (cpu_) return cpu_->compositor().read_rgba();
  Pixels out;
  if (renderer_ == nullptr) return out;
  apply_clear();
  flush_batch();
  out.width = width_;
  out.height = height_;
  out.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
  SDL_RenderSetClipRect(renderer_, nullptr);
  clip_ = {-1, -1, -1, -1};
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), width_ * 4);
  return out;
}

// --- Sound -----------------------------------------------------------------------

int SdlBackend::load_sound(std::span<const unsigned char> wav, bool loop) { return mix_->load_sound(wav, loop); }
int SdlBackend::play_sound(int sound) { return mix_->play_sound(sound); }
int SdlBackend::new_channel() { return mix_->new_channel(); }
void SdlBackend::stop_channel(int channel) { mix_->stop_channel(channel); }
void SdlBackend::pause_channel(int channel) { mix_->pause_channel(channel); }
void SdlBackend::resume_channel(int channel) { mix_->resume_channel(channel); }
bool SdlBackend::channel_playing(int channel) { return mix_->channel_playing(channel); }
void SdlBackend::set_sound_class(int sound, SoundClass cls) { mix_->set_sound_class(sound, cls); }
void SdlBackend::set_volumes(const Volumes& volumes) { mix_->set_volumes(volumes); }

// --- Input and clock -------------------------------------------------------------

// Keys read up while the window has no focus, and Enter stays up after an
// Alt+Enter until it is let go; a key pressed and let go since the last frame
// reads down in this one; a pad adds the keys its layout names.
bool SdlBackend::key_down(int vk) {
  if (pad_key_down(vk)) return true;
  if (!focused_) return false;
  return vk_down(keys_.data(), SDL_GetModState(), vk);
}

bool SdlBackend::mouse_down(int button) {
  if (button == 1 && pad_click()) return true;
  const Uint32 down = buttons_ | pressed_buttons_;
  if (button == 1) return (down & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  if (button == 2) return (down & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
  return false;
}

int SdlBackend::mouse_x() { return mouse_x_; }
int SdlBackend::mouse_y() { return mouse_y_; }

double SdlBackend::now_ms() { return static_cast<double>(monotonic_ns() - start_ns_) / 1e6; }

// Sleeps to the deadline on the clock itself (no drift from relative sleeps),
// waking a little early and spinning the last stretch. The kernel wakes us
// late by an amount that depends on the machine and its load: we ask to wake
// as early as it has been late lately, plus a margin, and spin only that.
void SdlBackend::sleep_until(double ms) {
  constexpr std::int64_t kMarginNs = 20'000, kMostEarlyNs = 1'000'000;
  const std::int64_t deadline = start_ns_ + static_cast<std::int64_t>(ms * 1e6);
  const std::int64_t wake = deadline - std::min(wake_late_ns_ + kMarginNs, kMostEarlyNs);
  if (monotonic_ns() < wake) {
    const timespec at{static_cast<time_t>(wake / 1'000'000'000), static_cast<long>(wake % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    // How late lately: toward a later wake-up quickly, but by at most 10 us
    // a frame (one stall must not make every frame spin), toward an earlier
    // one slowly.
    constexpr std::int64_t kMostRiseNs = 10'000;
    const std::int64_t late = monotonic_ns() - wake;
    wake_late_ns_ += late > wake_late_ns_ ? std::min((late - wake_late_ns_) / 2, kMostRiseNs)
                                          : -(wake_late_ns_ - late) / 16;
  }
  while (monotonic_ns() < deadline) {
  }
}

}  // namespace vaultmire::platform
