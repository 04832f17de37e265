// The player's settings put into effect: the volumes in the mix, the
// brightness and scaling in the present.
#pragma once

#include "app/settings/player_settings.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::app {

// What the mixer is given for these settings.
platform::Volumes volumes_of(const PlayerSettings& s);
// Tells the platform the player's settings as they are now.
void apply_settings(Game& game, const PlayerSettings& s);

}  // namespace vaultmire::app
