// The one game record: every table of the game, owned by the frame loop and
// passed by reference to every routine. The platform is reached through it.
#pragma once

#include "crew/crew.h"
#include "ending/end_state.h"
#include "ending/game_stats.h"
#include "frontend/frontend_state.h"
#include "hostiles/enemies.h"
#include "hostiles/haunting.h"
#include "hostiles/records.h"
#include "hud/ambient.h"
#include "hud/scare_interlude.h"
#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/colours.h"
#include "shell/input.h"
#include "shell/menu_keys.h"
#include "shell/program.h"
#include "shell/state_blocks.h"
#include "view/view_state.h"
#include "world/world_map.h"

namespace vaultmire {

namespace shell {
// Frames per second, counted by the frame loop (and the launcher).
struct FpsCounter {
  int frames = 0;
  int last_update = 0;  // millisecs of the last update
  int fps = 0;
};
}  // namespace shell

struct Game {
  explicit Game(platform::Platform& p) : platform(p), blocks(shell::game_blocks()) {}

  platform::Platform& platform;
  shell::StateBlocks blocks;

  // The shell's values.
  int game_state = 0;
  int graphics_mode = 0;  // 0 OpenGL, 1 Direct3D 7 at 60 Hz, 2 Direct3D 7 paced by frame_ticker
  int frame_ticker = 0;
  shell::FpsCounter fps_counter;
  int debug_overlay = 0;
  int game_in_progress = 0;
  int players = 1;
  int warm_up_armed = 0;  // the first play frame of a game draws every picture once
  shell::ColourTable colour_table = shell::make_colour_table();
  shell::Program* program = nullptr;  // the program around the game, if any (not owned)

  shell::InputTables input;
  shell::MenuKeysState menu_keys;  // the keyboard's choice in the menus
  shell::AssetSlots assets;
  frontend::FrontendState front;
  crew::CrewState crew;
  hostiles::EnemyTable enemies{};
  hostiles::Records records;  // effect and death lists
  hostiles::StareFlags stare;  // the haunted paintings' per-view flags
  hud::AmbientState ambient;
  hud::InterludeState interlude;  // what the scare interlude shows and for how long
  world::WorldState world;
  ending::EndState end;
  ending::GameStats game_stats;
  view::ViewState view;
};

}  // namespace vaultmire
