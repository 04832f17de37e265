// The crew's game on the shipped map with the enemies' sounds and small
// stand-in pictures loaded, and helpers to put enemies into rooms.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "crew/crew_fixture.h"
#include "hostiles/enemies.h"
#include "hostiles/enemy_update.h"
#include "hostiles/relocation.h"
#include "platform/draw_types.h"

namespace vmtest {

class HostilesTest : public CrewTest {
 protected:
  explicit HostilesTest(int players = 1) : CrewTest(players) {
    auto& a = game.assets;
    for (int* slot : {&a.groar_wav, &a.roar_wav, &a.bullroar_wav, &a.moan_wav, &a.die_snd[1], &a.die_snd[2],
                      &a.die_snd[3], &a.die_snd[4]})
      *slot = hg.platform.load_sound_wav(make_wav(0.1), false);
    for (auto* family : {&a.enemy_img, &a.enemyd_img, &a.boss_img, &a.bossd_img, &a.bulld_img})
      for (int& slot : *family) slot = picture();
    a.bull_img[1] = picture();
    a.bull_img[2] = picture();
    a.blast_png = picture();
    a.big_alarm_channel = hg.platform.new_channel();
    a.small_alarm_channel = hg.platform.new_channel();
    for (int i = 1; i <= vaultmire::hostiles::kEnemyCount; ++i) remove_enemy(i);
    hg.backend.sounds.clear();
  }

  int picture() { return hg.platform.load_image_png(solid_png(4, 4, {200, 10, 10, 255}, false), 0, 0, 0, 1, 1); }

  vaultmire::hostiles::Enemy& enemy(int i) { return game.enemies[i]; }
  // Enemy i walking in room (x, y) at ring x `ring`, towards higher ring
  // positions, with its full hit points.
  vaultmire::hostiles::Enemy& place_enemy(int i, int x, int y, int delay = 450, int ring = 1000) {
    auto& e = enemy(i);
    e = {};
    e.room_x = x;
    e.room_y = y;
    e.ring_x = ring;
    e.anim_frame = 1;
    e.attack_delay = delay;
    e.direction = 1;
    e.hit_points = i < vaultmire::hostiles::kBoss ? 3 : i == vaultmire::hostiles::kBoss ? 9 : 6;
    return e;
  }
  // Enemy i outside the building, never attacking anybody should it come in.
  void remove_enemy(int i) {
    enemy(i) = {};
    enemy(i).attack_delay = 1000000;
    enemy(i).direction = 1;
  }
  // Moves every crew member out of the building's rooms, to room (1, 1).
  void crew_away() {
    for (int c = 1; c <= 4; ++c) put(c, 1, 1);
  }
  void update() { vaultmire::hostiles::update_enemies(game); }
  // The world's part of a play frame that this subsystem runs.
  void world_step() {
    vaultmire::hostiles::countdown_kill_locks(game);
    update();
  }

  std::vector<vaultmire::platform::DrawCall> images_drawn() const {
    std::vector<vaultmire::platform::DrawCall> out;
    for (const auto& call : hg.backend.drawing)
      if (call.kind == vaultmire::platform::DrawCall::Kind::Image) out.push_back(call);
    return out;
  }
};

// Rooms of the shipped map's lower floors used by the cases.
inline constexpr int kRoomX = 12, kRoomY = 18;
inline constexpr int kOtherX = 13, kOtherY = 18;

}  // namespace vmtest
