#include "app/settings/apply_settings.h"

#include "shell/game.h"

namespace vaultmire::app {

platform::Volumes volumes_of(const PlayerSettings& s) {
  return {s.master_volume, s.effects_volume, s.ambience_volume};
}

void apply_settings(Game& game) {
  game.platform.set_volumes(volumes_of(game.settings));
  game.platform.set_picture({game.settings.brightness, game.settings.sharp});
}

}  // namespace vaultmire::app
