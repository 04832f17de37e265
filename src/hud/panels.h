// The crew panels and the HUD over the views.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::hud {

// The HUD over one living player's crew member's view: top bar or indicator
// backdrop, facing indicator, minimap and (two players) the splitter. A dead
// member's view gets nothing here; its static view draws its own marks.
void draw_view_hud(Game& game, int player);
// Which crew members have an enemy in their room (enemy_near), and in
// game.ambient.other_alarm whether one that no player controls does.
void update_crew_alerts(Game& game);
// The lower bar with the four crew panels.
void draw_lower_bar(Game& game);

}  // namespace vaultmire::hud
