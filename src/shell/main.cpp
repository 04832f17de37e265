// Vaultmire: the program entry. One game record, one platform, the frame loop.
#include <memory>

#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/platform/sdl_backend.h"
#include "shell/startup.h"

int main() {
  using namespace vaultmire;
  platform::SdlBackend backend;
  platform::Platform platform(backend, platform::default_settings_folders());
  auto game = std::make_unique<Game>(platform);
  try {
    if (!shell::start_up(*game)) return 1;
    for (;;) shell::run_frame(*game);
  } catch (const platform::ProgramEnded&) {
    return 0;
  }
}
