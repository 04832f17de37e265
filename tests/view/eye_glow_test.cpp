// Glowing eyes must survive every room light. Rooms multiply each picture by
// one colour, so an eye that is only green goes dark in a red room: every
// glowing eye needs a core close to white. Worked out on the shipped pictures
// loaded and tinted by the software compositor, as the game draws them; and
// in a dark room the apparition eyes must outshine everything else in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "crew/control.h"
#include "platform/embedded.h"
#include "platform/pixman_compositor.h"
#include "platform/png_decode.h"
#include "shell/assets.h"
#include "support/frame_replay.h"
#include "support/headless_game.h"
#include "view/room_view.h"
#include "world/new_game.h"
#include "world/world_map.h"

using vaultmire::platform::DrawCall;
using vaultmire::platform::PixmanCompositor;
using vaultmire::platform::Pixels;
using vaultmire::platform::Rgb;

namespace vmtest {
namespace {

// The bright shade of each of the nine room colours.
constexpr Rgb kRoomColours[] = {{255, 0, 0},   {0, 0, 255},   {0, 255, 0},   {255, 255, 0},  {0, 255, 255},
                                {255, 0, 255}, {255, 125, 0}, {200, 100, 0}, {100, 100, 100}};

double luma(const std::uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; }
double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// A picture decoded and keyed as the game loads it.
Pixels loaded(const std::string& file, Rgb key) {
  const auto bytes = vaultmire::shell::embedded_file(file);
  EXPECT_TRUE(bytes.has_value()) << file;
  auto png = bytes ? vaultmire::platform::decode_png(*bytes) : std::nullopt;
  EXPECT_TRUE(png.has_value()) << file;
  if (!png) return {};
  Pixels px = png->pixels;
  vaultmire::platform::finish_pixels(px, png->has_alpha, key);
  return px;
}

// The picture drawn at (0, 0) in a room colour over black.
Pixels tinted(const Pixels& px, Rgb colour) {
  PixmanCompositor c(px.width, px.height, 1);
  const int id = c.add_picture(px, false);
  DrawCall call;
  call.image = id;
  call.color = colour;
  call.source = {0, 0, px.width, px.height};
  call.dest = call.source;
  call.clip = call.source;
  c.clear({0, 0, 0});
  c.draw(call, id);
  c.flush();
  return c.read_rgba();
}

// Glowing eyes, found on the untinted picture: groups of touching pixels
// of a strong colour reaching a bright peak (the halo round each core),
// grown by two pixels so the core they ring lies inside.
struct Region {
  int x0, y0, x1, y1;
};

std::vector<Region> glowing_eyes(const Pixels& px, const Region& where) {
  const int w = px.width, h = px.height;
  auto glow = [&](int x, int y) {
    const std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return p[3] == 255 && hi >= 150 && (hi - lo) * 5 >= hi * 3;
  };
  std::vector<char> seen(static_cast<std::size_t>(w) * h);
  std::vector<Region> out;
  for (int y = where.y0; y <= std::min(where.y1, h - 1); ++y)
    for (int x = where.x0; x <= std::min(where.x1, w - 1); ++x) {
      if (seen[static_cast<std::size_t>(y) * w + x] || !glow(x, y)) continue;
      Region r{x, y, x, y};
      int count = 0, peak = 0;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[static_cast<std::size_t>(y) * w + x] = 1;
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        ++count;
        const std::uint8_t* p = &px.rgba[(static_cast<std::size_t>(cy) * w + cx) * 4];
        peak = std::max({peak, static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])});
        r = {std::min(r.x0, cx), std::min(r.y0, cy), std::max(r.x1, cx), std::max(r.y1, cy)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[static_cast<std::size_t>(ny) * w + nx]) continue;
            if (!glow(nx, ny)) continue;
            seen[static_cast<std::size_t>(ny) * w + nx] = 1;
            todo.emplace_back(nx, ny);
          }
      }
      // Skin lit by the glow a socket spills is dimmer than any halo.
      if (count >= 3 && peak >= 200) out.push_back({std::max(0, r.x0 - 2), std::max(0, r.y0 - 2), std::min(w - 1, r.x1 + 2),
                                     std::min(h - 1, r.y1 + 2)});
    }
  // A halo and the glow it spills round its socket are one eye.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < out.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < out.size() && !merged; ++j) {
        const Region a = out[i], b = out[j];
        auto holds_centre = [](const Region& r, const Region& o) {
          const int cx = (o.x0 + o.x1) / 2, cy = (o.y0 + o.y1) / 2;
          return cx >= r.x0 && cx <= r.x1 && cy >= r.y0 && cy <= r.y1;
        };
        if (!holds_centre(a, b) && !holds_centre(b, a)) continue;
        out[i] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
  }
  return out;
}

double brightest_in(const Pixels& px, const Region& r) {
  double top = 0;
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) top = std::max(top, luma(&px.rgba[(static_cast<std::size_t>(y) * px.width + x) * 4]));
  return top;
}

TEST(EyeGlow, EveryEyeKeepsAWhiteCoreInEveryRoomColour) {
  struct Picture {
    std::string file;
    Rgb key;
    std::size_t eyes;  // at least this many glowing eyes are found
    Region where{0, 0, 1 << 20, 1 << 20};  // where to look for them
  };
  const Rgb white{255, 255, 255}, magenta{255, 0, 255};
  std::vector<Picture> pictures = {{"eyes.png", white, 6}};
  for (const char* f : {"enemy1.png", "enemy2.png", "enemy3.png", "enemya1.png", "enemyd1.png", "enemyd2.png"})
    pictures.push_back({f, white, 2});
  for (const char* f : {"boss1.png", "boss2.png", "boss3.png", "bossa1.png", "bossd1.png", "bossd2.png"})
    pictures.push_back({f, magenta, 2});
  for (const char* f : {"bull1.png", "bulla1.png", "bulld1.png", "bulld2.png"}) pictures.push_back({f, magenta, 2});
  // The scare faces: the eyes lie in the band across the middle of the face,
  // clear of hair that may shine as warm as they do.
  for (int n = 1; n <= 5; ++n) {
    const int mid = n == 5 ? 268 : 256;
    pictures.push_back({"bigscary_" + std::to_string(n) + ".png", magenta, 2, {mid - 70, 110, mid + 70, 185}});
  }
  for (const Picture& pic : pictures) {
    SCOPED_TRACE(pic.file);
    const Pixels px = loaded(pic.file, pic.key);
    const std::vector<Region> eyes = glowing_eyes(px, pic.where);
    EXPECT_GE(eyes.size(), pic.eyes) << "glowing eyes found";
    double worst = eyes.empty() ? 0 : 1;
    for (const Rgb colour : kRoomColours) {
      const Pixels lit = tinted(px, colour);
      for (const Region& e : eyes) {
        worst = std::min(worst, brightest_in(lit, e) / luma(colour));
        EXPECT_GE(brightest_in(lit, e), 0.5 * luma(colour))
            << "the eye at (" << e.x0 + 2 << ", " << e.y0 + 2 << ") goes dark in light (" << colour.r << ", "
            << colour.g << ", " << colour.b << ")";
      }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", worst);
    ::testing::Test::RecordProperty(pic.file, text);
  }
}

// The room strip of player 1's view as the software driver draws it, up to
// the player's own crosshair (the HUD comes after it).
Pixels room_view(HeadlessGame& hg) {
  vaultmire::Game& g = *hg.game;
  hg.platform.present();  // whatever was drawn before
  hg.platform.clear_screen();
  vaultmire::view::draw_player_view(g, 1);
  hg.platform.present();
  std::vector<DrawCall> draws = hg.backend.last_frame();
  const auto own_crosshair = std::find_if(draws.begin(), draws.end(), [&](const DrawCall& c) {
    return c.image == g.assets.crosshair_img[1] && c.origin_x == 0;
  });
  draws.erase(own_crosshair, draws.end());
  struct Target {
    PixmanCompositor& c;
    int upload(const Pixels& p, bool filtered) { return c.add_picture(p, filtered); }
    void set_font(int) {}
    void clear(Rgb colour) { c.clear(colour); }
    void draw(const DrawCall& call, int id) {
      if (call.kind == DrawCall::Kind::Image) c.draw(call, id);
    }
  };
  PixmanCompositor compositor(1024, 768, 1);
  Target target{compositor};
  FrameReplay<Target> replay(hg.platform, draws);
  replay.upload(target);
  replay.draw(target);
  compositor.flush();
  return compositor.read_rgba();
}

TEST(EyeGlow, TheApparitionOutshinesADarkRoom) {
  HeadlessGame hg;
  vaultmire::Game& g = *hg.game;
  vaultmire::crew::create_crew_table(g);
  vaultmire::shell::load_game_assets(g);
  vaultmire::world::load_world_map(g);
  g.players = 1;
  hg.platform.seed_random(3);
  vaultmire::world::setup_new_game(g);
  auto& m = g.crew.crew_table[g.crew.player_crew[1]];
  auto& cell = g.world.map.at(m.room_x, m.room_y);
  cell.lights_out = 1;
  cell.flickering = 0;
  for (auto& e : g.enemies) e.room_x = e.room_y = 0;
  for (int c = 1; c <= 4; ++c) {
    if (c == g.crew.player_crew[1]) continue;
    g.crew.crew_table[c].room_x = g.crew.crew_table[c].room_y = 1;  // out of the room: no markers
  }
  m.scare_timer = 30;
  m.scare_rise = 15;
  m.scare_position = m.view_position + 400;
  // The eyes (225 x 50) lie at screen x 400..624, y 130..179.
  const Region eyes{400, 130, 624, 179};
  // With the torch on the eyes, nothing in the view may outshine them; with
  // the torch elsewhere, nothing in the dark around its window.
  struct Case {
    const char* what;
    int aim_x, aim_y;
    bool skip_window;
  };
  for (const Case c : {Case{"in the torch window", 497, 140, false}, Case{"outside it", 100, 240, true}}) {
    SCOPED_TRACE(c.what);
    m.aim_x = c.aim_x;
    m.aim_y = c.aim_y;
    const Pixels frame = room_view(hg);
    const Region window{c.aim_x - 109, c.aim_y - 109, c.aim_x + 138, c.aim_y + 138};
    auto inside = [](const Region& r, int x, int y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; };
    double others = 0;
    for (int y = 38; y < 322; ++y)
      for (int x = 0; x < 1024; ++x) {
        if (inside(eyes, x, y) || (c.skip_window && inside(window, x, y))) continue;
        others = std::max(others, luma(&frame.rgba[(static_cast<std::size_t>(y) * 1024 + x) * 4]));
      }
    const double eye = brightest_in(frame, eyes);
    // In the dark outside the window, where white itself is drawn at 15, a
    // lamp's core may tie with the eyes; nothing may be brighter.
    EXPECT_GE(eye, others) << "brightest eye pixel " << eye << ", brightest elsewhere " << others;
  }
}

}  // namespace
}  // namespace vmtest
