// A player for the reference demos: it plays a real game on the headless
// backend through the keys and the mouse only, while a recorder writes what
// the game read. It looks at the game to decide what to press, as a player
// looks at the screen; the demo holds nothing but the presses.
#pragma once

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/demo/demo_backends.h"
#include "app/demo/state_digest.h"
#include "app/desktop.h"
#include "crew/crew.h"
#include "frontend/key_bindings.h"
#include "frontend/options_screen.h"
#include "frontend/title_menu.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"
#include "support/steering.h"
#include "world/world_map.h"

namespace vmtest {

using namespace vaultmire;

class DemoBot : public Steering<DemoBot> {
 public:
  // Starts the game window on a headless backend whose clock reads `start_ms`
  // (the start-up seed), recording to `file`.
  // `keys_file`, when given, is the keys.dat the game finds.
  DemoBot(const std::filesystem::path& file, double start_ms,
          std::optional<std::vector<std::uint8_t>> keys_file = std::nullopt) {
    hb.clock_ms = start_ms;
    if (keys_file) {
      std::ofstream out(settings.path() / "keys.dat", std::ios::binary);
      out.write(reinterpret_cast<const char*>(keys_file->data()), static_cast<std::streamsize>(keys_file->size()));
    }
    auto writer = std::make_unique<demo::Writer>();
    writer->open(file, true);  // make demos replaces the reference demos
    recorder = std::make_unique<demo::RecordingBackend>(hb, std::move(writer));
    platform = std::make_unique<platform::Platform>(*recorder, settings.path());
    game = std::make_unique<Game>(*platform);
    game->program = &desktop;  // recorded as the program records a player
    recorder->start(keys_file);
    started = shell::start_game_window(*game, shell::kPlayDirect3D7);
  }
  ~DemoBot() { recorder->finish(); }

  // --- Frames ---
  // One pass of the frame loop with these keys held; false once the program ended.
  bool frame(std::set<int> keys) {
    if (ended) return false;
    hb.keys_held = std::move(keys);
    for (int k : also_held) hb.keys_held.insert(k);
    try {
      shell::run_frame(*game);
      if (after_frame) after_frame();
    } catch (const platform::ProgramEnded&) {
      ended = true;
    }
    ++frames;
    return !ended;
  }
  void idle(int n) {
    for (int i = 0; i < n && !ended; ++i) frame({});
  }
  void tap(int key) {
    frame({});
    frame({key});
    frame({});
  }
  // Moves the mouse to (x, y) for a few frames, then clicks there.
  void click(int x, int y) {
    hb.mouse_at_x = x;
    hb.mouse_at_y = y;
    idle(4);
    hb.buttons_held[1] = true;
    frame({});
    hb.buttons_held[1] = false;
    idle(2);
  }
  void click_menu(int item) {
    click(512, frontend::menu_item_top(item) + frontend::kMenuH / 2);
  }

  // --- The controlled member ---
  int member_id() const { return game->crew.player_crew[player]; }
  crew::CrewMember& me() { return game->crew.crew_table[member_id()]; }
  const world::WorldMap& map() const { return game->world.map; }
  int room() { return map().at(me().room_x, me().room_y).room_id; }
  bool alive() { return member_id() >= 1 && me().dead == 0; }
  bool playing() const { return !ended && (game->game_state == 1 || game->game_state == 2); }
  bool steering() { return playing() && alive(); }

  // --- Enemies ---
  int enemy_here() {
    for (int e = 1; e <= hostiles::kEnemyCount; ++e) {
      const auto& en = game->enemies[e];
      if (en.room_x == me().room_x && en.room_y == me().room_y && en.hit_points > 0) return e;
    }
    return 0;
  }
  // Shoots every enemy in the room dead while there is ammunition.
  void clear_room() {
    for (int tries = 0; tries < 40 && playing() && alive(); ++tries) {
      const int e = enemy_here();
      if (e == 0 || me().ammo <= 0) return;
      const int centre = e <= 33 ? 65 : 133;
      const auto ring = [&, e, centre] { return game->enemies[e].ring_x + centre; };
      if (!point_at(ring, 10)) continue;
      frame({});
      frame({keys.shoot});
    }
  }

  // Shoots the slime off the panel at ring position `ring` (slime hides what
  // the panel holds).
  int& slime_at(int ring) {
    const int panel = ((ring % world::kRingLength + world::kRingLength) % world::kRingLength) / world::kPanelWidth;
    return game->world.slime_table.at(me().room_x, me().room_y).slimed[panel];
  }
  void unslime(int ring) {
    for (int i = 0; i < 8 && slime_at(ring) != 0 && me().ammo > 0 && playing() && alive(); ++i) {
      if (!point_at(ring, 20)) return;
      press_until(keys.shoot, [&] { return slime_at(ring) == 0; });
    }
  }
  // Whether the panel holds an exit or the ladder of the room.
  bool busy_panel(int panel) {
    const int x = me().room_x, y = me().room_y;
    for (int wall = world::kWest; wall <= world::kSouth; ++wall) {
      const std::optional<int> start = world::exit_ring_position(map(), x, y, wall);
      if (start && *start / world::kPanelWidth == panel) return true;
    }
    const world::Cell& here = map().at(x, y);
    return here.ladder_kind > 0 && here.ladder_position / world::kPanelWidth == panel;
  }

  // --- Moving through the building ---
  struct Cell {
    int x, y;
    bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const Cell& o) const = default;
  };
  std::vector<Cell> neighbours(Cell c) {
    std::vector<Cell> out;
    const int dx[] = {0, -1, 0, 1, 0}, dy[] = {0, 0, -1, 0, 1};
    for (int wall = world::kWest; wall <= world::kSouth; ++wall)
      if (world::has_exit(map(), c.x, c.y, wall)) out.push_back({c.x + dx[wall], c.y + dy[wall]});
    const world::Cell& here = map().at(c.x, c.y);
    if (here.ladder_kind > 0) out.push_back({here.ladder_target_x, here.ladder_target_y});
    return out;
  }
  std::vector<Cell> path_to(Cell goal) {
    const Cell start{me().room_x, me().room_y};
    std::map<Cell, Cell> came;
    std::deque<Cell> open{start};
    came[start] = start;
    while (!open.empty()) {
      const Cell c = open.front();
      open.pop_front();
      if (c == goal) break;
      for (Cell n : neighbours(c)) {
        if (came.contains(n) || map().at(n.x, n.y).room_id == 0) continue;
        came[n] = c;
        open.push_back(n);
      }
    }
    std::vector<Cell> path;
    if (!came.contains(goal)) return path;
    for (Cell c = goal; !(c == start); c = came[c]) path.push_back(c);
    std::reverse(path.begin(), path.end());
    return path;
  }
  int wall_to(Cell next) {
    const int dx[] = {0, -1, 0, 1, 0}, dy[] = {0, 0, -1, 0, 1};
    for (int wall = world::kWest; wall <= world::kSouth; ++wall)
      if (world::has_exit(map(), me().room_x, me().room_y, wall) && me().room_x + dx[wall] == next.x &&
          me().room_y + dy[wall] == next.y)
        return wall;
    return 0;
  }
  bool in(Cell c) { return me().room_x == c.x && me().room_y == c.y; }
  // One step to a neighbouring room: the ladder, or the door (shooting slime off it).
  bool step_to(Cell next) {
    if (fight) clear_room();
    rest_if_tired();
    if (!playing() || !alive()) return false;
    const world::Cell& here = map().at(me().room_x, me().room_y);
    if (here.ladder_kind > 0 && here.ladder_target_x == next.x && here.ladder_target_y == next.y) {
      if (!face(here.ladder_position, 300, 700)) return false;
      if (!press_until(keys.ladder, [&] { return me().ladder_approach != 0; })) return false;
      for (int i = 0; i < 400 && (me().ladder_approach != 0 || me().climb != 0) && playing(); ++i) frame({});
      return in(next);
    }
    const int wall = wall_to(next);
    if (wall == 0) return false;
    const int start = world::exit_ring_position(map(), me().room_x, me().room_y, wall).value();
    if (!point_at(start + world::kPanelCentre, 30)) return false;
    auto slimed = [&] {
      return game->world.slime_table.at(me().room_x, me().room_y)
          .slimed[start / world::kPanelWidth];
    };
    for (int i = 0; i < 6 && slimed() != 0 && me().ammo > 0; ++i) press_until(keys.shoot, [&] { return slimed() == 0; });
    return press_until(keys.action, [&] { return in(next); });
  }
  bool go(Cell goal) {
    for (int tries = 0; tries < 200 && !in(goal) && playing() && alive(); ++tries) {
      const auto path = path_to(goal);
      if (path.empty()) return false;
      step_to(path.front());
    }
    return in(goal);
  }

  TempDir settings;
  platform::HeadlessBackend hb;
  std::unique_ptr<demo::RecordingBackend> recorder;
  std::unique_ptr<platform::Platform> platform;
  app::Desktop desktop;
  std::unique_ptr<Game> game;
  bool started = false;
  bool ended = false;
  bool fight = true;  // clear every room before leaving it
  int frames = 0;
  int player = 1;
  PlayerKeys keys = kPlayer1;
  std::set<int> also_held;
  std::function<void()> after_frame;  // after every whole frame
};

}  // namespace vmtest
