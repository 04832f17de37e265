/*
 * Draws each listed picture far off the screen, enemy and boss pictures twice, so that play finds
 * their textures ready. The player count picks the set of bar pictures, and the rest is drawn for
 * either count. A picture play uses that is missing from these lists gets no early draw here.
 */
#include "shell/game.h"
#include "world/new_game.h"

namespace vaultmire::world {

namespace {

void touch(Game& game, int image) { game.platform.draw_image(image, -2000, -2000, 0); }

template <int N>
void touch_family(Game& game, const Table<int, N>& family, int times = 1) {
  for (int image : family)
    for (int t = 0; t < times; ++t) touch(game, image);
}

}  // namespace

void warm_up_images(Game& game) {
  if (game.warm_up_armed != 1) return;
  // Disarmed before the drawing starts, so later calls return at the check above until the flag is
  // set to 1 again.
  game.warm_up_armed = 0;
  const shell::AssetSlots& a = game.assets;
  // Only the set for the current player count is touched; the other set stays undrawn.
  if (game.players == 2) {
    for (int image : {a.lowbar2_png, a.splitter_png, a.indback_png}) touch(game, image);
  } else {
    for (int image : {a.lowbar_png, a.topbar_png}) touch(game, image);
  }
  for (int image : {a.floor_png, a.indicator_png, a.tile_door_png, a.blast_png, a.dead_png, a.gauge_png,
                    a.gaugeslot_png, a.selecta_png, a.chartab_png, a.charback_png, a.spot_png,
                    a.faceborder_png, a.shader_png, a.endgame_png, a.facebord_png, a.tile_slime_png,
                    a.blight_png, a.mm_room_png, a.mm_up_png, a.mm_down_png, a.mm_vert_png, a.mm_hori_png,
                    a.mm_back_png, a.mm_you_png, a.x_flash_png, a.ladderup_png, a.ladderdown_png})
    touch(game, image);
  touch_family(game, a.face_img);
  touch_family(game, a.enemy_img, 2);
  touch_family(game, a.boss_img, 2);
  touch_family(game, a.bull_img);
  touch_family(game, a.crosshair_img);
  touch_family(game, a.tile_img);
  touch(game, a.tile_ammo_png);
  touch_family(game, a.scary_img);
  touch_family(game, a.bigscary_img);
  touch(game, a.eyes_png);
  touch(game, a.kerrostuma_png);
  touch_family(game, a.enemyd_img);
  touch_family(game, a.bulld_img);
  touch_family(game, a.bossd_img);
}

}  // namespace vaultmire::world
