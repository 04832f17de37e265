// The crew panels and the HUD over the views.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

// The HUD over one player's view.
void draw_view_hud(Game& game, int player);
// Which crew members have an enemy in their room.
void update_crew_alerts(Game& game);
// The lower bar with the four crew panels.
void draw_lower_bar(Game& game);

}  // namespace vaultmire::hud
