// One run of the game's start-up in a fresh process, for the benchmarks:
// the launcher's window and first frame, PLAY to the first title frame with
// the driver named on the command line, two seconds of the title menu and
// five of the heavy play scene; then the peak memory. Prints
// "launcher_ms X startup_ms Y peak_mb Z" and the resident memory at the end,
// anonymous and file-backed. On the software driver, which never loads
// OpenGL, it then asks OpenGL its renderer as a first start does, and adds
// "gl_probe_ms P gl_probe_peak_mb Q": what that question costs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/sdl_backend.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/heavy_scene.h"

namespace {

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A figure of /proc/self/status, in MB.
double status_mb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key) {
    if (key == field) {
      status >> kb;
      break;
    }
  }
  return static_cast<double>(kb) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vaultmire;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool software = argc > 1 && std::string(argv[1]) == "software";
  char dir_template[] = "/tmp/vaultmire-probe-XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (dir == nullptr) return 1;

  auto t = Clock::now();
  platform::SdlBackend backend;
  platform::Platform p(backend, dir);
  auto game = std::make_unique<Game>(p);
  // The launcher's window, as the launcher opens it, and one frame.
  p.select_driver(platform::Driver::Direct3D7);
  if (!p.open_window(480, 360, 0, 60)) return 1;
  p.clear_screen();
  p.present();
  const double launcher = ms_since(t);
  p.close_window();

  t = Clock::now();
  if (!shell::start_game_window(*game, software ? shell::kPlayDirect3D7 : shell::kPlayOpenGL)) return 1;
  shell::run_frame(*game);
  const double start = ms_since(t);

  for (int i = 0; i < 120; ++i) shell::run_frame(*game);
  vmtest::start_heavy_scene(*game);
  for (int i = 0; i < 300; ++i) shell::run_frame(*game);

  std::printf("launcher_ms %.1f startup_ms %.1f peak_mb %.1f anon_mb %.1f file_mb %.1f", launcher, start,
              status_mb("VmHWM:"), status_mb("RssAnon:"), status_mb("RssFile:"));
  if (software) {
    t = Clock::now();
    const bool answered = p.gl_renderer().has_value();
    std::printf(" gl_probe_ms %.1f gl_probe_peak_mb %.1f%s", ms_since(t), status_mb("VmHWM:"),
                answered ? "" : " (OpenGL gave no answer)");
  }
  std::printf("\n");
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
