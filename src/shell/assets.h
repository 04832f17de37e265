// The asset slots: one handle per picture, sound and channel of the game,
// named after its file or kept in a family array (1-based; the hum arrays
// 0-based), and the catalogue that loads them in their fixed order.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

struct LauncherSlots {
  int sm_back_png = 0, sm_play_png = 0, sm_graphics_png = 0, sm_driver_png = 0, sm_quit_png = 0;
  int sm_splish_png = 0, sm_ticker_png = 0, sm_tab_png = 0;
  std::array<int, 4> launcher_eyes_img{};  // [1..3]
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
  std::array<int, 5> face_img{};       // [1..4]
  std::array<int, 5> enemy_img{};      // [1..3] walk, [4] attack
  std::array<int, 5> enemyd_img{};     // [1..4] dying
  std::array<int, 5> boss_img{};
  std::array<int, 5> bossd_img{};
  std::array<int, 3> bull_img{};       // [1] walk, [2] attack
  std::array<int, 5> bulld_img{};
  std::array<int, 3> crosshair_img{};  // [1] player 1, [2] player 2
  std::array<int, 12> tile_img{};      // [1..11]
  int tile_ammo_png = 0;
  std::array<int, 6> scary_img{};      // [1..5]
  std::array<int, 6> bigscary_img{};   // [1..5]
  int eyes_png = 0, kerrostuma_png = 0;

  std::array<int, 5> shoot_snd{};  // [1..4]
  int moan_wav = 0, bigalarm_wav = 0, smallalarm_wav = 0, pickup_wav = 0;
  std::array<int, 5> die_snd{};    // [1..4]
  int groar_wav = 0, roar_wav = 0, bullroar_wav = 0, death_wav = 0, success_wav = 0, snap_wav = 0;
  int ladder_wav = 0, shock_wav = 0, suspense_wav = 0;
  std::array<int, 6> hum_loop_snd{};  // [0..5], looping
  std::array<int, 6> hum_snd{};       // [0..5], one-shot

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
