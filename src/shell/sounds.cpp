/*
 * Starts a sound on the platform, then tells the attached program, if there is one, about handles
 * above 0.
 */
#include "shell/sounds.h"

#include "shell/game.h"

namespace vaultmire::shell {

int play_sound(Game& game, int sound, const SoundSource& source) {
  const int channel = game.platform.play_sound(sound);
  if (sound > 0 && game.program != nullptr) game.program->sound_started(game, sound, source);
  return channel;
}

}  // namespace vaultmire::shell
