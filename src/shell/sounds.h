// The one place the game starts its sounds: the platform plays them and the
// program around the game hears of each one, with what it is about.
#pragma once

#include "shell/program.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

// Plays `sound` on a new channel and returns the channel (0 for no sound).
int play_sound(Game& game, int sound, const SoundSource& source = {});

}  // namespace vaultmire::shell
