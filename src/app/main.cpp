// Vaultmire: the program entry. The command line, then one run of the game on
// the real backend.
#include <cstdio>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/session.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"

int main(int argc, char** argv) {
  using namespace vaultmire;
  // Leaves out argv[0], the program's name. The views point into argv, which lasts as long as
  // main.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParsedCommandLine parsed = app::parse_command_line(args);
  // Checked before the mode, so a faulty command line ends with status 2 whatever mode was parsed.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vaultmire: %s (see --help)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.mode == app::Options::Mode::Version) {
    std::printf("%s\n", app::version_text().c_str());
    return 0;
  }
  if (parsed.options.mode == app::Options::Mode::Help) {
    std::fputs(app::usage_text().data(), stdout);
    return 0;
  }
  app::SessionFiles files;
  // The files are opened before the backend is made, so a failure here ends the program with no
  // backend to close down.
  if (const std::string error = app::open_session_files(parsed.options, files); !error.empty()) {
    std::fprintf(stderr, "vaultmire: %s\n", error.c_str());
    return 2;
  }
  platform::SdlBackend backend;
  return app::run_session(parsed.options, std::move(files), backend, platform::default_settings_folders());
}
