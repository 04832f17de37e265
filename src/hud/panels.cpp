#include "hud/panels.h"

#include "shell/game.h"

namespace vaultmire::hud {

void draw_view_hud(Game&, int) {}

void update_crew_alerts(Game&) {}

void draw_lower_bar(Game&) {}

}  // namespace vaultmire::hud
