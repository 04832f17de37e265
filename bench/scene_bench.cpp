// Frame cost of the game's real scenes on both drivers, offscreen (no X):
// the heavy play scene (two players, dark rooms with the torch windows, an
// alien lunging in each view, slime, minimap, lower bar) drawn by our backend
// and, frame about frame, the same draw list straight through plain SDL (the
// floor); the title menu; and, in a fresh process per driver, the start-up
// from PLAY to the first title frame and the peak memory.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_backend.h"
#include "platform/sdl_backend.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "support/frame_replay.h"
#include "support/heavy_scene.h"

namespace {

using vaultmire::platform::Blend;
using vaultmire::platform::DrawCall;
using vaultmire::platform::Driver;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Spread {
  double min = 0, median = 0, worst = 0;
};

Spread spread_of(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

void report(benchmark::State& state, const std::string& prefix, const Spread& s) {
  state.counters[prefix + "min_ms"] = s.min;
  state.counters[prefix + "med_ms"] = s.median;
  state.counters[prefix + "worst_ms"] = s.worst;
}

void offscreen() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// llvmpipe rasterises on its own threads after the draws return, and the
// swap of an offscreen window does not wait for it (under X it does): a frame
// is timed until its pixels are done, ours and the floor's alike.
class FinishFrame {
 public:
  FinishFrame() : finish_(reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"))) {}
  void operator()() const {
    if (finish_ != nullptr && SDL_GL_GetCurrentContext() != nullptr) finish_();
  }

 private:
  void (*finish_)();
};

// A scene's draw list, as the headless backend recorded it: the heavy play
// scene or a frame of the title menu.
enum class Scene { Heavy, Title };
struct RecordedScene {
  explicit RecordedScene(Scene scene)
      : platform(backend, "/tmp"), game(std::make_unique<vaultmire::Game>(platform)) {
    platform.open_window(1024, 768, 32, 60);
    if (scene == Scene::Heavy) {
      vmtest::set_up_heavy_scene(*game);
    } else {
      vaultmire::shell::load_game_assets(*game);
      game->game_state = 0;
    }
    vaultmire::shell::run_frame(*game);
  }
  vaultmire::platform::HeadlessBackend backend;
  vaultmire::platform::Platform platform;
  std::unique_ptr<vaultmire::Game> game;
};

// Plain SDL: one texture per picture, every call one SDL_RenderCopyEx
// straight to the window with SDL's own blend mode.
class PlainSdl {
 public:
  explicit PlainSdl(Driver driver) {
    // The software renderer presents through its window surface, as ours does.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool gl = driver == Driver::OpenGL;
    window_ = SDL_CreateWindow("floor", 0, 0, 1024, 768, gl ? SDL_WINDOW_OPENGL : 0);
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == (gl ? "opengl" : "software")) index = i;
    }
    if (window_ != nullptr && index >= 0) renderer_ = SDL_CreateRenderer(window_, index, 0);
  }
  ~PlainSdl() {
    for (auto& [_, t] : textures_) SDL_DestroyTexture(t);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  bool ok() const { return renderer_ != nullptr; }
  int upload(const vaultmire::platform::Pixels& p, bool filtered) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
    SDL_SetTextureScaleMode(t, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    textures_[++last_] = t;
    return last_;
  }
  void set_font(int id) { font_ = id; }
  void clear(vaultmire::platform::Rgb) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  void draw(const DrawCall& call, int id) {
    const bool text = call.kind == DrawCall::Kind::Text;
    SDL_Texture* t = textures_[text ? font_ : id];
    if (t == nullptr) return;
    const SDL_Rect clip{call.clip.x, call.clip.y, call.clip.w, call.clip.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetTextureColorMod(t, static_cast<Uint8>(call.color.r), static_cast<Uint8>(call.color.g),
                           static_cast<Uint8>(call.color.b));
    const bool faded = call.blend == Blend::Alpha || call.blend == Blend::Light;
    SDL_SetTextureAlphaMod(t, faded ? static_cast<Uint8>(call.alpha * 255) : 255);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (call.blend == Blend::Solid) mode = SDL_BLENDMODE_NONE;
    if (call.blend == Blend::Light) mode = SDL_BLENDMODE_ADD;
    if (call.blend == Blend::Shade) mode = SDL_BLENDMODE_MOD;
    SDL_SetTextureBlendMode(t, mode);
    if (text) {
      int x = call.dest.x;
      for (const char ch : call.text) {
        const auto code = static_cast<unsigned char>(ch);
        const SDL_Rect src{code % 16 * 8, code / 16 * 16, 8, 16}, dst{x, call.dest.y, 8, 16};
        SDL_RenderCopy(renderer_, t, &src, &dst);
        x += 8;
      }
      return;
    }
    const SDL_Rect src{call.source.x, call.source.y, call.source.w, call.source.h};
    const SDL_Rect dst{call.dest.x, call.dest.y, call.dest.w, call.dest.h};
    const SDL_Point pivot{static_cast<int>(call.pivot_x), static_cast<int>(call.pivot_y)};
    const int flip = (call.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (call.flip_y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, t, &src, &dst, call.rotation, &pivot, static_cast<SDL_RendererFlip>(flip));
  }
  void present() { SDL_RenderPresent(renderer_); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<int, SDL_Texture*> textures_;
  int last_ = 0, font_ = 0;
};

// A recorded scene's draws straight through plain SDL: the floor ours is
// measured against.
struct Floor {
  Floor(const RecordedScene& scene, Driver driver) : plain(driver), replay(scene.platform, scene.backend.last_frame()) {
    if (plain.ok()) replay.upload(plain);
  }
  double frame_ms(const FinishFrame& finish) {
    const auto t = Clock::now();
    replay.draw(plain);
    plain.present();
    finish();
    return ms_since(t);
  }
  PlainSdl plain;
  vmtest::FrameReplay<PlainSdl> replay;
};

void report_with_floor(benchmark::State& state, const std::vector<double>& frames, const std::vector<double>& floors) {
  const Spread f = spread_of(frames), p = spread_of(floors);
  report(state, "", f);
  report(state, "floor_", p);
  state.counters["ratio"] = f.median / p.median;
}

// Our backend and plain SDL draw the heavy scene in turn, frame about frame,
// so that the ratio holds on a busy machine.
void BM_HeavyScene(benchmark::State& state) {
  offscreen();
  const auto driver = static_cast<Driver>(state.range(0));
  RecordedScene scene(Scene::Heavy);
  vaultmire::platform::SdlBackend backend;
  if (!backend.open_window({1024, 768, 0, 0, driver, "heavy"})) {
    state.SkipWithError("driver not available");
    return;
  }
  vmtest::FrameReplay<vmtest::BackendTarget> ours(scene.platform, scene.backend.last_frame());
  vmtest::BackendTarget target{backend};
  ours.upload(target);
  Floor floor(scene, driver);
  if (!floor.plain.ok()) {
    state.SkipWithError("plain SDL renderer not available");
    return;
  }
  const FinishFrame finish;
  std::vector<double> frames, floors;
  for (auto _ : state) {
    const auto t = Clock::now();
    ours.draw(target);
    backend.present(0);
    finish();
    frames.push_back(ms_since(t));
    floors.push_back(floor.frame_ms(finish));
  }
  report_with_floor(state, frames, floors);
  state.counters["draws"] = static_cast<double>(scene.backend.last_frame().size());
  state.SetLabel(backend.renderer_name());
}
BENCHMARK(BM_HeavyScene)
    ->Arg(static_cast<int>(Driver::Direct3D7))
    ->Arg(static_cast<int>(Driver::OpenGL))
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The title menu on the driver the benchmark names, its pictures loaded.
struct TitleRig {
  TitleRig() : platform(backend, "/tmp") {}
  bool open(benchmark::State& state, int hz) {
    offscreen();
    platform.select_driver(static_cast<Driver>(state.range(0)));
    if (!platform.open_window(1024, 768, 0, hz)) {
      state.SkipWithError("driver not available");
      return false;
    }
    game = std::make_unique<vaultmire::Game>(platform);
    vaultmire::shell::load_game_assets(*game);
    game->game_state = 0;
    return true;
  }
  vaultmire::platform::SdlBackend backend;
  vaultmire::platform::Platform platform;
  std::unique_ptr<vaultmire::Game> game;
};

// The title menu, whole frames through the game's frame loop, unpaced; then,
// for scale, one recorded title frame's draws straight through plain SDL (the
// floor), timed apart so that the second window does not slow ours.
void BM_TitleMenu(benchmark::State& state) {
  TitleRig rig;
  if (!rig.open(state, 0)) return;
  vaultmire::Game& game = *rig.game;
  vaultmire::shell::run_frame(game);
  const FinishFrame finish;
  std::vector<double> frames;
  for (auto _ : state) {
    const auto t = Clock::now();
    vaultmire::shell::run_frame(game);
    finish();
    frames.push_back(ms_since(t));
  }
  const RecordedScene scene(Scene::Title);
  Floor floor(scene, static_cast<Driver>(state.range(0)));
  if (!floor.plain.ok()) {
    state.SkipWithError("plain SDL renderer not available");
    return;
  }
  std::vector<double> floors;
  for (std::size_t i = 0; i < frames.size(); ++i) floors.push_back(floor.frame_ms(finish));
  report_with_floor(state, frames, floors);
  state.SetLabel(rig.backend.renderer_name());
}
BENCHMARK(BM_TitleMenu)
    ->Arg(static_cast<int>(Driver::Direct3D7))
    ->Arg(static_cast<int>(Driver::OpenGL))
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double cpu_seconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The title menu paced at 60 frames a second, as a player idles on it: the
// rate held, and the share of a core the main thread and the whole process
// use.
void BM_TitleAt60(benchmark::State& state) {
  TitleRig rig;
  if (!rig.open(state, 60)) return;
  vaultmire::Game& game = *rig.game;
  // The rate is counted from the end of the first frame timed: the frame
  // before may have ended late, with the next one due soon after.
  vaultmire::shell::run_frame(game);
  const double thread0 = cpu_seconds(RUSAGE_THREAD), process0 = cpu_seconds(RUSAGE_SELF);
  const auto start = Clock::now();
  std::vector<double> intervals;
  Clock::time_point first, last;
  for (auto _ : state) {
    vaultmire::shell::run_frame(game);
    const auto now = Clock::now();
    if (first == Clock::time_point{}) {
      first = now;
    } else {
      intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    }
    last = now;
  }
  const double wall = ms_since(start) / 1000.0;
  state.counters["fps"] = static_cast<double>(intervals.size()) / std::chrono::duration<double>(last - first).count();
  state.counters["main_cpu_pct"] = 100.0 * (cpu_seconds(RUSAGE_THREAD) - thread0) / wall;
  state.counters["process_cpu_pct"] = 100.0 * (cpu_seconds(RUSAGE_SELF) - process0) / wall;
  report(state, "interval_", spread_of(intervals));
  state.SetLabel(rig.backend.renderer_name());
}
BENCHMARK(BM_TitleAt60)
    ->Arg(static_cast<int>(Driver::Direct3D7))
    ->Arg(static_cast<int>(Driver::OpenGL))
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A fresh process per driver: PLAY to the first title frame, then title and
// play frames, and the process's peak memory; after the software run, what a
// first start's question to OpenGL costs.
void BM_StartUpAndMemory(benchmark::State& state) {
  const bool software = state.range(0) == static_cast<int>(Driver::Direct3D7);
  const std::string command = std::string(VAULTMIRE_PROBE) + (software ? " software" : " opengl");
  for (auto _ : state) {
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
      state.SkipWithError("probe did not start");
      return;
    }
    double launcher = 0, start = 0, peak = 0, gl_probe = 0, gl_probe_peak = 0;
    const int read = std::fscanf(out, "launcher_ms %lf startup_ms %lf peak_mb %lf", &launcher, &start, &peak);
    const bool probed = std::fscanf(out, " anon_mb %*f file_mb %*f gl_probe_ms %lf gl_probe_peak_mb %lf", &gl_probe,
                                    &gl_probe_peak) == 2;
    if (pclose(out) != 0 || read != 3) {
      state.SkipWithError("probe failed");
      return;
    }
    if (probed) {
      state.counters["first_start_gl_probe_ms"] = gl_probe;
      state.counters["first_start_gl_probe_peak_MB"] = gl_probe_peak;
    }
    state.counters["launcher_ms"] = launcher;
    state.counters["startup_ms"] = start;
    state.counters["peak_MB"] = peak;
  }
  state.SetLabel(software ? "software" : "opengl");
}
BENCHMARK(BM_StartUpAndMemory)
    ->Arg(static_cast<int>(Driver::Direct3D7))
    ->Arg(static_cast<int>(Driver::OpenGL))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
