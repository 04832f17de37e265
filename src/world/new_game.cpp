/*
 * Resets the state of the last game and lays out a new one at random, then hands over to play by
 * setting game state 1. Slime, paintings, enemies and flickering lights are placed the same way:
 * list the suitable rooms, pick one, and keep it from being picked again for the same kind of
 * thing. Each kind starts from a fresh list, so one room can hold several kinds. All chance comes
 * from the platform's one random source, so adding, dropping or reordering a draw changes
 * everything placed after it.
 */
#include "world/new_game.h"

#include "hud/ambient.h"
#include "shell/game.h"
#include "world/new_game_internal.h"

namespace vaultmire::world {

namespace {

using hostiles::kEnemyCount;

constexpr int kSlimeRooms = 28;
constexpr int kFlickeringRooms = 10;
constexpr int kDarkScheme = 2;  // colour scheme whose rooms all start dark

// Picks an entry of `list` at random. A list can only run empty on a map with
// fewer rooms than the setup places things in (ours has 67 eligible rooms);
// then the pick, and everything that depends on it, is skipped: 0 is returned
// and no number is drawn.
int pick(Game& game, const RoomList& list) {
  if (list.count == 0) return 0;
  return game.platform.rand(1, list.count);
}

template <typename F>
void for_each_outer_cell(F f) {
  // Columns 1 to 4 are left out, among them the crew's starting room 3,21, so nothing is placed
  // there. The order of the walk fixes the order of the room lists, and so which room a random
  // number picks.
  for (int x = 5; x <= kMapWidth; ++x)
    for (int y = 1; y <= kMapHeight; ++y) f(x, y);
}

void show_loading(Game& game) {
  platform::Platform& p = game.platform;
  p.set_clear_color(0, 0, 0);
  p.clear_screen();
  p.draw_image(game.assets.loading_png, 512, 384, 0);
  p.present();
  p.clear_screen();
}

void scatter_slime(Game& game) {
  // The old amounts can stay, as draw_slime skips a panel whose slimed flag is 0.
  for_each_outer_cell([&](int x, int y) { game.world.slime_table.at(x, y).slimed.fill(0); });
  RoomList rooms = eligible_rooms(game.world.map);
  for (int i = 1; i <= kSlimeRooms; ++i) {
    const int k = pick(game, rooms);
    if (k == 0) continue;
    const RoomXY r = rooms.entry[k];
    const int first_wall = game.platform.rand(1, 4);
    const int walls = game.platform.rand(1, 3);
    slime_walls(game, r.x, r.y, first_wall, walls);
    rooms.remove(k);
  }
}

// Rows were zeroed at the start of the setup; this sets every row's walk and
// attack values.
void reset_enemies(Game& game) {
  platform::Platform& p = game.platform;
  for (int i = 1; i <= kEnemyCount; ++i) {
    hostiles::Enemy& e = game.enemies[i];
    e.ring_x = p.rand(32, 3928);
    e.anim_frame = p.rand(1, 4);
    e.anim_tick = p.rand(1, 10);
    e.attack_timer = 0;
    e.target = 0;
    e.committed = 0;
    e.attack_delay = p.rand(440, 560);
    e.direction = p.rand(1, 2);
    e.hit_points = i < hostiles::kBoss ? 3 : i == hostiles::kBoss ? 9 : 6;
  }
}

void reset_views(Game& game) {
  crew::CrewState& c = game.crew;
  c.view_bounds[1] = {0, 38, 993, 291};
  if (game.players == 2) c.view_bounds[2] = c.view_bounds[1];
  c.ring_min = -512;
  c.ring_max = 3448;
}

void reset_crew(Game& game) {
  for (int n = 1; n <= crew::kCrewSize; ++n) {
    crew::CrewMember& m = game.crew.crew_table[n];
    const int face = m.face;  // set once at start-up
    // Clears every field, so anything else that must outlast a game has to be saved and restored
    // like the face.
    m = crew::CrewMember{};
    m.face = face;
    m.aim_x = 496;
    m.aim_y = 140;
    // Spreads the crew around the ring: member 1 at 500, member 3 at 1500.
    m.view_position = 500 * n;
    m.room_x = 3;
    m.room_y = 21;
    m.ammo = m.max_ammo = 50;
    m.stamina = m.max_stamina = 7500;
  }
}

void draw_painting_order(Game& game) {
  // Draws without repeats by closing the gap after each pick. If the first k is 2, painting 2
  // comes first, the pool becomes 1, 3, 4, 5, 0, and the next draw is from 1 to 4. The list must
  // have exactly kPaintings entries or the table aborts.
  Table<int, kPaintings> pool{1, 2, 3, 4, 5};
  for (int i = 1; i <= kPaintings; ++i) {
    const int k = game.platform.rand(1, kPaintings + 1 - i);
    game.world.painting_order[i] = pool[k];
    for (int j = k; j < kPaintings; ++j) pool[j] = pool[j + 1];
    pool[kPaintings] = 0;
  }
}

void place_paintings(Game& game) {
  RoomList rooms = eligible_rooms(game.world.map);
  for (int i = 1; i <= kPaintings; ++i) {
    Painting& painting = game.world.painting_table[i];
    // If no room is left, the painting stays at 0,0, which draw_paintings takes as not placed.
    painting = Painting{};
    const int k = pick(game, rooms);
    if (k == 0) continue;
    const RoomXY r = rooms.entry[k];
    painting.room_x = r.x;
    painting.room_y = r.y;
    painting.ring_position = panel_centre(game.platform.rand(0, kRingPanels - 1));
    painting.ring_position = clear_of_exits(game, r.x, r.y, painting.ring_position);
    rooms.remove(k);
  }
}

bool held_by_an_enemy(const Game& game, int x, int y) {
  for (int i = 1; i <= kEnemyCount; ++i) {
    const hostiles::Enemy& e = game.enemies[i];
    if (e.room_x == x && e.room_y == y) return true;
  }
  return false;
}

void place_enemies(Game& game) {
  for (int i = 1; i <= kEnemyCount; ++i) {
    // Rebuilt for each enemy, leaving out rooms that earlier ones were given. Enemies still
    // waiting are at 0,0, which is never in the list.
    const RoomList all = eligible_rooms(game.world.map);
    RoomList rooms;
    for (int j = 1; j <= all.count; ++j) {
      const RoomXY r = all.entry[j];
      if (!held_by_an_enemy(game, r.x, r.y)) rooms.add(r.x, r.y);
    }
    const int k = pick(game, rooms);
    if (k == 0) continue;
    hostiles::Enemy& e = game.enemies[i];
    e.room_x = rooms.entry[k].x;
    e.room_y = rooms.entry[k].y;
  }
  // The boss and the bull come into the building later in the game.
  for (int i : {hostiles::kBoss, hostiles::kBull}) {
    // Both were given rooms in the loop above, so their random draws are made all the same and no
    // other enemy stands in the rooms they give up.
    game.enemies[i].room_x = 0;
    game.enemies[i].room_y = 0;
  }
}

void set_lighting(Game& game) {
  WorldMap& map = game.world.map;
  RoomList rooms;
  for_each_outer_cell([&](int x, int y) {
    Cell& c = map.at(x, y);
    c.lights_out = 0;
    c.kill_lock = 0;
    // Stricter than eligible_rooms: the ammo room keeps its light, and rooms of the dark scheme
    // are handled below.
    if (c.colour_scheme > 0 && c.room_id != 1 && c.room_id != kPurpleRoom && c.room_id != kAmmoRoom &&
        c.colour_scheme != kDarkScheme)
      rooms.add(x, y);
  });
  for (int i = 1; i <= kFlickeringRooms; ++i) {
    const int k = pick(game, rooms);
    if (k == 0) continue;
    Cell& c = map.at(rooms.entry[k].x, rooms.entry[k].y);
    c.lights_out = 1;
    // Phase 0 is the dark one, so the room stays dark for 5 to 100 frames before its first flash.
    c.flicker_count = c.flicker_phase = 0;
    c.flickering = 1;
    c.flicker_length = game.platform.rand(5, 100);
    rooms.remove(k);
  }
  for_each_outer_cell([&](int x, int y) {
    Cell& c = map.at(x, y);
    if (c.colour_scheme != kDarkScheme) return;
    c.lights_out = 1;
    // These rooms stay dark without flashes, since update_flicker passes over them. The length is
    // drawn even so, and the draws that follow depend on it.
    c.flickering = 0;
    c.flicker_count = 0;
    c.flicker_length = game.platform.rand(5, 100);
    c.flicker_phase = 0;
  });
}

}  // namespace

void RoomList::add(int x, int y) {
  // A full list drops further rooms silently.
  if (!entry.has_row(count + 1)) return;
  ++count;
  entry[count] = {x, y};
}

void RoomList::remove(int k) {
  if (k < 1 || k > count) return;
  // Moves later entries down by one, so 1..count stays without gaps and pick can use any number in
  // it.
  for (int j = k; j < count; ++j) entry[j] = entry[j + 1];
  entry[count] = {};
  --count;
}

RoomList eligible_rooms(const WorldMap& map) {
  RoomList list;
  for_each_outer_cell([&](int x, int y) {
    const Cell& c = map.at(x, y);
    if (c.colour_scheme > 0 && c.room_id != 1 && c.room_id != kPurpleRoom) list.add(x, y);
  });
  return list;
}

void slime_walls(Game& game, int x, int y, int first_wall, int walls) {
  SlimeCell& slime = game.world.slime_table.at(x, y);
  for (int w = first_wall; w < first_wall + walls; ++w) {
    // Walls wrap from 4 to 1: three walls from wall 4 are 4, 1 and 2.
    const int wall = w > 4 ? w - 4 : w;
    if (wall < 1 || wall > 4) continue;
    for (int q = 0; q < kPanelsPerWall; ++q) {
      const int panel = (wall - 1) * kPanelsPerWall + q;
      slime.slimed[panel] = 1;
      const int amount = game.platform.rand(60, 105);
      // Draws of 100 to 105 all become 100, which makes full slime likelier than any other amount.
      slime.amount[panel] = amount > 100 ? 100 : amount;
    }
  }
}

int clear_of_exits(Game& game, int x, int y, int ring_position) {
  for (int wall = kWest; wall <= kSouth; ++wall) {
    const std::optional<int> start = exit_ring_position(game.world.map, x, y, wall);
    // The painting hangs at a panel's centre, so equality means it is on the door. It moves one
    // panel to either side, and the walls after this one are checked against its new place.
    if (!start || ring_position != *start + kPanelCentre) continue;
    ring_position += game.platform.rand(1, 2) == 1 ? -kPanelWidth : kPanelWidth;
  }
  return ring_position;
}

void setup_new_game(Game& game) {
  show_loading(game);

  game.crew.play_frames = 0;
  ending::clear_game_stats(game.game_stats);

  // Has to precede place_enemies, or rooms held in the last game would count as taken.
  game.enemies = {};
  // Covers the whole map, also the columns the other steps leave out. set_lighting does not clear
  // the flicker of rooms it passes over, so without this the last game's would go on flickering.
  for (int x = 0; x <= kMapWidth; ++x) {
    for (int y = 0; y <= kMapHeight; ++y) {
      Cell& c = game.world.map.at(x, y);
      c.flickering = c.flicker_count = c.flicker_length = c.flicker_phase = 0;
    }
  }
  scatter_slime(game);
  hostiles::clear_records(game);
  // Only player 2's view writes its entry: a one-player game after a
  // two-player one would otherwise keep the big alarm ringing.
  game.ambient.enemy_in_view = {};

  game.crew.player_crew[1] = 1;
  game.crew.player_crew[2] = game.players == 2 ? 3 : 0;
  reset_enemies(game);
  reset_views(game);
  reset_crew(game);
  draw_painting_order(game);
  place_paintings(game);
  place_enemies(game);
  set_lighting(game);

  game.crew.suspense_number = game.platform.rand(1, 20000);
  game.world.lights_number = game.platform.rand(1, 15000);
  game.warm_up_armed = 1;
  game.game_state = 1;
}

}  // namespace vaultmire::world
