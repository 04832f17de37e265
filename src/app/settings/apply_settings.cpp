/*
 * Hands the player's volumes, brightness and scaling to the platform; a later change takes effect
 * when apply_settings is called again.
 */
#include "app/settings/apply_settings.h"

#include "shell/game.h"

namespace vaultmire::app {

platform::Volumes volumes_of(const PlayerSettings& s) {
  return {s.master_volume, s.effects_volume, s.ambience_volume};
}

void apply_settings(Game& game, const PlayerSettings& s) {
  game.platform.set_volumes(volumes_of(s));
  game.platform.set_picture({s.brightness, s.sharp});
}

}  // namespace vaultmire::app
