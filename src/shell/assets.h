// The asset slots: one handle per picture, sound and channel of the game,
// named after its file or kept in a family array (1-based; the hum arrays
// 0-based), and the catalogue that loads them in their fixed order.
#pragma once

#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "shell/table.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

struct LauncherSlots {
  int sm_back_png = 0, sm_play_png = 0, sm_graphics_png = 0, sm_driver_png = 0, sm_quit_png = 0;
  int sm_splish_png = 0, sm_ticker_png = 0, sm_tab_png = 0;
  Table<int, 3> launcher_eyes_img{};
  int laugh_wav = 0;
};

struct AssetSlots {
  LauncherSlots launcher;

  int loading_png = 0;
  int piste_png = 0, keyback_png = 0, minimeny_png = 0, newgame_png = 0, exitgame_png = 0, titleback_png = 0;
  int players_png = 0, options_png = 0, splish_png = 0, exit_png = 0, failed_png = 0, complete_png = 0;
  int title_png = 0, lowbar2_png = 0, lowbar_png = 0, topbar_png = 0, floor_png = 0, indicator_png = 0;
  int tile_door_png = 0, blast_png = 0, dead_png = 0, gauge_png = 0, gaugeslot_png = 0, selecta_png = 0;
  int chartab_png = 0, charback_png = 0, spot_png = 0, faceborder_png = 0, shader_png = 0, endgame_png = 0;
  int facebord_png = 0, splitter_png = 0, indback_png = 0, tile_slime_png = 0, blight_png = 0;
  int mm_room_png = 0, mm_up_png = 0, mm_down_png = 0, mm_vert_png = 0, mm_hori_png = 0, mm_back_png = 0;
  int mm_you_png = 0, x_flash_png = 0, ladderup_png = 0, ladderdown_png = 0;
  Table<int, 4> face_img{};       // [crew member 1..4]
  Table<int, 4> enemy_img{};      // [1..3] walk, [4] attack
  Table<int, 4> enemyd_img{};     // [1..4] dying
  Table<int, 4> boss_img{};
  Table<int, 4> bossd_img{};
  Table<int, 2> bull_img{};       // [1] walk, [2] attack
  Table<int, 4> bulld_img{};
  Table<int, 2> crosshair_img{};  // [1] player 1, [2] player 2
  Table<int, 11> tile_img{};
  int tile_ammo_png = 0;
  Table<int, 5> scary_img{};      // [painting 1..5]
  Table<int, 5> bigscary_img{};   // [painting 1..5]
  int eyes_png = 0, kerrostuma_png = 0;

  Table<int, 4> shoot_snd{};
  int moan_wav = 0, bigalarm_wav = 0, smallalarm_wav = 0, pickup_wav = 0;
  Table<int, 4> die_snd{};    // [crew member 1..4]
  int groar_wav = 0, roar_wav = 0, bullroar_wav = 0, death_wav = 0, success_wav = 0, snap_wav = 0;
  int ladder_wav = 0, shock_wav = 0, suspense_wav = 0;
  Table<int, 5, 0> hum_loop_snd{};  // [floor hum 0..5], looping
  Table<int, 5, 0> hum_snd{};       // [floor hum 0..5], one-shot

  int big_alarm_channel = 0, small_alarm_channel = 0, shot_channel = 0, hum_channel = 0;
};

enum class Handle { TopLeft, Centre, Point };

// One row of the picture catalogue.
struct ImageRow {
  std::string_view file;
  int flags = 1;
  int mask = 0xFFFFFF;  // key colour as 0xRRGGBB
  Handle handle = Handle::TopLeft;
  int* slot = nullptr;
  int cell_w = 0, cell_h = 0, frames = 0;  // a strip when frames > 0
  float handle_x = 0, handle_y = 0;        // Handle::Point
};

// The floors' hums and the alarms are ambience for the player's volumes;
// every other sound is an effect.
platform::SoundClass sound_class_of(std::string_view file);

struct SoundRow {
  std::string_view file;
  bool loop = false;
  int* slot = nullptr;
};

// The catalogue in load order, pointing into `slots`.
std::vector<ImageRow> launcher_image_rows(AssetSlots& slots);
std::vector<ImageRow> game_image_rows(AssetSlots& slots);  // after loading.png
std::vector<SoundRow> game_sound_rows(AssetSlots& slots);

// Loads the loading picture and shows it on a cleared screen.
void show_loading_picture(Game& game);
void load_launcher_assets(Game& game);
void free_launcher_assets(Game& game);
// Every picture, then every sound of the game, in catalogue order; the mask
// colour changes only where a row's differs from the row before, and is white
// afterwards. The four channel slots hold idle channels from the start.
void load_game_assets(Game& game);

}  // namespace vaultmire::shell
