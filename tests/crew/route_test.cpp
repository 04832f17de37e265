// A whole game played through the frame loop with the default keys: the
// title menu starts it, then the member turns around the purple room, walks a
// known route of the shipped map down all five floors to the ammo room,
// shooting slime off a door and an alien dead on the way, runs out of
// ammunition and refills it, picks up a painting there and carries it back
// up to the purple room, which wins the game.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"
#include "support/steering.h"
#include "world/world_map.h"

using namespace vaultmire;
using platform::SoundEvent;

namespace {

// Rooms in the order walked, from the purple room to the ammo room; the way
// back is the same in reverse.
const std::vector<int> kToAmmoRoom = {101, 102, 103, 106, 201, 202, 203, 204, 302, 304, 305, 306, 307, 314, 415, 412, 411,
                                      410, 409, 404, 403, 402, 401, 501, 502, 503, 510, 511, 512, 513, 514, 515, 555};

class Route : public ::testing::Test, public vmtest::Steering<Route> {
 protected:
  friend class vmtest::Steering<Route>;

  Route() { started = shell::start_game_window(game, shell::kPlayOpenGL); }

  crew::CrewMember& me() { return game.crew.crew_table[game.crew.player_crew[1]]; }
  const world::WorldMap& map() const { return game.world.map; }
  int room() { return map().at(me().room_x, me().room_y).room_id; }

  void frame(std::set<int> held) {
    hg.backend.keys_held = std::move(held);
    shell::run_frame(game);
    ++frames;
  }
  // Sounds played in the frames since `mark`.
  std::vector<int> played_since(std::size_t mark) const {
    std::vector<int> out;
    for (std::size_t i = mark; i < hg.backend.sounds.size(); ++i)
      if (hg.backend.sounds[i].op == SoundEvent::Op::Play) out.push_back(hg.backend.sounds[i].sound);
    return out;
  }
  bool played_since(std::size_t mark, int sound) const {
    for (int s : played_since(mark))
      if (s == sound) return true;
    return false;
  }

  bool steering() const { return frames < kFrameLimit; }

  // The wall whose exit leads to room `next`, 0 for none.
  int wall_to(int next) {
    const int x = me().room_x, y = me().room_y;
    const int dx[] = {0, -1, 0, 1, 0}, dy[] = {0, 0, -1, 0, 1};
    for (int wall = world::kWest; wall <= world::kSouth; ++wall)
      if (world::has_exit(map(), x, y, wall) && map().at(x + dx[wall], y + dy[wall]).room_id == next) return wall;
    return 0;
  }
  // Points the crosshair at the exit of `wall` and shoots any slime off it.
  void ready_door(int wall) {
    const int x = me().room_x, y = me().room_y;
    const int start = world::exit_ring_position(map(), x, y, wall).value();
    ASSERT_TRUE(point_at(start + world::kPanelCentre, 30));
    auto& slimed = game.world.slime_table.at(x, y).slimed[start / world::kPanelWidth];
    if (slimed == 0) return;
    ASSERT_GT(me().ammo, 0);
    ASSERT_TRUE(press_until(keys.shoot, [&] { return slimed == 0; }));
    ++slime_shot;
  }

  // Through the door or up or down the ladder that leads to room `next`.
  void go_to(int next) {
    SCOPED_TRACE(testing::Message() << "from " << room() << " to " << next);
    rest_if_tired();
    const world::Cell& here = map().at(me().room_x, me().room_y);
    if (here.ladder_kind > 0 && map().at(here.ladder_target_x, here.ladder_target_y).room_id == next) {
      ASSERT_TRUE(face(here.ladder_position, 300, 700));
      ASSERT_TRUE(press_until(keys.ladder, [&] { return me().ladder_approach != 0; }));
      for (int i = 0; i < 300 && (me().ladder_approach != 0 || me().climb != 0); ++i) frame({});
      ASSERT_EQ(room(), next);
      ++climbs;
      return;
    }
    const int wall = wall_to(next);
    ASSERT_NE(wall, 0) << "no way to " << next;
    ASSERT_NO_FATAL_FAILURE(ready_door(wall));
    ASSERT_TRUE(press_until(keys.action, [&] { return room() == next; }));
    ++doors;
  }

  static constexpr int kFrameLimit = 60000;
  const vmtest::PlayerKeys keys = vmtest::kPlayer1;
  vmtest::HeadlessGame hg;
  Game& game = *hg.game;
  bool started = false;
  int frames = 0, doors = 0, climbs = 0, slime_shot = 0;
};

TEST_F(Route, DownToTheAmmoRoomAndBackWithAPainting) {
  ASSERT_TRUE(started);
  // The title menu: New Game, one player.
  hg.backend.mouse_at_x = 255;
  hg.backend.mouse_at_y = 241;
  frame({});
  hg.backend.buttons_held[1] = true;
  frame({});
  hg.backend.buttons_held[1] = false;
  ASSERT_EQ(game.game_state, 1);
  ASSERT_EQ(room(), 101);

  // Keep the route to ourselves: every room locked against enemies moving
  // in, none in the building but one alien in room 103, on its north wall.
  for (int x = 1; x <= world::kMapWidth; ++x)
    for (int y = 1; y <= world::kMapHeight; ++y) game.world.map.at(x, y).kill_lock = 1000000;
  for (auto& e : game.enemies) e.room_x = e.room_y = 0;
  auto& alien = game.enemies[1];
  alien.room_x = 3;
  alien.room_y = 19;
  alien.ring_x = 1700;
  // Four paintings already home, the fifth in the ammo room; room 102's
  // north door slimed over.
  for (int i = 2; i <= 5; ++i) game.world.painting_table[i] = {3, 21, 82 + 165 * (i - 2)};
  game.world.painting_table[1] = {23, 18, 1980 + 82};
  game.world.slime_table.at(3, 20).slimed[world::exit_ring_position(map(), 3, 20, world::kNorth).value() / 165] = 1;

  // Around the purple room once, and the crosshair up and down.
  std::set<int> walls;
  bool wrapped = false;
  for (int i = 0; i < 2000 && !(wrapped && walls.size() == 4); ++i) {
    const int before = me().view_position;
    frame({keys.right});
    wrapped = wrapped || me().view_position < before;
    walls.insert(me().view_wall);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_EQ(walls, (std::set<int>{1, 2, 3, 4}));
  const int aim_y = me().aim_y;
  for (int i = 0; i < 100 && me().aim_y > aim_y - 50; ++i) frame({keys.up});
  EXPECT_EQ(me().aim_y, aim_y - 50);
  for (int i = 0; i < 100 && me().aim_y < aim_y; ++i) frame({keys.down});
  EXPECT_EQ(me().aim_y, aim_y);

  for (std::size_t step = 1; step < kToAmmoRoom.size(); ++step) {
    const int next = kToAmmoRoom[step];
    if (next == 106) {
      // The alien in room 103 takes three shots.
      const auto ring = [&] { return game.enemies[1].ring_x + 65; };
      const int ammo = me().ammo;
      for (int press = 0; press < 6 && game.game_stats[ending::kAliensKilled] == 0; ++press) {
        ASSERT_TRUE(point_at(ring, 8));
        frame({});
        frame({keys.shoot});
      }
      EXPECT_EQ(ammo - me().ammo, 3);
      EXPECT_EQ(game.game_stats[ending::kAliensKilled], 1);
      ASSERT_EQ(game.records.deaths.size(), 1U);
      EXPECT_EQ(game.records.deaths[0].room_x, 3);
      EXPECT_EQ(game.records.deaths[0].room_y, 19);
    }
    if (next == 555) {
      // Spend the magazine at the door, then an empty Shoot does nothing.
      ASSERT_NO_FATAL_FAILURE(ready_door(wall_to(555)));
      while (me().ammo > 0 && frames < kFrameLimit) {
        frame({});
        frame({keys.shoot});
      }
      const std::size_t mark = hg.backend.sounds.size();
      frame({});
      frame({keys.shoot});
      for (int shot : game.assets.shoot_snd) EXPECT_FALSE(shot != 0 && played_since(mark, shot));
      EXPECT_EQ(me().fired, 0);
    }
    ASSERT_NO_FATAL_FAILURE(go_to(next));
    ASSERT_EQ(room(), next);
  }
  EXPECT_EQ(me().ammo, 50);  // refilled in the frame of arrival
  EXPECT_EQ(climbs, 4);
  EXPECT_GE(slime_shot, 1);

  // The painting of the ammo room.
  ASSERT_TRUE(point_at(1980 + 82, 30));
  ASSERT_TRUE(press_until(keys.action, [&] { return me().carried_painting == 1; }));

  // Back up to the purple room.
  for (std::size_t step = kToAmmoRoom.size() - 1; step-- > 0;) {
    ASSERT_NO_FATAL_FAILURE(go_to(kToAmmoRoom[step]));
  }
  EXPECT_EQ(climbs, 8);
  EXPECT_EQ(doors, 2 * (static_cast<int>(kToAmmoRoom.size()) - 1 - 4));
  EXPECT_EQ(me().carried_painting, 1);
  EXPECT_EQ(game.game_state, 1);  // carried into the room, not yet delivered

  // Put down on the east wall: the fifth painting home ends the play.
  ASSERT_TRUE(point_at(1980 + 82, 30));
  const std::size_t mark = hg.backend.sounds.size();
  ASSERT_TRUE(press_until(keys.action, [&] { return me().carried_painting == 0; }));
  EXPECT_TRUE(played_since(mark, game.assets.pickup_wav));
  EXPECT_TRUE(played_since(mark, game.assets.success_wav));
  const world::Painting& home = game.world.painting_table[1];
  EXPECT_EQ(home.room_x, 3);  // its scare, if it fired on the way, does not matter here
  EXPECT_EQ(home.room_y, 21);
  EXPECT_EQ(home.ring_position, 1980 + 82);
  EXPECT_EQ(game.end.end_reason, 3);
  EXPECT_NE(game.game_state, 1);
  EXPECT_LT(frames, kFrameLimit);
}

}  // namespace
