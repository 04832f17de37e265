// Makes the reference demos of tests/demos/ by playing real games with the
// demo bot: `make demos`. Skipped in `make test` (the demos are committed);
// re-made only when a change leaves a demo no longer telling its story.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "app/session.h"
#include "demos/demo_bot.h"
#include "demos/golden.h"
#include "shell/input.h"
#include "shell/version.h"

namespace {

using namespace vaultmire;
using vmtest::DemoBot;

constexpr int kNewGameItem = 1, kPlayersItem = 2, kOptionsItem = 3, kExitItem = 4;
using vaultmire::shell::kEscapeKey;
using vaultmire::shell::kYesKey;
// The map cell where a painting counts as home: free_home_panel, deliver_all and the final tally
// all compare painting positions with it.
const DemoBot::Cell kPurple{3, 21};

std::filesystem::path demo_dir() { return vmtest::reference_dir(); }

class DemoMaker : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no DemoBot is built. That matters
    // because its constructor opens the demo for replacement.
    if (std::getenv("VAULTMIRE_MAKE_DEMOS") == nullptr) GTEST_SKIP() << "make demos re-makes the reference demos";
  }
  // Ends the file and checks that a replay gives the same game as the recording.
  static void keep(DemoBot& bot, const demo::DigestLog& digests, const std::string& name) {
    // The recording has to be finished before the file is loaded again just below.
    bot.recorder->finish();
    const auto read = demo::load_demo(demo_dir() / (name + ".vmdemo"), shell::kGameVersion);
    ASSERT_TRUE(read.demo) << read.error;
    platform::HeadlessBackend again;
    const demo::DigestLog replayed = app::replay(again, *read.demo, platform::Driver::Direct3D7);
    // The digests taken live are compared with those of a replay on a fresh backend. The replay's
    // log is the one saved, so golden_test compares one playback with another.
    EXPECT_EQ(demo::first_difference(digests, replayed), "");
    ASSERT_EQ(replayed.save(demo_dir() / (name + ".digest"), true), "");
    std::cout << name << ": " << read.demo->frames.size() << " frames\n";
  }
};

// Frames with digests: the bot's frame() plus a digest after each.
struct Logged {
  // attach() hands the bot a lambda holding this object's address, so a Logged must stay in place
  // for as long as the bot runs frames.
  DemoBot& bot;
  demo::DigestLog log;
  void attach() {
    // DemoBot::frame calls this only when run_frame returns normally. The pass that ends the
    // program throws first and adds no digest.
    bot.after_frame = [this] { log.frames.push_back(demo::digest_of(*bot.game)); };
  }
};

// Looks at the game state before each key, because the screens on the way to the title want
// different ones: Escape during play, then Yes once the quit question is up (state 4, reason 1).
// Other states just get a frame to move on. The 4000 turns bound the wait.
void leave_to_title_and_exit(DemoBot& bot) {
  for (int i = 0; i < 4000 && bot.game->game_state != 0 && !bot.ended; ++i) {
    const int s = bot.game->game_state;
    if (s == 1 || s == 2) bot.tap(kEscapeKey);
    else if (s == 4 && bot.game->end.end_reason == 1) bot.tap(kYesKey);
    else if (s == 112 || s == 33 || s == 34) bot.tap(kEscapeKey);
    else bot.idle(1);
  }
  bot.idle(30);
  bot.click_menu(kExitItem);
}

// Callers may test the result only against 0: it is the enemy's index when one shares the member's
// room, but plain 1 for an enemy elsewhere. Distance is the number of rooms on path_to's route,
// and `where` is set only when the result is not 0.
int nearest_enemy_room(DemoBot& bot, DemoBot::Cell& where) {
  std::size_t best = 1000;
  for (int e = 1; e <= hostiles::kEnemyCount; ++e) {
    const auto& en = bot.game->enemies[e];
    if (en.room_x == 0 || en.hit_points <= 0) continue;
    const DemoBot::Cell c{en.room_x, en.room_y};
    if (bot.in(c)) {
      where = c;
      return e;
    }
    // An empty path here means the enemy cannot be reached, since the member's own room was
    // handled above.
    const std::size_t d = bot.path_to(c).size();
    if (d > 0 && d < best) {
      best = d;
      where = c;
    }
  }
  return best < 1000 ? 1 : 0;
}

// Walks the controlled member to enemies and lets them have it.
void die(DemoBot& bot) {
  // Otherwise step_to would shoot the room empty before leaving. The flag stays off after die()
  // returns, but wander still fights, as it calls clear_room itself.
  bot.fight = false;
  for (int i = 0; i < 60 && bot.alive() && bot.playing(); ++i) {
    DemoBot::Cell c{};
    if (nearest_enemy_room(bot, c) == 0) {
      bot.idle(60);
      continue;
    }
    // front() needs a path that is not empty; nearest_enemy_room reports another room only when
    // its path has at least one step.
    if (!bot.in(c)) bot.step_to(bot.path_to(c).front());
    for (int w = 0; w < 240 && bot.alive() && bot.playing() && bot.enemy_here() != 0; ++w) bot.idle(1);
  }
}

void wander(DemoBot& bot, int rooms) {
  for (int i = 0; i < rooms && bot.playing() && bot.alive(); ++i) {
    const auto next = bot.neighbours({bot.me().room_x, bot.me().room_y});
    // The step number picks the way out in turn: with three neighbours, steps 0 to 4 take entries
    // 0, 1, 2, 0, 1. A failed step still uses up one of `rooms`.
    bot.step_to(next[static_cast<std::size_t>(i) % next.size()]);
    bot.clear_room();
  }
}

TEST_F(DemoMaker, OptionsRebind) {
  DemoBot bot(demo_dir() / "options_rebind.vmdemo", 4711);
  Logged logged{bot, {}};
  logged.attach();
  ASSERT_TRUE(bot.started);
  bot.idle(40);
  bot.click_menu(kOptionsItem);
  ASSERT_EQ(bot.game->game_state, 5);
  bot.click(frontend::key_column_x(1) + 20, frontend::key_row_top(5) + 10);  // player 1, Shoot
  bot.idle(20);
  bot.tap(75);  // K
  bot.idle(30);
  ASSERT_EQ(bot.game->front.key_bindings[1][5], 75);
  bot.click(frontend::kExitX + 256, frontend::kExitY + 24);
  ASSERT_EQ(bot.game->game_state, 0);
  bot.idle(40);
  bot.click_menu(kNewGameItem);
  ASSERT_EQ(bot.game->game_state, 1);
  // The bot presses what its own key table says, so it must learn the new binding too, or
  // clear_room would go on pressing the old key.
  bot.keys.shoot = 75;
  wander(bot, 24);
  for (int i = 0; i < 10; ++i) bot.tap(75);
  leave_to_title_and_exit(bot);
  EXPECT_TRUE(bot.ended);
  keep(bot, logged.log, "options_rebind");
}

TEST_F(DemoMaker, LostToTheAliens) {
  DemoBot bot(demo_dir() / "lost_to_aliens.vmdemo", 90210);
  Logged logged{bot, {}};
  logged.attach();
  ASSERT_TRUE(bot.started);
  bot.idle(25);
  bot.click_menu(kNewGameItem);
  for (int member = 0; member < 8 && bot.playing(); ++member) {
    // Taps the change key until the player controls a living member, since die() returns at once
    // for a dead one.
    for (int t = 0; t < 4 && !bot.alive() && bot.playing(); ++t) bot.tap(bot.keys.change);
    die(bot);
  }
  EXPECT_EQ(bot.game->end.end_reason, 2);
  leave_to_title_and_exit(bot);
  EXPECT_TRUE(bot.ended);
  keep(bot, logged.log, "lost_to_aliens");
}

TEST_F(DemoMaker, TwoPlayersOneLeftOnTheStaticView) {
  DemoBot bot(demo_dir() / "two_players.vmdemo", 31337);
  Logged logged{bot, {}};
  logged.attach();
  ASSERT_TRUE(bot.started);
  bot.idle(30);
  bot.click_menu(kPlayersItem);
  ASSERT_EQ(bot.game->players, 2);
  bot.click_menu(kNewGameItem);
  // Player 2 looks around, then player 1 walks into the aliens.
  bot.player = 2;
  // `player` selects whose member the bot looks at and `keys` whose keys it presses, so the two
  // always change together.
  bot.keys = vmtest::kPlayer2;
  wander(bot, 3);
  bot.player = 1;
  bot.keys = vmtest::kPlayer1;
  die(bot);
  EXPECT_FALSE(bot.alive());
  // Player 1 stays on the static view while player 2 plays on.
  bot.player = 2;
  bot.keys = vmtest::kPlayer2;
  wander(bot, 16);
  EXPECT_TRUE(bot.alive()) << "player 2 plays on";
  bot.idle(600);
  leave_to_title_and_exit(bot);
  EXPECT_TRUE(bot.ended);
  keep(bot, logged.log, "two_players");
}

// The panels of the purple room a delivered painting may go on: none of them
// holds an exit or the ladder.
int free_home_panel(DemoBot& bot) {
  for (int panel : {1, 4, 8, 10, 13, 16, 19, 22, 2, 7, 14, 20, 3, 9, 15, 21}) {
    bool taken = bot.busy_panel(panel);
    // Ring positions may lie outside one turn and % keeps the sign, so the length is added before
    // the second %: -40 becomes kRingLength - 40, on the last panel.
    for (const auto& p : bot.game->world.painting_table)
      if (p.room_x == kPurple.x && p.room_y == kPurple.y && ((p.ring_position % world::kRingLength + world::kRingLength) % world::kRingLength) / world::kPanelWidth == panel)
        taken = true;
    if (!taken) return panel;
  }
  // Panel 0 is not among the candidates, so 0 can stand for none free.
  return 0;
}

DemoBot::Cell find_room(DemoBot& bot, int id) {
  for (int x = 1; x <= world::kMapWidth; ++x)
    for (int y = 1; y <= world::kMapHeight; ++y)
      if (bot.map().at(x, y).room_id == id) return {x, y};
  return {0, 0};
}

// Each step reads the game afresh and does one errand by priority: a living member, ammunition,
// delivering, then fetching. An errand that fails is simply chosen again on the next step, perhaps
// with another member.
bool deliver_all(DemoBot& bot) {
  const DemoBot::Cell ammo_room = find_room(bot, world::kAmmoRoom);
  for (int step = 0; step < 80 && bot.playing(); ++step) {
    for (int t = 0; t < 4 && !bot.alive() && bot.playing(); ++t) bot.tap(bot.keys.change);
    if (!bot.alive()) return false;
    // Comes before the delivery, so a member low on rounds refills even with a painting in hand.
    if (bot.me().ammo < 12) {
      bot.go(ammo_room);
      continue;
    }
    if (bot.me().carried_painting != 0) {
      if (!bot.go(kPurple)) continue;
      bot.clear_room();
      const int panel = free_home_panel(bot);
      bot.unslime(panel * world::kPanelWidth + world::kPanelCentre);
      if (bot.point_at(panel * world::kPanelWidth + world::kPanelCentre, 20))
        bot.press_until(bot.keys.action, [&] { return bot.me().carried_painting == 0; });
      continue;
    }
    // The nearest painting not yet home.
    int best = 0;
    std::size_t best_len = 10000;
    for (int i = 1; i <= world::kPaintings; ++i) {
      const auto& p = bot.game->world.painting_table[i];
      if (p.room_x == 0 || (p.room_x == kPurple.x && p.room_y == kPurple.y)) continue;
      const std::size_t len = bot.in({p.room_x, p.room_y}) ? 0 : bot.path_to({p.room_x, p.room_y}).size();
      if (len < best_len) {
        best_len = len;
        best = i;
      }
    }
    if (best == 0) return bot.game->end.end_reason == 3;
    const auto& target = bot.game->world.painting_table[best];
    if (!bot.go({target.room_x, target.room_y})) continue;
    bot.clear_room();
    const int ring = target.ring_position;
    bot.unslime(ring);
    if (bot.point_at(ring, 20)) bot.press_until(bot.keys.action, [&] { return bot.me().carried_painting != 0; });
  }
  // Delivering the last painting can end play and so the loop, which is why the end reason is
  // checked here as well.
  return bot.game->end.end_reason == 3;
}

TEST_F(DemoMaker, OnePlayerDeliversAllFivePaintings) {
  for (int attempt = 0; attempt < 12; ++attempt) {
    const auto file = demo_dir() / "five_paintings.vmdemo";
    // The clock seeds the game, so each attempt plays differently: 777, 1777, 2777 and so on. All
    // record to the same file; a lost attempt's bot is destroyed at the end of its turn, before
    // the next one replaces the recording.
    DemoBot bot(file, 1000.0 * attempt + 777);
    Logged logged{bot, {}};
    logged.attach();
    ASSERT_TRUE(bot.started);
    bot.idle(20 + attempt);
    bot.click_menu(kNewGameItem);
    const bool won = deliver_all(bot);
    int home = 0, dead = 0;
    for (const auto& p : bot.game->world.painting_table) home += p.room_x == kPurple.x && p.room_y == kPurple.y;
    for (const auto& m : bot.game->crew.crew_table) dead += m.dead;
    std::cout << "attempt " << attempt << ": " << (won ? "won" : "lost") << " after " << bot.frames
              << " frames, " << home << " home, " << dead << " dead, state " << bot.game->game_state << ", reason "
              << bot.game->end.end_reason << "\n";
    if (!won) continue;
    leave_to_title_and_exit(bot);
    EXPECT_TRUE(bot.ended);
    keep(bot, logged.log, "five_paintings");
    return;
  }
  FAIL() << "no attempt delivered all five paintings";
}

}  // namespace
