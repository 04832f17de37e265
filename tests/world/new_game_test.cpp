// State 100 on the shipped map: what a new game scatters where, that the same
// seed gives the same game, the rule for empty candidate lists, the setup
// frame and the first-frame picture warm-up.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "shell/assets.h"
#include "shell/frame_loop.h"
#include "support/headless_game.h"
#include "support/media.h"
#include "world/new_game.h"
#include "world/new_game_internal.h"
#include "world/world_map.h"

using namespace vaultmire::world;
using vaultmire::hostiles::kEnemyCount;

namespace {

// Sets up whole new games on a headless platform and checks the state they leave behind. The
// random generator is seeded first, so a failing game can be repeated from its seed. A fixture
// with the shipped map loaded is built for each test, but inside one test several setups often run
// on the same Game, so that leftovers of an earlier game would show. Later tests call single steps
// of the setup directly, then run the frame loop and the warm-up and read the draws the backend
// recorded.
class NewGame : public ::testing::Test {
 protected:
  NewGame() { load_world_map(game); }

  const Cell& cell(int x, int y) const { return game.world.map.at(x, y); }
  // An empty cell has room id 0 and so floor 0, which means a check for floor 2 or higher rejects
  // cells without a room as well as floor 1.
  int floor_at(int x, int y) const { return floor_of(cell(x, y).room_id); }
  // The ring value is a panel centre while exit_ring_position gives a panel's start, hence the 82.
  // A centre of 577 is compared with the start 495. A wall without an exit gives an empty
  // optional, which never equals a number.
  bool on_exit_panel(int x, int y, int ring) const {
    for (int wall = kWest; wall <= kSouth; ++wall)
      if (exit_ring_position(game.world.map, x, y, wall) == ring - 82) return true;
    return false;
  }

  // Must stay declared before the reference below, because members are initialised in declaration
  // order and the reference is bound through it. The constructor body loads the map after both.
  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
};

// The slimed walls of a room form one run of 1..3 adjacent, fully slimed walls
// (wrapping from wall 4 to wall 1); returns its length, 0 for a clean room.
int slimed_run(const SlimeCell& s) {
  vaultmire::Table<bool, kSouth> full{};  // [wall]
  for (int w = 1; w <= 4; ++w) {
    int n = 0;
    for (int q = 0; q < 6; ++q) n += s.slimed[(w - 1) * 6 + q];
    // A wall with 1 to 5 slimed panels is malformed, and -1 lets the caller tell that from a clean
    // room.
    if (n != 0 && n != 6) return -1;
    full[w] = n == 6;
  }
  int walls = 0, starts = 0;
  for (int w = 1; w <= 4; ++w) {
    walls += full[w];
    // A run starts at a slimed wall whose predecessor is clean, and wall 4 precedes wall 1. With
    // walls 4 and 1 slimed only wall 4 is a start, so the result is 2. Walls 1 and 3 give two
    // starts, and four slimed walls give none; both end as -1.
    const int before = w == 1 ? 4 : w - 1;
    starts += full[w] && !full[before];
  }
  if (walls == 0) return 0;
  return walls <= 3 && starts == 1 ? walls : -1;
}

TEST_F(NewGame, EveryGameOfAThousandSeedsKeepsTheRulesOfTheStart) {
  // Floor 1 is never reached by the setup: its lights and kill lock stay.
  game.world.map.at(3, 21).lights_out = 1;
  game.world.map.at(3, 21).kill_lock = 9;
  bool saw_full_amount = false;
  for (int seed = 1; seed <= 1000; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    // Put back for each seed, so the check for state 1 below proves that this very setup changed
    // it.
    game.game_state = 100;
    hg.platform.seed_random(seed);
    setup_new_game(game);
    ASSERT_EQ(game.game_state, 1);

    // Slime: 28 rooms off floor 1, each with one run of walls.
    int slimed_rooms = 0;
    for (int x = 1; x <= kMapWidth; ++x) {
      for (int y = 1; y <= kMapHeight; ++y) {
        const SlimeCell& s = game.world.slime_table.at(x, y);
        const int run = slimed_run(s);
        ASSERT_GE(run, 0) << "(" << x << ", " << y << ")";
        // Amounts are checked on slimed panels only, since a clean panel may still hold a number
        // from an earlier seed.
        if (run == 0) continue;
        ++slimed_rooms;
        ASSERT_GE(floor_at(x, y), 2);
        for (int p = 0; p < kRingPanels; ++p) {
          if (s.slimed[p] == 0) continue;
          ASSERT_GE(s.amount[p], 60);
          ASSERT_LE(s.amount[p], 100);
          // The range check alone would also pass if the amounts stopped at 99; this remembers
          // whether the upper end was ever reached.
          saw_full_amount |= s.amount[p] == 100;
        }
      }
    }
    ASSERT_EQ(slimed_rooms, 28);

    // Paintings: five rooms of floors 2..5, on a panel centre, off the exits.
    std::set<std::pair<int, int>> painting_rooms;
    std::set<int> order;
    for (int i = 1; i <= kPaintings; ++i) {
      const Painting& p = game.world.painting_table[i];
      painting_rooms.insert({p.room_x, p.room_y});
      ASSERT_GE(floor_at(p.room_x, p.room_y), 2);
      // A panel is 165 wide with its centre at 82, so 577 gives 495, which is 3 * 165, and passes.
      // The second remainder brings negative positions into 0..164, because % keeps the sign of
      // its left side.
      ASSERT_EQ(((p.ring_position - 82) % 165 + 165) % 165, 0);
      ASSERT_FALSE(on_exit_panel(p.room_x, p.room_y, p.ring_position)) << "painting " << i;
      ASSERT_EQ(p.scare_done + p.seen_frames, 0);
      order.insert(game.world.painting_order[i]);
    }
    ASSERT_EQ(painting_rooms.size(), 5U);
    // Five entries can only fill this set if no number repeats, so the order is a permutation of
    // the paintings.
    ASSERT_EQ(order, (std::set<int>{1, 2, 3, 4, 5}));

    // Enemies: 33 aliens in 33 rooms off floor 1; the boss and the bull outside.
    std::set<std::pair<int, int>> enemy_rooms;
    for (int i = 1; i <= kEnemyCount; ++i) {
      const auto& e = game.enemies[i];
      ASSERT_GE(e.ring_x, 32);
      // The ring is 24 * 165 = 3960 long, so the limits keep 32 free at either end. Enemies
      // waiting outside the map must obey them too.
      ASSERT_LE(e.ring_x, 3928);
      ASSERT_EQ(e.hit_points, i <= 33 ? 3 : i == 34 ? 9 : 6);
      // Enemies 34 and 35 stay at (0, 0), which is no room. Leaving the loop step here keeps them
      // from failing the floor check and from being counted among the occupied rooms.
      if (i >= 34) {
        ASSERT_EQ(e.room_x, 0);
        ASSERT_EQ(e.room_y, 0);
        continue;
      }
      ASSERT_GE(floor_at(e.room_x, e.room_y), 2);
      enemy_rooms.insert({e.room_x, e.room_y});
    }
    ASSERT_EQ(enemy_rooms.size(), 33U);

    // Lighting: ten flickering dark rooms on floors 2, 3 and 5, every
    // scheme-2 room dark and steady, no kill lock.
    int flickering = 0, dark_steady = 0;
    for (int x = 1; x <= kMapWidth; ++x) {
      for (int y = 1; y <= kMapHeight; ++y) {
        const Cell& c = cell(x, y);
        // Columns 1 to 4 are left out because cell (3, 21) carries the lock of 9 set above. The
        // check stands before the skip below, so it covers empty cells as well.
        if (x >= 5) {
          ASSERT_EQ(c.kill_lock, 0);
        }
        if (c.room_id == 0 || floor_of(c.room_id) == 1) continue;
        ASSERT_EQ(c.flicker_count + c.flicker_phase, 0);
        // The scheme is asked first, so a scheme-2 room that was also picked to flicker fails here
        // instead of being counted as one of the ten.
        if (c.colour_scheme == 2) {
          ASSERT_EQ(c.lights_out, 1);
          ASSERT_EQ(c.flickering, 0);
          ++dark_steady;
        } else if (c.flickering == 1) {
          ASSERT_EQ(c.lights_out, 1);
          ASSERT_NE(c.room_id, kAmmoRoom);
          ++flickering;
        } else {
          // A room that is neither scheme 2 nor flickering must be lit, which rules out a third
          // kind of dark room. The flicker length is only checked for the dark ones.
          ASSERT_EQ(c.lights_out, 0);
          continue;
        }
        ASSERT_GE(c.flicker_length, 5);
        ASSERT_LE(c.flicker_length, 100);
      }
    }
    ASSERT_EQ(flickering, 10);
    ASSERT_EQ(dark_steady, 15);  // all of floor 4
    // The marks from the top of the test are still there after every setup so far.
    ASSERT_EQ(cell(3, 21).lights_out, 1);
    ASSERT_EQ(cell(3, 21).kill_lock, 9);
  }
  EXPECT_TRUE(saw_full_amount);
}

TEST_F(NewGame, ResetsTheCrewCountersAndViewsForOneAndTwoPlayers) {
  // Both passes use the same Game, so the two-player setup also has to clear what the one-player
  // game left.
  for (int players : {1, 2}) {
    SCOPED_TRACE(testing::Message() << players << " players");
    game.players = players;
    auto& crew = game.crew;
    for (int n = 1; n <= 4; ++n) {
      auto& m = crew.crew_table[n];
      // The face is the one crew field here that setup must keep, so it gets a different value per
      // member, while the fields below get values that have to be replaced.
      m.face = n;
      m.dead = m.carried_painting = m.climb = m.scare_timer = m.death_room = 3;
      m.room_x = 1;
      m.ammo = 0;
    }
    crew.play_frames = 1234;
    game.game_stats.fill(5);
    game.world.painting_table[2].scare_done = 1;
    setup_new_game(game);
    for (int n = 1; n <= 4; ++n) {
      const auto& m = crew.crew_table[n];
      EXPECT_EQ(m.face, n);
      EXPECT_EQ(m.view_position, 500 * n);
      // Comparing arrays checks eight fields in one go. The room (3, 21) is the purple room, and
      // ammo and stamina start at their maximum.
      EXPECT_EQ((std::array<int, 8>{m.aim_x, m.aim_y, m.room_x, m.room_y, m.ammo, m.max_ammo, m.stamina,
                                    m.max_stamina}),
                (std::array<int, 8>{496, 140, 3, 21, 50, 50, 7500, 7500}));
      EXPECT_EQ(m.dead + m.carried_painting + m.climb + m.scare_timer + m.death_room, 0);
    }
    EXPECT_EQ(crew.player_crew[1], 1);
    // Player 2 starts with member 3, and without a second player the entry is 0.
    EXPECT_EQ(crew.player_crew[2], players == 2 ? 3 : 0);
    EXPECT_EQ(crew.view_bounds[players].right, 993);
    EXPECT_EQ(crew.view_bounds[players].bottom, 291);
    // The two limits lie 3448 + 512 = 3960 apart, exactly one turn of the ring.
    EXPECT_EQ(crew.ring_min, -512);
    EXPECT_EQ(crew.ring_max, 3448);
    EXPECT_EQ(crew.play_frames, 0);
    EXPECT_EQ(game.game_stats[0], 5);  // entry 0 holds nothing and is left
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(game.game_stats[i], 0);
    EXPECT_EQ(game.world.painting_table[2].scare_done, 0);
  }
}

TEST_F(NewGame, TheSameSeedGivesTheSameGameAfterAnyOtherGame) {
  struct Snapshot {
    WorldState world;
    std::vector<int> enemies;
    int suspense = 0, next_draw = 0;
  };
  auto run = [&](int seed) {
    hg.platform.seed_random(seed);
    setup_new_game(game);
    auto s = std::make_unique<Snapshot>();
    // A copy, so that wiping the meaningless amounts below does not change the game the next run
    // starts from.
    s->world = game.world;
    // Amounts under a clean panel are left from earlier games and mean nothing.
    for (int x = 0; x <= kMapWidth; ++x) {
      for (int y = 0; y <= kMapHeight; ++y) {
        SlimeCell& c = s->world.slime_table.at(x, y);
        for (int p = 0; p < kRingPanels; ++p)
          if (c.slimed[p] == 0) c.amount[p] = 0;
      }
    }
    for (const auto& e : game.enemies)
      s->enemies.insert(s->enemies.end(), {e.room_x, e.room_y, e.ring_x, e.anim_frame, e.anim_tick,
                                           e.attack_delay, e.direction, e.hit_points});
    s->suspense = game.crew.suspense_number;
    // This draw moves the generator on, which does no harm because each run seeds it again before
    // its setup.
    s->next_draw = hg.platform.rand(1, 1000000);  // the same number of draws
    return s;
  };
  const auto first = run(4242);
  // A different game in between overwrites the state, so the repeat of 4242 cannot match merely
  // because nothing had changed.
  run(7);
  const auto again = run(4242);
  EXPECT_TRUE(first->world == again->world);
  EXPECT_EQ(first->enemies, again->enemies);
  EXPECT_EQ(first->suspense, again->suspense);
  EXPECT_EQ(first->next_draw, again->next_draw);
  // Without this check a setup that ignored the seed would pass the comparisons above.
  EXPECT_FALSE(first->world == run(7)->world);
}

TEST_F(NewGame, APaintingOnAWestExitPanelMovesOnePanelEitherWay) {
  // A room whose west exit is panel 3 of wall 1, and one without a west exit.
  RoomXY with{}, without{};
  const RoomList rooms = eligible_rooms(game.world.map);
  for (int k = 1; k <= rooms.count; ++k) {
    const RoomXY r = rooms.entry[k];
    const bool west = has_exit(game.world.map, r.x, r.y, kWest);
    // Room columns start at 1, so x == 0 means that no room has been found yet and the first match
    // is kept.
    if (west && cell(r.x, r.y).exit_panel[1] == 3 && with.x == 0) with = r;
    if (!west && without.x == 0) without = r;
  }
  ASSERT_NE(with.x, 0);
  ASSERT_NE(without.x, 0);
  std::set<int> landed;
  for (int seed = 1; seed <= 40; ++seed) {
    hg.platform.seed_random(seed);
    landed.insert(clear_of_exits(game, with.x, with.y, 495 + 82));
    // Panel 3 starts at 495 and has its centre at 577. With no west exit the position must come
    // back unchanged for every seed.
    EXPECT_EQ(clear_of_exits(game, without.x, without.y, 495 + 82), 577);
  }
  // One panel either way is 577 - 165 = 412 or 577 + 165 = 742. Equality of the sets demands that
  // both directions turn up and that 577 itself never does.
  EXPECT_EQ(landed, (std::set<int>{412, 742}));
}

TEST_F(NewGame, ASlimeRunFromWallFourWrapsToWallsOneAndTwo) {
  hg.platform.seed_random(3);
  slime_walls(game, 12, 20, 4, 3);
  const SlimeCell& s = game.world.slime_table.at(12, 20);
  for (int p = 0; p < kRingPanels; ++p) {
    // Panels 0..5 belong to wall 1, and 12..17 to wall 3. A run of three from wall 4 covers 4, 1
    // and 2, so wall 3 alone stays clean.
    const int wall = p / 6 + 1;
    EXPECT_EQ(s.slimed[p], wall == 3 ? 0 : 1) << "panel " << p;
  }
}

// A map with fewer eligible rooms than the setup wants: every pick from an
// empty list is skipped.
TEST(NewGameOnAForeignMap, PicksFromAnEmptyListAreSkipped) {
  // No map is loaded here, so the rooms written below are the only ones.
  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;
  WorldMap& map = game.world.map;
  for (int y = 1; y <= 3; ++y) {
    // Ids 201 to 203 put the rooms on floor 2, and scheme 4 keeps them out of the scheme-2 rooms
    // that are dark without flickering.
    map.at(6, y).room_id = 200 + y;
    map.at(6, y).colour_scheme = 4;
  }
  map.at(3, 21).room_id = 101;  // the purple room is never a candidate
  map.at(3, 21).colour_scheme = 6;
  hg.platform.seed_random(11);
  setup_new_game(game);
  EXPECT_EQ(game.game_state, 1);

  std::set<std::pair<int, int>> rooms;
  for (int i = 1; i <= kPaintings; ++i) {
    const Painting& p = game.world.painting_table[i];
    if (i <= 3) {
      rooms.insert({p.room_x, p.room_y});
    } else {
      // Paintings 4 and 5 find the list used up and must keep their default state.
      EXPECT_EQ(p, Painting{}) << "painting " << i;
    }
  }
  EXPECT_EQ(rooms, (std::set<std::pair<int, int>>{{6, 1}, {6, 2}, {6, 3}}));
  for (int i = 1; i <= kEnemyCount; ++i) {
    const auto& e = game.enemies[i];
    // The same three rooms serve the enemies again, so paintings do not use up rooms for them.
    // From the fourth on the enemies stay outside.
    EXPECT_EQ(e.room_x, i <= 3 ? 6 : 0) << "enemy " << i;
  }
  int slimed = 0, flickering = 0;
  for (int y = 1; y <= 3; ++y) {
    slimed += slimed_run(game.world.slime_table.at(6, y)) > 0;
    flickering += map.at(6, y).flickering;
  }
  // All three rooms are taken where the shipped map gives 28 slimed and 10 flickering ones.
  EXPECT_EQ(slimed, 3);
  EXPECT_EQ(flickering, 3);

  // No map at all.
  vmtest::HeadlessGame empty;
  setup_new_game(*empty.game);
  EXPECT_EQ(empty.game->game_state, 1);
  EXPECT_EQ(empty.game->enemies[1].room_x, 0);
}

TEST_F(NewGame, TheSetupFrameShowsTheLoadingPictureAloneBeforeTheFirstPlayFrame) {
  hg.platform.open_window(1024, 768, 32, 60);
  vaultmire::shell::show_loading_picture(game);
  // Counted after the loading picture has been shown, so the difference below belongs to run_frame
  // alone.
  const int presents = hg.backend.present_count;
  game.game_state = 100;
  vaultmire::shell::run_frame(game);
  EXPECT_EQ(game.game_state, 1);
  // One call presents the setup frame and then the first play frame. It is an ASSERT because the
  // next line reaches back two entries.
  ASSERT_EQ(hg.backend.present_count, presents + 2);
  const auto& loading = hg.backend.presented[hg.backend.presented.size() - 2].draws;
  ASSERT_EQ(loading.size(), 1U);
  EXPECT_EQ(loading[0].image, game.assets.loading_png);
  // (512, 384) is the middle of the 1024 x 768 window.
  EXPECT_EQ(loading[0].x, 512);
  EXPECT_EQ(loading[0].y, 384);
  EXPECT_EQ(loading[0].frame, 0);
  for (const auto& d : hg.backend.presented.back().draws) EXPECT_NE(d.image, game.assets.loading_png);
}

TEST_F(NewGame, TheFirstPlayFrameDrawsEveryPlayPictureOnceOffScreen) {
  hg.platform.open_window(1024, 768, 32, 60);
  // A small picture of its own in every slot of the game's catalogue.
  const auto png = vmtest::solid_png(2, 2, {200, 10, 10, 255}, false);
  // Distinct handles let the draws below be counted per picture; slots sharing a handle could not
  // be told apart.
  for (const auto& row : vaultmire::shell::game_image_rows(game.assets))
    *row.slot = hg.platform.load_image_png(png, 0, 0, 0, 1, 1);
  const auto& a = game.assets;
  // Pictures of the menus and end screens are not warmed up.
  const std::set<int> menus{a.piste_png,  a.keyback_png, a.minimeny_png, a.newgame_png, a.exitgame_png,
                            a.titleback_png, a.players_png, a.options_png, a.splish_png, a.exit_png,
                            a.failed_png, a.complete_png, a.title_png};
  std::set<int> twice;
  // Enemy and boss pictures 1 to 4 are expected two times each in the warm-up.
  for (int i = 1; i <= 4; ++i) twice.insert({a.enemy_img[i], a.boss_img[i]});
  for (int players : {1, 2}) {
    SCOPED_TRACE(testing::Message() << players << " players");
    game.players = players;
    // A new setup makes the warm-up due again, which the second pass of this loop depends on. The
    // recorded draws are then cleared so that only the warm-up is counted.
    setup_new_game(game);
    hg.backend.drawing.clear();
    warm_up_images(game);
    const auto drawn = hg.backend.drawing;
    warm_up_images(game);  // only once per game
    ASSERT_EQ(hg.backend.drawing.size(), drawn.size());

    const std::vector<int> bars = players == 1 ? std::vector<int>{a.lowbar_png, a.topbar_png}
                                               : std::vector<int>{a.lowbar2_png, a.splitter_png, a.indback_png};
    const std::set<int> other_bars = players == 1 ? std::set<int>{a.lowbar2_png, a.splitter_png, a.indback_png}
                                                  : std::set<int>{a.lowbar_png, a.topbar_png};
    // Guards the indexing below. The bars for the current number of players must come first and in
    // this order.
    ASSERT_GT(drawn.size(), bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(drawn[i].image, bars[i]);
    std::multiset<int> images;
    for (const auto& d : drawn) {
      EXPECT_EQ(d.x, -2000);
      EXPECT_EQ(d.y, -2000);
      EXPECT_EQ(d.frame, 0);
      images.insert(d.image);
    }
    for (const auto& row : vaultmire::shell::game_image_rows(game.assets)) {
      const int image = *row.slot;
      // Menu pictures and the bars of the other player count must be absent, the creature pictures
      // appear twice, and whatever else the catalogue lists appears once.
      const std::size_t expected = menus.contains(image) || other_bars.contains(image) ? 0
                                   : twice.contains(image)                             ? 2
                                                                                        : 1;
      EXPECT_EQ(images.count(image), expected) << row.file;
    }
    EXPECT_EQ(images.count(0), 0U);
  }
}

}  // namespace
