#include "shell/launcher.h"

#include <cstdio>

#include "shell/game.h"

namespace vaultmire::shell {

int read_api_settings(Game& game) {
  platform::Platform& p = game.platform;
  int driver_choice = 0;
  if (p.file_kind("api.dat") != 1) return driver_choice;
  const int stream = p.open_read("api.dat");
  if (stream == 0) return driver_choice;
  if (p.read_int(stream) == kApiMark) {
    const int value = p.read_int(stream);
    // A file cut short, or a value other than the two drivers, keeps OpenGL.
    if (!p.end_of_stream(stream) && (value == 0 || value == 1)) driver_choice = value;
  }
  p.close_file(stream);
  return driver_choice;
}

void save_api_settings(Game& game, int driver_choice) {
  platform::Platform& p = game.platform;
  if (p.file_kind("api.dat") == 1) p.delete_file("api.dat");
  const int stream = p.open_write("api.dat");
  if (stream == 0) return;  // an unwritable folder: the game runs on without it
  p.write_int(stream, kApiMark);
  p.write_int(stream, driver_choice);
  p.close_file(stream);
}

// The launcher window comes later; until then the game starts with the driver
// api.dat names.
int run_launcher(Game& game) { return read_api_settings(game) + 1; }

namespace {

bool open_with(Game& game, int launch_choice) {
  platform::Platform& p = game.platform;
  if (launch_choice == kPlayOpenGL) {
    p.select_driver(platform::Driver::OpenGL);
    if (!p.open_window(1024, 768, 32, 60)) return false;
    game.graphics_mode = 0;
    return true;
  }
  p.select_driver(platform::Driver::Direct3D7);
  if (p.mode_available(1024, 768, 32, 60)) {
    if (!p.open_window(1024, 768, 32, 60)) return false;
    game.graphics_mode = 1;
    return true;
  }
  if (!p.open_window(1024, 768, 32, 0)) return false;
  game.graphics_mode = 2;
  return true;
}

}  // namespace

bool open_game_window(Game& game, int launch_choice) {
  if (open_with(game, launch_choice)) return true;
  const int other = launch_choice == kPlayOpenGL ? kPlayDirect3D7 : kPlayOpenGL;
  std::fprintf(stderr, "vaultmire: trying the %s renderer instead\n", other == kPlayOpenGL ? "OpenGL" : "software");
  return open_with(game, other);
}

}  // namespace vaultmire::shell
