/*
 * Lists the launcher's and the game's pictures and sounds as rows, each naming a file, how to load
 * it and the slot that receives its handle, and loads them. The row functions only build lists
 * pointing into an AssetSlots; the loaders go through them in order and write the slots. The mask
 * colour is state the platform holds across loads, so load_rows must be told which colour is in
 * force when it starts.
 */
#include "shell/assets.h"

#include <string>

#include "shell/game.h"

namespace vaultmire::shell {

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kMagenta = 0xFF00FF;
constexpr int kBlack = 0x000000;
constexpr Handle kTop = Handle::TopLeft;
constexpr Handle kMid = Handle::Centre;

// Names count from 0 here while the slots they load into count from 1.
constexpr std::string_view kTiles[] = {"tile_1.png", "tile_2.png", "tile_3.png", "tile_4.png",
    "tile_5.png", "tile_6.png", "tile_7.png", "tile_8.png",
    "tile_9.png", "tile_10.png", "tile_11.png"};
constexpr std::string_view kScary[] = {"scary1.png", "scary2.png", "scary3.png", "scary4.png", "scary5.png"};
constexpr std::string_view kBig[] = {"bigscary_1.png", "bigscary_2.png", "bigscary_3.png",
    "bigscary_4.png", "bigscary_5.png"};

ImageRow plain(std::string_view file, int mask, Handle handle, int* slot, int flags = 1) {
  return {file, flags, mask, handle, slot};
}

// Starts from a plain row, whose frames of 0 would mean a single image; the count of 2 makes
// load_rows take the strip load. players.png is loaded as two cells of 188 by 30.
ImageRow strip(std::string_view file, Handle handle, int* slot, int cell_w, int cell_h, int mask) {
  ImageRow row = plain(file, mask, handle, slot);
  row.cell_w = cell_w;
  row.cell_h = cell_h;
  row.frames = 2;
  return row;
}

ImageRow at_point(std::string_view file, int* slot, float x, float y) {
  ImageRow row = plain(file, kWhite, Handle::Point, slot);
  row.handle_x = x;
  row.handle_y = y;
  return row;
}

// The shifts bind tighter than the masks, so 0xFF00FF gives 255, 0, 255.
void set_mask(platform::Platform& p, int mask) { p.set_mask_color(mask >> 16 & 0xFF, mask >> 8 & 0xFF, mask & 0xFF); }

// Loads the rows in order, switching the mask colour only where it changes.
void load_rows(platform::Platform& p, const std::vector<ImageRow>& rows, int mask_in_force) {
  // The names are passed to decode_ahead before the first load, spelled and ordered as the loads
  // below ask for them. A change to the prefix has to be made in both places.
  std::vector<std::string> names;
  for (const ImageRow& row : rows) names.push_back("incbin::" + std::string(row.file));
  p.decode_ahead(names);
  for (const ImageRow& row : rows) {
    // mask_in_force has to match the platform's real mask on entry; otherwise leading rows of that
    // colour would skip set_mask and load under another key colour. With white in force, piste.png
    // switches to black, keyback.png back to white, and nothing switches again until title.png.
    if (row.mask != mask_in_force) {
      set_mask(p, row.mask);
      mask_in_force = row.mask;
    }
    const std::string name = "incbin::" + std::string(row.file);
    *row.slot = row.frames > 0 ? p.load_image_strip(name, row.cell_w, row.cell_h, 0, row.frames, row.flags)
                               : p.load_image(name, row.flags);
    // These calls need the image handle just stored in the slot, so they follow the load. TopLeft
    // rows make no call.
    if (row.handle == Handle::Centre) p.center_handle(*row.slot);
    if (row.handle == Handle::Point) p.set_handle(*row.slot, row.handle_x, row.handle_y);
  }
}

}  // namespace

// Builds the list afresh on each call and loads nothing. free_launcher_assets uses the same list
// to find the slots again, so a picture added here is both loaded and freed. The pointers stay
// usable only while slots lives.
std::vector<ImageRow> launcher_image_rows(AssetSlots& slots) {
  LauncherSlots& l = slots.launcher;
  return {
      plain("sm_back.png", kMagenta, kTop, &l.sm_back_png),
      plain("sm_play.png", kMagenta, kMid, &l.sm_play_png),
      plain("sm_graphics.png", kMagenta, kMid, &l.sm_graphics_png),
      strip("sm_driver.png", kMid, &l.sm_driver_png, 132, 24, kMagenta),
      plain("sm_quit.png", kMagenta, kMid, &l.sm_quit_png),
      plain("sm_splish.png", kMagenta, kMid, &l.sm_splish_png),
      strip("sm_ticker.png", kTop, &l.sm_ticker_png, 17, 17, kMagenta),
      plain("sm_tab.png", kMagenta, kMid, &l.sm_tab_png),
      plain("sm_eyes1.png", kMagenta, kMid, &l.launcher_eyes_img[1]),
      plain("sm_eyes2.png", kMagenta, kMid, &l.launcher_eyes_img[2]),
      plain("sm_eyes3.png", kMagenta, kMid, &l.launcher_eyes_img[3]),
  };
}

// Row order is load order, so keeping rows of one mask colour together keeps the switches few.
// File and slot numbers differ in places: enemya1.png fills enemy_img[4] and bulla1.png fills
// bull_img[2].
std::vector<ImageRow> game_image_rows(AssetSlots& a) {
  std::vector<ImageRow> rows = {
      plain("piste.png", kBlack, kTop, &a.piste_png),
      plain("keyback.png", kWhite, kTop, &a.keyback_png),
      plain("minimeny.png", kWhite, kTop, &a.minimeny_png),
      plain("newgame.png", kWhite, kMid, &a.newgame_png),
      plain("exitgame.png", kWhite, kMid, &a.exitgame_png),
      plain("titleback.png", kWhite, kMid, &a.titleback_png),
      strip("players.png", kMid, &a.players_png, 188, 30, kWhite),
      plain("options.png", kWhite, kMid, &a.options_png),
      plain("splish.png", kWhite, kMid, &a.splish_png),
      plain("exit.png", kWhite, kMid, &a.exit_png),
      plain("failed.png", kWhite, kMid, &a.failed_png),
      plain("complete.png", kWhite, kMid, &a.complete_png),
      plain("title.png", kMagenta, kMid, &a.title_png),
      plain("lowbar2.png", kWhite, kTop, &a.lowbar2_png),
      plain("lowbar.png", kWhite, kTop, &a.lowbar_png),
      plain("topbar.png", kWhite, kTop, &a.topbar_png),
      plain("floor.png", kWhite, kTop, &a.floor_png),
      plain("indicator.png", kWhite, kMid, &a.indicator_png),
      plain("tile_door.png", kWhite, kTop, &a.tile_door_png),
      plain("blast.png", kWhite, kMid, &a.blast_png),
      plain("dead.png", kWhite, kTop, &a.dead_png),
      plain("gauge.png", kWhite, kTop, &a.gauge_png),
      plain("gaugeslot.png", kWhite, kTop, &a.gaugeslot_png),
      plain("selecta.png", kWhite, kTop, &a.selecta_png),
      plain("chartab.png", kWhite, kTop, &a.chartab_png),
      plain("charback.png", kWhite, kTop, &a.charback_png),
      plain("spot.png", kWhite, kMid, &a.spot_png),
      plain("faceborder.png", kWhite, kTop, &a.faceborder_png),
      plain("shader.png", kWhite, kTop, &a.shader_png),
      plain("endgame.png", kWhite, kMid, &a.endgame_png),
      plain("facebord.png", kWhite, kTop, &a.facebord_png),
      at_point("splitter.png", &a.splitter_png, 0, 5),
      at_point("indback.png", &a.indback_png, 32, 0),
      plain("tile_slime.png", kWhite, kTop, &a.tile_slime_png),
      plain("blight.png", kWhite, kMid, &a.blight_png),
      plain("mm_room.png", kWhite, kTop, &a.mm_room_png),
      plain("mm_up.png", kWhite, kTop, &a.mm_up_png),
      plain("mm_down.png", kWhite, kTop, &a.mm_down_png),
      plain("mm_vert.png", kWhite, kTop, &a.mm_vert_png),
      plain("mm_hori.png", kWhite, kTop, &a.mm_hori_png),
      plain("mm_back.png", kWhite, kTop, &a.mm_back_png),
      plain("mm_you.png", kWhite, kTop, &a.mm_you_png),
      plain("x-flash.png", kMagenta, kMid, &a.x_flash_png),
      plain("ladderup.png", kWhite, kMid, &a.ladderup_png),
      plain("ladderdown.png", kWhite, kMid, &a.ladderdown_png),
      plain("face_1.png", kWhite, kTop, &a.face_img[1], -1),
      plain("face_2.png", kWhite, kTop, &a.face_img[2], -1),
      plain("face_3.png", kWhite, kTop, &a.face_img[3], -1),
      plain("face_4.png", kWhite, kTop, &a.face_img[4], -1),
      plain("enemy1.png", kWhite, kTop, &a.enemy_img[1]),
      plain("enemy2.png", kWhite, kTop, &a.enemy_img[2]),
      plain("enemy3.png", kWhite, kTop, &a.enemy_img[3]),
      plain("enemya1.png", kWhite, kTop, &a.enemy_img[4]),
      plain("enemyd1.png", kWhite, kTop, &a.enemyd_img[1]),
      plain("enemyd2.png", kWhite, kTop, &a.enemyd_img[2]),
      plain("enemyd3.png", kWhite, kTop, &a.enemyd_img[3]),
      plain("enemyd4.png", kWhite, kTop, &a.enemyd_img[4]),
      plain("boss1.png", kMagenta, kTop, &a.boss_img[1]),
      plain("boss2.png", kMagenta, kTop, &a.boss_img[2]),
      plain("boss3.png", kMagenta, kTop, &a.boss_img[3]),
      plain("bossa1.png", kMagenta, kTop, &a.boss_img[4]),
      plain("bossd1.png", kMagenta, kTop, &a.bossd_img[1]),
      plain("bossd2.png", kMagenta, kTop, &a.bossd_img[2]),
      plain("bossd3.png", kMagenta, kTop, &a.bossd_img[3]),
      plain("bossd4.png", kMagenta, kTop, &a.bossd_img[4]),
      plain("bull1.png", kMagenta, kTop, &a.bull_img[1]),
      plain("bulla1.png", kMagenta, kTop, &a.bull_img[2]),
      plain("bulld1.png", kMagenta, kTop, &a.bulld_img[1]),
      plain("bulld2.png", kMagenta, kTop, &a.bulld_img[2]),
      plain("bulld3.png", kMagenta, kTop, &a.bulld_img[3]),
      plain("bulld4.png", kMagenta, kTop, &a.bulld_img[4]),
      plain("crosshair.png", kWhite, kTop, &a.crosshair_img[1]),
      plain("crosshair2.png", kWhite, kTop, &a.crosshair_img[2]),
  };
  // i counts slots: 1 takes kTiles[0], tile_1.png, and 11 takes kTiles[10], tile_11.png. The bound
  // has to match both the name list and the table.
  for (int i = 1; i <= 11; ++i) rows.push_back(plain(kTiles[i - 1], kWhite, kTop, &a.tile_img[i], -1));
  rows.push_back(plain("tile_ammo.png", kWhite, kTop, &a.tile_ammo_png, -1));
  for (int i = 1; i <= 5; ++i) rows.push_back(plain(kScary[i - 1], kMagenta, kMid, &a.scary_img[i], -1));
  for (int i = 1; i <= 5; ++i) rows.push_back(plain(kBig[i - 1], kMagenta, kTop, &a.bigscary_img[i], -1));
  rows.push_back(plain("eyes.png", kWhite, kTop, &a.eyes_png, -1));
  rows.push_back(plain("kerrostuma.png", kWhite, kTop, &a.kerrostuma_png, -1));
  return rows;
}

// The six hum files are listed twice, first looping and then one-shot, so each has two handles.
// load_game_assets makes the hum channel at the hum_loop_snd[5] row, so that row must stay in the
// list.
std::vector<SoundRow> game_sound_rows(AssetSlots& a) {
  return {
      {"shoot1.wav", false, &a.shoot_snd[1]}, {"shoot2.wav", false, &a.shoot_snd[2]},
      {"shoot3.wav", false, &a.shoot_snd[3]}, {"shoot4.wav", false, &a.shoot_snd[4]},
      {"moan.wav", false, &a.moan_wav},       {"bigalarm.wav", false, &a.bigalarm_wav},
      {"smallalarm.wav", false, &a.smallalarm_wav}, {"pickup.wav", false, &a.pickup_wav},
      {"die1.wav", false, &a.die_snd[1]},     {"die2.wav", false, &a.die_snd[2]},
      {"die3.wav", false, &a.die_snd[3]},     {"die4.wav", false, &a.die_snd[4]},
      {"groar.wav", false, &a.groar_wav},     {"roar.wav", false, &a.roar_wav},
      {"bullroar.wav", false, &a.bullroar_wav}, {"death.wav", false, &a.death_wav},
      {"success.wav", false, &a.success_wav}, {"snap.wav", false, &a.snap_wav},
      {"ladder.wav", false, &a.ladder_wav},   {"shock.wav", false, &a.shock_wav},
      {"suspense.wav", false, &a.suspense_wav},
      {"hum0.wav", true, &a.hum_loop_snd[0]}, {"hum1.wav", true, &a.hum_loop_snd[1]},
      {"hum2.wav", true, &a.hum_loop_snd[2]}, {"hum3.wav", true, &a.hum_loop_snd[3]},
      {"hum4.wav", true, &a.hum_loop_snd[4]}, {"hum5.wav", true, &a.hum_loop_snd[5]},
      {"hum0.wav", false, &a.hum_snd[0]},     {"hum1.wav", false, &a.hum_snd[1]},
      {"hum2.wav", false, &a.hum_snd[2]},     {"hum3.wav", false, &a.hum_snd[3]},
      {"hum4.wav", false, &a.hum_snd[4]},     {"hum5.wav", false, &a.hum_snd[5]},
  };
}

void show_loading_picture(Game& game) {
  platform::Platform& p = game.platform;
  game.assets.loading_png = p.load_image("incbin::loading.png", platform::kFlagMasked);
  // Centred before drawing, so that 512, 384 marks the middle of the picture and not its corner.
  p.center_handle(game.assets.loading_png);
  p.clear_screen();
  p.draw_image(game.assets.loading_png, 512, 384, 0);
  p.present();
  // Cleared again only after present, so the picture is shown first and later drawing does not
  // start on top of it.
  p.clear_screen();
}

void load_launcher_assets(Game& game) {
  platform::Platform& p = game.platform;
  // load_rows is told magenta is in force, and every launcher row is magenta, so it never sets the
  // mask itself. Without this line the pictures would load under whatever mask came before.
  set_mask(p, kMagenta);
  load_rows(p, launcher_image_rows(game.assets), kMagenta);
  game.assets.launcher.laugh_wav = p.load_sound("incbin::laugh.wav", false);
}

// Each slot is zeroed after its handle is freed, so no stale handle stays behind. laugh.wav is in
// no row and is left as it is.
void free_launcher_assets(Game& game) {
  for (const ImageRow& row : launcher_image_rows(game.assets)) {
    game.platform.free_handle(*row.slot);
    *row.slot = 0;
  }
}

// Expects the bare file name, as in SoundRow; the incbin:: prefix would defeat these tests. Hums
// match by their first three letters, so a new file starting with hum would be ambience too, while
// the alarms match by whole name.
platform::SoundClass sound_class_of(std::string_view file) {
  const bool ambience = file.starts_with("hum") || file == "bigalarm.wav" || file == "smallalarm.wav";
  return ambience ? platform::SoundClass::Ambience : platform::SoundClass::Effects;
}

void load_game_assets(Game& game) {
  platform::Platform& p = game.platform;
  AssetSlots& a = game.assets;
  a.big_alarm_channel = p.new_channel();
  a.small_alarm_channel = p.new_channel();
  a.shot_channel = p.new_channel();
  load_rows(p, game_image_rows(a), kWhite);  // loading.png left the mask white
  // The last rows, eyes.png and kerrostuma.png, are white already; setting it here keeps the mask
  // white even if the end of the catalogue changes.
  set_mask(p, kWhite);
  for (const SoundRow& row : game_sound_rows(a)) {
    *row.slot = p.load_sound("incbin::" + std::string(row.file), row.loop);
    p.set_sound_class(*row.slot, sound_class_of(row.file));
    // Compared by slot and not by file, since hum5.wav appears twice and a test on the name would
    // make a second channel and overwrite the first.
    if (row.slot == &a.hum_loop_snd[5]) a.hum_channel = p.new_channel();
  }
}

}  // namespace vaultmire::shell
