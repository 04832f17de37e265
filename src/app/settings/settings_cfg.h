// settings.cfg in the settings folder, beside keys.dat.
#pragma once

#include "app/settings/player_settings.h"
#include "platform/platform.h"

namespace vaultmire::app {

// The player's settings: the defaults when the file is missing; what could
// not be used is named in one line on standard error and keeps its default.
PlayerSettings load_settings(platform::Platform& p);
// Replaces settings.cfg in one step; false (and one line) when it could not.
bool save_settings(platform::Platform& p, const PlayerSettings& s);

}  // namespace vaultmire::app
