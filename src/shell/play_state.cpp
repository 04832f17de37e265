#include "shell/play_state.h"

#include "crew/control.h"
#include "hostiles/enemy_update.h"
#include "hostiles/records.h"
#include "hostiles/relocation.h"
#include "hud/alarms.h"
#include "hud/minimap.h"
#include "hud/panels.h"
#include "shell/game.h"
#include "view/darkness.h"
#include "view/room_view.h"
#include "world/new_game.h"

namespace vaultmire::shell {

namespace {

// What the players do, then the world answers.
void update_world(Game& game) {
  hostiles::update_records(game);
  crew::crew_pass(game);
  hostiles::countdown_kill_locks(game);
  view::glow_step(game);
  hostiles::update_enemies(game);
  view::update_flicker(game, view::kPlayFlash);
}

// Each view is followed by its HUD; the view of a dead crew member is its
// static view.
void draw_screen(Game& game) {
  for (int player = 1; player <= game.players; ++player) {
    view::draw_player_view(game, player);
    hud::draw_view_hud(game, player);
  }
  hud::update_crew_alerts(game);
  hud::update_alarms(game);
  hud::draw_lower_bar(game);
  hud::draw_f1_hint(game);
}

}  // namespace

// The order of a play frame: every subsystem has its fixed turn here.
void play_frame(Game& game) {
  world::warm_up_images(game);
  hud::minimap_key(game);
  crew::update_players(game);
  update_world(game);
  draw_screen(game);
}

}  // namespace vaultmire::shell
