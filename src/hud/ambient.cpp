#include "hud/ambient.h"

#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::hud {

namespace {

// The floor hum of a room id; room ids 200, 300, 400 and 500 name no floor
// and keep the hum chosen before.
int hum_index_for(int room_id, int previous) {
  if (room_id < 100) return 0;
  if (room_id <= 199) return 1;
  if (room_id >= 201 && room_id <= 299) return 2;
  if (room_id >= 301 && room_id <= 399) return 3;
  if (room_id >= 401 && room_id <= 499) return 4;
  if (room_id > 500) return 5;
  return previous;
}

// Replaces the hum on hum_channel by the looping hum `sound_index`.
void start_hum(Game& game, int playing, int sound_index) {
  if (!game.assets.hum_loop_snd.has_row(sound_index)) return;
  platform::Platform& p = game.platform;
  p.stop_channel(game.assets.hum_channel);
  game.ambient.hum_playing = playing;
  game.assets.hum_channel = shell::play_sound(game, game.assets.hum_loop_snd[sound_index]);
}

}  // namespace

void update_hum(Game& game) {
  // Once play has ended in this frame (the first player quit), the second
  // player's run must not start the hum again.
  if (game.game_state != 1) return;
  const int c = game.crew.player_crew[1];
  if (!crew::valid_member(c)) return;
  const crew::CrewMember& m = game.crew.crew_table[c];
  AmbientState& a = game.ambient;
  a.hum_index = hum_index_for(game.world.map.at(m.room_x, m.room_y).room_id, a.hum_index);
  if (m.dead == 0) {
    if (a.hum_playing != a.hum_index) start_hum(game, a.hum_index, a.hum_index);
  } else if (a.hum_playing != kDeadHum) {
    start_hum(game, kDeadHum, 0);
  }
}

}  // namespace vaultmire::hud
