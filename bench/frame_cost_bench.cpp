// Frame cost on the real renderers, offscreen (no X needed): many small
// rotated alpha sprites per frame, and the frame pacer's interval at 60 Hz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <png.h>

#include "platform/platform.h"
#include "platform/sdl_backend.h"

namespace {

using vaultmire::platform::Blend;
using vaultmire::platform::Driver;

// Builds the test picture in memory, so the benchmark needs no asset file. The colour is constant
// and only alpha varies: it falls linearly from the centre at (7.5, 7.5) to zero 8 pixels out.
// Pixel (7, 7) has d of about 0.088 and alpha 232; corner (0, 0) has d of about 1.33 and alpha 0.
std::vector<unsigned char> sprite_png() {
  const int w = 16, h = 16;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      const double d = std::hypot(x - 7.5, y - 7.5) / 8.0;
      rgba[i] = 220;
      rgba[i + 1] = 200;
      rgba[i + 2] = 160;
      rgba[i + 3] = static_cast<unsigned char>(d < 1 ? 255 * (1 - d) : 0);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only stores the bytes needed in size; the second call then encodes
  // into a buffer of that length.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<unsigned char> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  return out;
}

// The platform is built on the backend, so it is declared after it and destroyed before it.
// Callers must check ok before drawing.
struct Screen {
  explicit Screen(Driver driver, int hertz) {
    // The last argument 0 keeps a value already in the environment, so a caller can choose another
    // video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    backend = std::make_unique<vaultmire::platform::SdlBackend>();
    platform = std::make_unique<vaultmire::platform::Platform>(*backend, "/tmp");
    platform->select_driver(driver);
    ok = platform->open_window(1024, 768, 0, hertz);
  }
  std::unique_ptr<vaultmire::platform::SdlBackend> backend;
  std::unique_ptr<vaultmire::platform::Platform> platform;
  bool ok = false;
};

void BM_RotatedAlphaSprites(benchmark::State& state) {
  Screen screen(static_cast<Driver>(state.range(0)), 0);
  if (!screen.ok) {
    state.SkipWithError("renderer not available");
    return;
  }
  auto& p = *screen.platform;
  const auto png = sprite_png();
  const int sprite = p.load_image_png(png, 0, 0, 0, 1, 1);
  p.center_handle(sprite);
  // A fixed seed gives each run the same sequence of sprites, so timings compare like with like.
  p.seed_random(1);
  for (auto _ : state) {
    p.clear_screen();
    p.set_blend(Blend::Alpha);
    for (int i = 0; i < state.range(1); ++i) {
      p.set_alpha(static_cast<float>(p.rand(1, 100)) / 100.0F);
      p.set_rotation(static_cast<float>(p.rand(1, 360)));
      // Separate statements fix the order of the two draws; as arguments of one call their order
      // would be unspecified.
      const int y = p.rand(0, 768);
      const int x = p.rand(0, 1024);
      p.draw_image(sprite, static_cast<float>(x), static_cast<float>(y), 0);
    }
    p.present();
  }
  state.SetLabel(screen.backend->renderer_name());
}
BENCHMARK(BM_RotatedAlphaSprites)
    ->Args({static_cast<int>(Driver::OpenGL), 1000})
    ->Args({static_cast<int>(Driver::Direct3D7), 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The pacer: frames presented at 60 Hz, with the spread of their intervals.
void BM_PacedPresent60(benchmark::State& state) {
  Screen screen(Driver::Direct3D7, 60);
  if (!screen.ok) {
    state.SkipWithError("renderer not available");
    return;
  }
  auto& p = *screen.platform;
  std::vector<double> intervals;
  double last = screen.backend->now_ms();
  for (auto _ : state) {
    p.clear_screen();
    p.present();
    const double now = screen.backend->now_ms();
    intervals.push_back(now - last);
    last = now;
  }
  double mean = 0, worst = 0;
  // Interval 0 also holds the time between reading the clock and entering the loop, so both passes
  // start at 1: 600 frames give 599 intervals. The max avoids dividing by zero when there is just
  // one.
  for (std::size_t i = 1; i < intervals.size(); ++i) mean += intervals[i];
  mean /= static_cast<double>(std::max<std::size_t>(intervals.size() - 1, 1));
  // The largest distance from the mean either way: around a mean of 16.7, an interval of 12 counts
  // as 4.7.
  for (std::size_t i = 1; i < intervals.size(); ++i) worst = std::max(worst, std::fabs(intervals[i] - mean));
  state.counters["interval_ms"] = mean;
  state.counters["worst_dev_ms"] = worst;
}
BENCHMARK(BM_PacedPresent60)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
