// The cost of a whole play frame on the real renderers, offscreen: a new game
// in the purple room, one or two players, unpaced.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "crew/control.h"
#include "platform/sdl_backend.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "world/world_map.h"

namespace {

using vaultmire::Game;
using vaultmire::platform::Driver;

// The first argument picks the driver, the second the number of players. Backend, platform and
// game each build on the one before, so their declaration order also gives the right order of
// destruction.
void BM_PlayFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  vaultmire::platform::SdlBackend backend;
  vaultmire::platform::Platform p(backend, "/tmp");
  p.select_driver(static_cast<Driver>(state.range(0)));
  if (!p.open_window(1024, 768, 0, 0)) {
    state.SkipWithError("renderer not available");
    return;
  }
  auto game = std::make_unique<Game>(p);
  Game& g = *game;
  vaultmire::crew::create_crew_table(g);
  vaultmire::shell::load_game_assets(g);
  vaultmire::world::load_world_map(g);
  g.players = static_cast<int>(state.range(1));
  // These fields are set by hand to enter play directly, without passing through the title menu,
  // which the other benchmarks select with game_state 0.
  g.game_in_progress = 1;
  g.warm_up_armed = 1;
  g.game_state = 100;
  // One frame runs untimed, so that work done only on the first frame stays out of the
  // measurement.
  vaultmire::shell::run_frame(g);
  for (auto _ : state) vaultmire::shell::run_frame(g);
  state.SetLabel(backend.renderer_name());
}
BENCHMARK(BM_PlayFrame)
    ->Args({static_cast<int>(Driver::OpenGL), 1})
    ->Args({static_cast<int>(Driver::Direct3D7), 1})
    ->Args({static_cast<int>(Driver::OpenGL), 2})
    ->Args({static_cast<int>(Driver::Direct3D7), 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
