#include "hud/alarms.h"

#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::hud {

// The big alarm is started by the views for every enemy they draw; here it
// stops as soon as no view shows one. The small alarm repeats while an
// uncontrolled crew member shares a room with an enemy.
void update_alarms(Game& game) {
  platform::Platform& p = game.platform;
  shell::AssetSlots& a = game.assets;
  if (game.ambient.enemy_in_view[1] + game.ambient.enemy_in_view[2] == 0 && p.channel_playing(a.big_alarm_channel))
    p.stop_channel(a.big_alarm_channel);
  if (game.ambient.other_alarm != 0) {
    if (!p.channel_playing(a.small_alarm_channel)) a.small_alarm_channel = shell::play_sound(game, a.smallalarm_wav);
  } else if (p.channel_playing(a.small_alarm_channel)) {
    p.stop_channel(a.small_alarm_channel);
  }
}

}  // namespace vaultmire::hud
