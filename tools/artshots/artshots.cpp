// Play screenshots for reviewing the art: the real game's drawing on the
// software renderer offscreen, with a few game fields set by hand to stage
// each scene (a creature in rooms of several colours, a dark room with the
// torch, the alarm pulse on the crew panels, a slimed door, a lunge, the
// scare, the apparition eyes, a dead crew member's panel, the end screens,
// the statistics, the options). Writes small PNGs into the folder given.
//
//   artshots OUTPUT_DIR
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/captions/captions.h"
#include "app/settings/settings_screen.h"
#include "crew/control.h"
#include "ending/ending_text.h"
#include "ending/screen_frame.h"
#include "ending/statistics.h"
#include "frontend/options_screen.h"
#include "hud/panels.h"
#include "hud/scare_interlude.h"
#include "platform/sdl_backend.h"
#include "shell/assets.h"
#include "shell/game.h"
#include "view/room_view.h"
#include "world/new_game.h"
#include "world/world_map.h"

namespace {

using vaultmire::Game;
using vaultmire::platform::Pixels;

struct Shot {
  Pixels px;
  int x = 0, y = 0, w = 0, h = 0;  // crop
};

Pixels crop(const Pixels& in, int x0, int y0, int w, int h) {
  Pixels out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
            in.rgba[(static_cast<std::size_t>(y + y0) * in.width + x + x0) * 4 + c];
  return out;
}

// Halves a picture by averaging 2 x 2 blocks.
Pixels half(const Pixels& in) {
  Pixels out;
  out.width = in.width / 2;
  out.height = in.height / 2;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int k = 0; k < 4; ++k)
          sum += in.rgba[(static_cast<std::size_t>(y * 2 + k / 2) * in.width + x * 2 + k % 2) * 4 + c];
        out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] = static_cast<std::uint8_t>(sum / 4);
      }
  return out;
}

Pixels stack(const std::vector<Pixels>& parts) {
  Pixels out;
  out.width = parts.front().width;
  for (const Pixels& p : parts) out.height += p.height;
  for (const Pixels& p : parts) out.rgba.insert(out.rgba.end(), p.rgba.begin(), p.rgba.end());
  return out;
}

bool write_png(const std::filesystem::path& file, const Pixels& px) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(px.width), static_cast<png_uint_32>(px.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(px.width) * 3);
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x)
      for (int c = 0; c < 3; ++c)
        row[static_cast<std::size_t>(x) * 3 + c] = px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4 + c];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

constexpr int kSeed = 14;

class Stage {
 public:
  Stage() {
    platform_.select_driver(vaultmire::platform::Driver::Direct3D7);
    ok_ = platform_.open_window(1024, 768, 0, 0);
    if (!ok_) return;
    game_ = std::make_unique<Game>(platform_);
    Game& g = *game_;
    vaultmire::crew::create_crew_table(g);
    vaultmire::shell::load_game_assets(g);
    vaultmire::world::load_world_map(g);
    g.players = 1;
    g.game_in_progress = 1;
    // A new game from a fixed seed, so the pictures come out the same each run.
    platform_.seed_random(kSeed);
    vaultmire::world::setup_new_game(g);
  }
  bool ok() const { return ok_; }
  Game& game() { return *game_; }
  vaultmire::crew::CrewMember& me() { return game_->crew.crew_table[1]; }
  vaultmire::world::Cell& cell(int x, int y) { return game_->world.map.at(x, y); }

  // A lit room of the colour scheme (bright or dark shade) with an exit to
  // the north, player 1's member in it looking at that wall, nobody and
  // nothing else there.
  std::pair<int, int> enter_room(int scheme, int dim) {
    Game& g = *game_;
    for (int x = 1; x <= vaultmire::world::kMapWidth; ++x) {
      for (int y = 1; y <= vaultmire::world::kMapHeight; ++y) {
        vaultmire::world::Cell& c = cell(x, y);
        if (c.room_id == 0 || c.room_id == 555 || c.room_id <= 106) continue;
        if (!vaultmire::world::has_exit(g.world.map, x, y, vaultmire::world::kNorth)) continue;
        c.colour_scheme = scheme;
        c.dim = dim;
        c.lights_out = 0;
        c.flickering = 0;
        g.world.slime_table.at(x, y) = {};
        for (auto& e : g.enemies) e.room_x = e.room_y = 0;
        for (auto& p : g.world.painting_table)
          if (p.room_x == x && p.room_y == y) p.room_x = p.room_y = 0;
        for (int m = 1; m <= 4; ++m) {
          g.crew.crew_table[m].room_x = 1;
          g.crew.crew_table[m].room_y = 1;
        }
        me().room_x = x;
        me().room_y = y;
        // The north exit a little left of the middle of the view.
        me().view_position = vaultmire::world::exit_ring_position(g.world.map, x, y, vaultmire::world::kNorth).value_or(0) - 300;
        me().aim_x = 700;
        me().aim_y = 150;
        me().dead = 0;
        return {x, y};
      }
    }
    return {0, 0};
  }

  void place(int enemy, int ring_x, int attack = -1) {
    auto& e = game_->enemies[enemy];
    e.room_x = me().room_x;
    e.room_y = me().room_y;
    e.ring_x = ring_x;
    e.direction = 1;
    e.anim_frame = 1;
    e.attack_delay = 500;
    e.attack_timer = attack < 0 ? 0 : 500 + attack;
    e.target = attack < 0 ? 0 : 1;
  }

  Pixels draw_view() {
    platform_.set_clear_color(0, 0, 0);
    platform_.clear_screen();
    platform_.seed_random(kSeed);
    vaultmire::view::draw_player_view(*game_, 1);
    vaultmire::hud::draw_view_hud(*game_, 1);
    vaultmire::hud::update_crew_alerts(*game_);
    vaultmire::hud::draw_lower_bar(*game_);
    return backend_.read_frame();
  }

  // One state block drawn on a cleared screen.
  Pixels draw_block(const std::function<void(Game&)>& block) {
    platform_.set_clear_color(0, 0, 0);
    platform_.clear_screen();
    platform_.seed_random(kSeed);
    block(*game_);
    return backend_.read_frame();
  }

 private:
  vaultmire::platform::SdlBackend backend_;
  vaultmire::platform::Platform platform_{backend_, std::filesystem::temp_directory_path()};
  std::unique_ptr<Game> game_;
  bool ok_ = false;
};

// The room strip (y 38..321) at half size.
Pixels strip(const Pixels& frame) { return half(crop(frame, 0, 38, 1024, 284)); }

struct Light {
  int scheme, dim;
};

// The room strip at full size, where single pixels of a picture drawn
// enlarged can be judged.
Pixels full_strip(const Pixels& frame, int x0, int w) { return crop(frame, x0, 38, w, 284); }

bool creature_in_lights(Stage& s, const std::filesystem::path& out, const char* name, int enemy, int ring_offset,
                        const std::vector<Light>& lights) {
  std::vector<Pixels> parts;
  for (const Light l : lights) {
    s.enter_room(l.scheme, l.dim);
    s.place(enemy, s.me().view_position + ring_offset);
    parts.push_back(strip(s.draw_view()));
  }
  return write_png(out / name, stack(parts));
}

// The creature at full size in each light, side by side: a crop of the
// room strip `w` wide from `ring_offset` - 40.
bool creature_close(Stage& s, const std::filesystem::path& out, const char* name, int enemy, int ring_offset, int w,
                    const std::vector<Light>& lights) {
  std::vector<Pixels> parts;
  for (const Light l : lights) {
    s.enter_room(l.scheme, l.dim);
    s.place(enemy, s.me().view_position + ring_offset);
    parts.push_back(full_strip(s.draw_view(), ring_offset - 40, w));
  }
  Pixels row;
  row.width = w * static_cast<int>(parts.size());
  row.height = 284;
  row.rgba.resize(static_cast<std::size_t>(row.width) * row.height * 4);
  for (std::size_t k = 0; k < parts.size(); ++k)
    for (int y = 0; y < row.height; ++y)
      std::copy_n(&parts[k].rgba[static_cast<std::size_t>(y) * w * 4], static_cast<std::size_t>(w) * 4,
                  &row.rgba[(static_cast<std::size_t>(y) * row.width + k * w) * 4]);
  return write_png(out / name, row);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artshots OUTPUT_DIR\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  Stage s;
  if (!s.ok()) {
    std::fprintf(stderr, "artshots: the software renderer is not available\n");
    return 1;
  }
  bool ok = true;
  // Each creature in a red, a purple, a blue and a dim green room.
  const std::vector<Light> lights = {{1, 0}, {6, 0}, {2, 1}, {3, 1}};
  ok = creature_in_lights(s, out, "alien_rooms.png", 1, 420, lights) && ok;
  ok = creature_in_lights(s, out, "boss_rooms.png", 34, 360, lights) && ok;
  ok = creature_in_lights(s, out, "bull_rooms.png", 35, 360, lights) && ok;
  // The same at full size, in a lit grey, a red, a green and a dim blue room.
  const std::vector<Light> close = {{9, 0}, {1, 0}, {3, 0}, {2, 1}};
  ok = creature_close(s, out, "alien_close.png", 1, 420, 210, close) && ok;
  ok = creature_close(s, out, "boss_close.png", 34, 360, 350, close) && ok;
  ok = creature_close(s, out, "bull_close.png", 35, 360, 350, close) && ok;

  // A dark room: the torch round the crosshair on an alien, and a slimed door.
  {
    auto [x, y] = s.enter_room(5, 0);
    s.cell(x, y).lights_out = 1;
    s.place(2, s.me().view_position + 600);
    s.me().aim_x = 640;
    s.me().aim_y = 170;
    const Pixels dark = strip(s.draw_view());
    s.cell(x, y).lights_out = 0;
    auto& slime = s.game().world.slime_table.at(x, y);
    for (int p = 6; p < 12; ++p) {
      slime.slimed[p] = 1;
      slime.amount[p] = p == 9 ? 100 : 80;
    }
    s.game().enemies[2].room_x = 0;
    const Pixels slimed = strip(s.draw_view());
    s.cell(x, y).lights_out = 1;
    s.me().aim_x = 480;
    const Pixels slimed_dark = strip(s.draw_view());
    ok = write_png(out / "dark_torch.png", dark) && ok;
    ok = write_png(out / "slimed_door.png", stack({slimed, slimed_dark})) && ok;
  }

  // The alarm pulse on the crew panels at its low and its high point, in a
  // red and a blue room.
  {
    std::vector<Pixels> parts;
    for (const Light l : {Light{1, 0}, Light{2, 1}}) {
      s.enter_room(l.scheme, l.dim);
      s.place(3, s.me().view_position + 1500);
      for (const int level : {0, 19}) {
        s.me().alarm_level = level;
        s.me().alarm_blink = level == 0 ? 1 : 0;
        const Pixels frame = s.draw_view();
        parts.push_back(half(crop(frame, 0, 340, 1024, 160)));
      }
    }
    ok = write_png(out / "alarm_pulse.png", stack(parts)) && ok;
  }

  // Lunges near their largest.
  {
    std::vector<Pixels> parts;
    s.enter_room(7, 0);
    s.place(4, s.me().view_position + 420, 60);
    parts.push_back(strip(s.draw_view()));
    s.game().enemies[4].room_x = 0;
    s.place(35, s.me().view_position + 300, 50);
    parts.push_back(strip(s.draw_view()));
    ok = write_png(out / "lunge.png", stack(parts)) && ok;
  }

  // The scare, in a lit room, at half size.
  {
    auto [x, y] = s.enter_room(8, 0);
    Game& g = s.game();
    g.interlude.painting = 1;
    g.interlude.room_x = x;
    g.interlude.room_y = y;
    g.game_state = 2;
    ok = write_png(out / "scare.png", half(s.draw_block(vaultmire::hud::scare_interlude))) && ok;
  }

  // Lunges at their largest (the last frame before the kill), at full size.
  {
    std::vector<Pixels> parts;
    s.enter_room(4, 0);
    s.place(4, s.me().view_position + 460, 79);
    parts.push_back(full_strip(s.draw_view(), 0, 1024));
    s.game().enemies[4].room_x = 0;
    s.place(34, s.me().view_position + 330, 79);
    parts.push_back(full_strip(s.draw_view(), 0, 1024));
    s.game().enemies[34].room_x = 0;
    s.place(35, s.me().view_position + 300, 79);
    parts.push_back(full_strip(s.draw_view(), 0, 1024));
    ok = write_png(out / "lunge_full.png", stack(parts)) && ok;
  }

  // Slime at full size on the panels of a lit green and a lit red room.
  {
    std::vector<Pixels> parts;
    for (const Light l : {Light{3, 0}, Light{1, 0}}) {
      auto [x, y] = s.enter_room(l.scheme, l.dim);
      auto& slime = s.game().world.slime_table.at(x, y);
      const int first = (s.me().view_position + 165) / 165;
      for (int p = first; p < first + 4; ++p) {
        slime.slimed[p % 24] = 1;
        slime.amount[p % 24] = p == first + 1 ? 100 : 75;
      }
      parts.push_back(full_strip(s.draw_view(), 120, 760));
    }
    ok = write_png(out / "slime_full.png", stack(parts)) && ok;
  }

  // The apparition eyes at full size: a dark room outside the torch, the
  // same room with the torch on them, a lit red and a lit green room.
  {
    std::vector<Pixels> parts;
    const Light eye_lights[] = {{5, 0}, {5, 0}, {1, 0}, {3, 0}};
    for (int k = 0; k < 4; ++k) {
      auto [x, y] = s.enter_room(eye_lights[k].scheme, eye_lights[k].dim);
      s.cell(x, y).lights_out = k < 2 ? 1 : 0;
      s.me().scare_timer = 30;
      s.me().scare_rise = 15;
      s.me().scare_position = s.me().view_position + 400;
      s.me().aim_x = k == 1 ? 495 : 150;
      s.me().aim_y = k == 1 ? 120 : 200;
      parts.push_back(crop(s.draw_view(), 256, 38 + 40, 512, 160));
      s.cell(x, y).lights_out = 0;
      s.me().scare_timer = 0;
    }
    ok = write_png(out / "eyes_rooms.png", stack(parts)) && ok;
  }

  // The scare in a lit red, a lit green and a dim blue room and with the
  // lights out, at quarter size.
  {
    std::vector<Pixels> parts;
    for (const Light l : {Light{1, 0}, Light{3, 0}, Light{2, 1}, Light{8, 0}}) {
      auto [x, y] = s.enter_room(l.scheme, l.dim);
      s.cell(x, y).lights_out = l.scheme == 8 ? 1 : 0;
      Game& g = s.game();
      g.interlude.painting = 1 + static_cast<int>(parts.size());
      g.interlude.room_x = x;
      g.interlude.room_y = y;
      g.game_state = 2;
      parts.push_back(half(half(s.draw_block(vaultmire::hud::scare_interlude))));
      s.cell(x, y).lights_out = 0;
    }
    ok = write_png(out / "scare_rooms.png", stack(parts)) && ok;
  }

  // The crew panels with Ben dead and the others in a red, a green and a
  // dim blue room.
  {
    Game& g = s.game();
    const Light others[] = {{1, 0}, {3, 0}, {2, 1}};
    int m = 2;
    for (int i = 0; i < vaultmire::world::kMapWidth * vaultmire::world::kMapHeight && m <= 4; i += 7) {
      const int x = 1 + i % vaultmire::world::kMapWidth;
      const int y = 1 + i / vaultmire::world::kMapWidth;
      vaultmire::world::Cell& c = s.cell(x, y);
      if (c.room_id == 0 || c.room_id == 555 || c.room_id <= 106) continue;
      const Light l = others[m - 2];
      c.colour_scheme = l.scheme;
      c.dim = l.dim;
      c.lights_out = 0;
      g.crew.crew_table[m].room_x = x;
      g.crew.crew_table[m].room_y = y;
      g.crew.crew_table[m].dead = 0;
      ++m;
    }
    s.me().dead = 1;
    s.me().death_room = 312;
    s.me().room_x = 1;
    s.me().room_y = 1;
    const Pixels frame = s.draw_view();
    ok = write_png(out / "crew_panels.png", half(crop(frame, 0, 322, 1024, 446))) && ok;
    s.me().dead = 0;
  }

  // The end screens at half size: the three captions on the specks, the
  // ending text and the statistics after a completed game.
  {
    Game& g = s.game();
    std::vector<Pixels> parts;
    const int captions[] = {g.assets.endgame_png, g.assets.failed_png, g.assets.complete_png};
    for (const int caption : captions) {
      parts.push_back(half(s.draw_block([&](Game& game) {
        vaultmire::ending::draw_specks_background(game);
        game.platform.draw_image(caption, 512, 384, 0);
      })));
    }
    g.game_stats[vaultmire::ending::kAliensKilled] = 12;
    g.game_stats[vaultmire::ending::kBossesKilled] = 2;
    g.game_stats[vaultmire::ending::kFramesPlayed] = 131000;
    g.crew.crew_table[4].dead = 1;
    g.game_state = 112;
    parts.push_back(half(s.draw_block([](Game& game) { vaultmire::ending::ending_text(game); })));
    g.game_state = 34;
    parts.push_back(half(s.draw_block([](Game& game) { vaultmire::ending::statistics(game); })));
    ok = write_png(out / "end_screens.png", stack(parts)) && ok;
    g.crew.crew_table[4].dead = 0;
  }

  // The statistics after a failed game.
  {
    Game& g = s.game();
    g.game_stats[vaultmire::ending::kAliensKilled] = 7;
    g.game_stats[vaultmire::ending::kBossesKilled] = 1;
    g.game_stats[vaultmire::ending::kFramesPlayed] = 10000;
    g.game_state = 33;
    ok = write_png(out / "statistics.png", crop(s.draw_block(vaultmire::ending::statistics), 256, 192, 512, 384)) && ok;
  }
  // The options panel with a row waiting for its key: the highlight is the
  // blue-tinted bar's capture colour.
  {
    Game& g = s.game();
    g.front.options.capture_player = 1;
    g.front.options.capture_action = 3;
    g.game_state = 5;
    ok = write_png(out / "options.png", crop(s.draw_block(vaultmire::frontend::options_screen), 256, 192, 512, 384)) &&
         ok;
  }
  // The Settings screen with a row chosen by the keys.
  {
    Game& g = s.game();
    g.game_state = 0;
    vaultmire::app::Settings shown;
    shown.player.master_volume = 70;
    shown.player.brightness = 2;
    shown.screen.open = true;
    shown.screen.row = vaultmire::app::kRowBrightness;
    const auto settings = [&shown](Game& game) { vaultmire::app::settings_screen(game, shown); };
    ok = write_png(out / "settings.png", crop(s.draw_block(settings), 128, 168, 768, 576)) && ok;
  }
  // Captions with two players: an alien shrieks in player 1's lit room with
  // the crosshair low (the captions go up), player 2 stands in a dark room
  // whose lights have just died; the alarm is everyone's.
  {
    Game& g = s.game();
    auto [x, y] = s.enter_room(9, 0);
    s.place(1, s.me().view_position + 380);
    s.me().aim_x = 520;
    s.me().aim_y = 262;
    g.players = 2;
    g.crew.player_crew[1] = 1;
    g.crew.player_crew[2] = 3;
    vaultmire::crew::CrewMember& other = g.crew.crew_table[3];
    other = s.me();
    other.aim_x = 300;
    other.aim_y = 120;
    bool moved = false;
    for (int cx = 1; cx <= vaultmire::world::kMapWidth && !moved; ++cx)
      for (int cy = 1; cy <= vaultmire::world::kMapHeight && !moved; ++cy) {
        vaultmire::world::Cell& c = s.cell(cx, cy);
        if (c.room_id <= 106 || c.room_id == 555 || (cx == x && cy == y)) continue;
        c.lights_out = 1;
        c.flickering = 0;
        other.room_x = cx;
        other.room_y = cy;
        moved = true;
      }
    vaultmire::app::Captions captions;
    const auto& a = g.assets;
    vaultmire::app::caption_sound(g, captions, a.groar_wav, {x, y, 0});
    vaultmire::app::caption_sound(g, captions, a.bigalarm_wav, {});
    vaultmire::app::caption_sound(g, captions, a.shock_wav, {other.room_x, other.room_y, 0});
    g.game_state = 1;
    const auto play = [&captions](Game& game) {
      for (int p = 1; p <= 2; ++p) {
        vaultmire::view::draw_player_view(game, p);
        vaultmire::hud::draw_view_hud(game, p);
      }
      vaultmire::hud::update_crew_alerts(game);
      vaultmire::hud::draw_lower_bar(game);
      vaultmire::app::show_captions(game, captions);
    };
    const Pixels two = crop(s.draw_block(play), 0, 0, 1024, 568);
    // Below it one player in a bright red room: the boss roars, a painting is taken.
    g.players = 1;
    g.crew.player_crew[2] = 0;
    auto [rx, ry] = s.enter_room(1, 0);
    s.place(34, s.me().view_position + 560);
    vaultmire::world::Painting& painting = g.world.painting_table[2];
    painting = {};
    painting.room_x = rx;
    painting.room_y = ry;
    painting.ring_position = s.me().view_position + 250;
    captions = {};
    vaultmire::app::caption_sound(g, captions, a.roar_wav, {rx, ry, 0});
    vaultmire::app::caption_sound(g, captions, a.bigalarm_wav, {});
    g.crew.crew_table[1].carried_painting = 1;
    vaultmire::app::caption_sound(g, captions, a.pickup_wav, {0, 0, 1});
    const auto one = [&captions](Game& game) {
      vaultmire::view::draw_player_view(game, 1);
      vaultmire::hud::draw_view_hud(game, 1);
      vaultmire::hud::update_crew_alerts(game);
      vaultmire::hud::draw_lower_bar(game);
      vaultmire::app::show_captions(game, captions);
    };
    const Pixels single = crop(s.draw_block(one), 0, 0, 1024, 322);
    g.crew.crew_table[1].carried_painting = 0;
    ok = write_png(out / "captions.png", stack({two, single})) && ok;
  }
  return ok ? 0 : 1;
}
