// Creatures must read against the walls in every room light. Each creature
// picture is laid over every wall panel where it stands in the room strip,
// creature and wall tinted alike, and the edge band of its silhouette (what
// makes a shape read) must differ from the wall it covers by a fair part of
// what that light can show. Its glowing eyes must outshine the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/embedded.h"
#include "platform/png_decode.h"

namespace {

using vaultmire::platform::DecodedPng;

// Edge contrast, as a share of the brightest the room's light can show.
constexpr double kMinEdgeContrast = 0.25;
// How far into the silhouette the edge band reaches, in pixels.
constexpr int kEdgeBand = 3;

struct Tint {
  int r, g, b;
};

// Both shades of the nine room colours, and the torch inside a dark room.
std::vector<Tint> room_lights() {
  const Tint bright[9] = {{255, 0, 0}, {0, 0, 255},   {0, 255, 0},     {255, 255, 0},  {0, 255, 255},
                          {255, 0, 255}, {255, 125, 0}, {200, 100, 0}, {100, 100, 100}};
  const Tint dark[9] = {{130, 0, 0}, {0, 0, 130},  {0, 130, 0},   {130, 130, 0}, {0, 130, 130},
                        {130, 0, 130}, {130, 60, 0}, {100, 50, 0}, {15, 15, 15}};
  std::vector<Tint> out(std::begin(bright), std::end(bright));
  out.insert(out.end(), std::begin(dark), std::end(dark));
  return out;
}

DecodedPng picture(const char* file) {
  const auto bytes = vaultmire::shell::embedded_file(file);
  EXPECT_TRUE(bytes.has_value()) << file;
  auto png = bytes ? vaultmire::platform::decode_png(*bytes) : std::nullopt;
  EXPECT_TRUE(png.has_value()) << file;
  return png ? *png : DecodedPng{};
}

// Brightness of a pixel in a light, over the brightness of white in it: 0..1.
double lit(const unsigned char* px, Tint t) {
  const double top = 0.299 * t.r + 0.587 * t.g + 0.114 * t.b;
  return (0.299 * px[0] * t.r + 0.587 * px[1] * t.g + 0.114 * px[2] * t.b) / (255.0 * top);
}

struct Creature {
  const char* file;
  std::uint32_t key;
  int bottom;  // strip row of the picture's last row
};

// Walking pictures stand where the game draws them; the others are laid
// with their feet on the floor line.
constexpr Creature kCreatures[] = {
    {"enemy1.png", 0xFFFFFF, 314},  {"enemy2.png", 0xFFFFFF, 314},  {"enemy3.png", 0xFFFFFF, 314},
    {"enemya1.png", 0xFFFFFF, 314}, {"enemyd1.png", 0xFFFFFF, 314}, {"enemyd2.png", 0xFFFFFF, 314},
    {"enemyd3.png", 0xFFFFFF, 314}, {"enemyd4.png", 0xFFFFFF, 314}, {"boss1.png", 0xFF00FF, 312},
    {"boss2.png", 0xFF00FF, 312},   {"boss3.png", 0xFF00FF, 312},   {"bossa1.png", 0xFF00FF, 312},
    {"bossd1.png", 0xFF00FF, 312},  {"bossd2.png", 0xFF00FF, 312},  {"bossd3.png", 0xFF00FF, 312},
    {"bossd4.png", 0xFF00FF, 312},  {"bull1.png", 0xFF00FF, 272},   {"bulla1.png", 0xFF00FF, 312},
    {"bulld1.png", 0xFF00FF, 312},  {"bulld2.png", 0xFF00FF, 312},  {"bulld3.png", 0xFF00FF, 312},
    {"bulld4.png", 0xFF00FF, 312},
};

constexpr const char* kWalls[] = {"tile_1.png", "tile_2.png", "tile_3.png", "tile_4.png", "tile_5.png",
                                  "tile_6.png", "tile_7.png", "tile_8.png", "tile_9.png", "tile_10.png",
                                  "tile_11.png", "tile_door.png"};

// The room strip behind a creature: a panel from row 38, the floor from row 258.
class Backdrop {
 public:
  Backdrop(const DecodedPng& panel, const DecodedPng& floor) : panel_(panel), floor_(floor) {}
  const unsigned char* at(int x, int strip_y) const {
    const auto& p = strip_y < 258 ? panel_.pixels : floor_.pixels;
    const int y = std::clamp(strip_y < 258 ? strip_y - 38 : strip_y - 258, 0, p.height - 1);
    return &p.rgba[(static_cast<std::size_t>(y) * p.width + x % p.width) * 4];
  }

 private:
  const DecodedPng& panel_;
  const DecodedPng& floor_;
};

// The creature's opaque pixels that lie within kEdgeBand of a keyed one (or
// of the picture's border), and its strip rows.
struct Silhouette {
  std::vector<std::pair<int, int>> edge;  // picture x, y
  std::vector<std::pair<int, int>> all;
};

Silhouette silhouette(const DecodedPng& png, std::uint32_t key) {
  const auto& px = png.pixels;
  const int w = px.width, h = px.height;
  // Keyed pixels, grown by kEdgeBand in x and then in y (a square reach);
  // the picture's border counts as keyed.
  std::vector<char> keyed(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = &px.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      keyed[static_cast<std::size_t>(y) * w + x] = (static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]) == key;
    }
  auto grow = [&](const std::vector<char>& in, int dx, int dy) {
    std::vector<char> out(in.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        char any = 0;
        for (int k = -kEdgeBand; k <= kEdgeBand && !any; ++k) {
          const int xx = x + k * dx, yy = y + k * dy;
          any = xx < 0 || yy < 0 || xx >= w || yy >= h || in[static_cast<std::size_t>(yy) * w + xx];
        }
        out[static_cast<std::size_t>(y) * w + x] = any;
      }
    return out;
  };
  const std::vector<char> near = grow(grow(keyed, 1, 0), 0, 1);
  Silhouette s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (keyed[i]) continue;
      s.all.emplace_back(x, y);
      if (near[i]) s.edge.emplace_back(x, y);
    }
  return s;
}

// Brightness in a light of a colour difference, as lit() of the two colours.
double lit_difference(const std::array<int, 3>& d, Tint t) {
  const double top = 0.299 * t.r + 0.587 * t.g + 0.114 * t.b;
  return std::fabs(0.299 * d[0] * t.r + 0.587 * d[1] * t.g + 0.114 * d[2] * t.b) / (255.0 * top);
}

// Creature minus wall, channel by channel, for every edge pixel over every
// wall (at two places along it) where the strip shows it.
std::vector<std::array<int, 3>> edge_differences(const DecodedPng& png, const Silhouette& s, int bottom,
                                                 const std::vector<Backdrop>& walls) {
  const int top = bottom + 1 - png.pixels.height;
  std::vector<std::array<int, 3>> out;
  for (const Backdrop& wall : walls) {
    for (const int shift : {0, 82}) {
      for (const auto& [x, y] : s.edge) {
        if (top + y < 38) continue;  // behind the top bar
        const unsigned char* c = &png.pixels.rgba[(static_cast<std::size_t>(y) * png.pixels.width + x) * 4];
        const unsigned char* w = wall.at(x + shift, top + y);
        out.push_back({c[0] - w[0], c[1] - w[1], c[2] - w[2]});
      }
    }
  }
  return out;
}

// The creature's brightest pixel the strip shows.
double brightest(const DecodedPng& png, const Silhouette& s, int bottom, Tint t) {
  const int first_row = 38 - (bottom + 1 - png.pixels.height);
  double top = 0;
  for (const auto& [x, y] : s.all)
    if (y >= first_row) top = std::max(top, lit(&png.pixels.rgba[(static_cast<std::size_t>(y) * png.pixels.width + x) * 4], t));
  return top;
}

TEST(CreatureContrast, EverySilhouetteReadsInEveryRoomLight) {
  std::vector<DecodedPng> panels;
  for (const char* f : kWalls) panels.push_back(picture(f));
  const DecodedPng floor = picture("floor.png");
  std::vector<Backdrop> walls;
  for (const DecodedPng& p : panels) walls.emplace_back(p, floor);
  const std::vector<Tint> lights = room_lights();
  // The brightest wall pixels in each light, leaving out the few lamps
  // (one wall pixel in a thousand) that may shine as bright as any eye.
  std::vector<double> wall_top(lights.size(), 0);
  std::vector<const DecodedPng*> all(panels.size() + 1, &floor);
  for (std::size_t i = 0; i < panels.size(); ++i) all[i] = &panels[i];
  for (std::size_t l = 0; l < lights.size(); ++l) {
    std::vector<double> v;
    for (const DecodedPng* p : all)
      for (std::size_t i = 0; i + 3 < p->pixels.rgba.size(); i += 4) v.push_back(lit(&p->pixels.rgba[i], lights[l]));
    const auto top = v.begin() + static_cast<std::ptrdiff_t>(v.size() * 999 / 1000);
    std::nth_element(v.begin(), top, v.end());
    wall_top[l] = *top;
  }
  for (const Creature& c : kCreatures) {
    const DecodedPng png = picture(c.file);
    const Silhouette s = silhouette(png, c.key);
    ASSERT_FALSE(s.edge.empty()) << c.file;
    const auto diffs = edge_differences(png, s, c.bottom, walls);
    double worst = 1;
    Tint worst_light{};
    for (std::size_t l = 0; l < lights.size(); ++l) {
      const Tint t = lights[l];
      double sum = 0;
      for (const auto& d : diffs) sum += lit_difference(d, t);
      const double edge = sum / static_cast<double>(diffs.size());
      if (edge < worst) {
        worst = edge;
        worst_light = t;
      }
      EXPECT_GE(brightest(png, s, c.bottom, t), wall_top[l])
          << c.file << ": its eyes are not the brightest thing in light (" << t.r << ", " << t.g << ", " << t.b << ")";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", worst);
    ::testing::Test::RecordProperty(c.file, text);
    EXPECT_GE(worst, kMinEdgeContrast) << c.file << " fades into the walls in light (" << worst_light.r << ", "
                                       << worst_light.g << ", " << worst_light.b << "): edge contrast " << worst;
  }
}

}  // namespace

namespace {

// The bull's walking picture is drawn from the top of the screen and its
// lunge starts 30 rows down at three quarters size: the top bar (38 rows)
// must hide none of the beast.
TEST(CreatureContrast, TheBullStandsInsideTheRoomStrip) {
  struct Case {
    const char* file;
    int hidden_rows;
  };
  for (const Case c : {Case{"bull1.png", 38}, Case{"bulla1.png", 11}}) {
    const DecodedPng png = picture(c.file);
    int covered = 0;
    for (int y = 0; y < c.hidden_rows; ++y)
      for (int x = 0; x < png.pixels.width; ++x) {
        const unsigned char* p = &png.pixels.rgba[(static_cast<std::size_t>(y) * png.pixels.width + x) * 4];
        covered += !(p[0] == 255 && p[1] == 0 && p[2] == 255);
      }
    EXPECT_EQ(covered, 0) << c.file << " reaches behind the top bar";
  }
}

}  // namespace
