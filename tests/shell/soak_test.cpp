// Whole frames with random input, as a restless player gives it: the game
// must never crash or read out of bounds (the tests run under the
// sanitizers), and the same input with the same seed gives the same game.
#include <gtest/gtest.h>

#include <random>

#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "support/headless_game.h"

namespace {

using vaultmire::platform::DrawCall;

// Keys a player uses: the default bindings of both players, Escape, F1, F12,
// Y and N, and a few others.
constexpr int kKeys[] = {37, 38, 39, 40, 163, 161, 13, 189, 65, 87, 68, 83, 81, 220, 9, 20, 27, 112, 123, 89, 78, 75, 32};

struct RandomPlayer {
  explicit RandomPlayer(unsigned seed) : rng(seed) {}
  // Holds a few keys, moves and clicks the mouse; Escape is rare so that the
  // game is not left at once.
  void next(vaultmire::platform::HeadlessBackend& b) {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(std::size(kKeys)) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    b.keys_held.clear();
    const int held = percent(rng) % 4;
    for (int i = 0; i < held; ++i) {
      const int key = kKeys[pick(rng)];
      if (key != 27 || percent(rng) < 3) b.keys_held.insert(key);
    }
    if (percent(rng) < 20) {
      b.mouse_at_x = std::uniform_int_distribution<int>(-20, 1050)(rng);
      b.mouse_at_y = std::uniform_int_distribution<int>(-20, 790)(rng);
    }
    b.buttons_held[1] = percent(rng) < 10;
    b.buttons_held[2] = percent(rng) < 5;
  }
  std::mt19937 rng;
};

struct Session {
  Session() {
    started = vaultmire::shell::start_game_window(*hg.game, vaultmire::shell::kPlayOpenGL);
  }
  vmtest::HeadlessGame hg;
  bool started = false;
};

// A fingerprint of what a frame drew.
std::uint64_t fingerprint(const std::vector<DrawCall>& calls) {
  std::uint64_t h = 1469598103934665603ULL;
  auto mix = [&h](std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v);
    h *= 1099511628211ULL;
  };
  for (const DrawCall& c : calls) {
    mix(c.image);
    mix(c.frame);
    mix(c.dest.x);
    mix(c.dest.y);
    mix(c.dest.w);
    mix(static_cast<std::int64_t>(c.rotation * 100));
    mix(static_cast<std::int64_t>(c.alpha * 100));
    mix(c.color.r * 65536 + c.color.g * 256 + c.color.b);
    for (char ch : c.text) mix(ch);
  }
  return h;
}

TEST(Soak, RandomInputThroughEveryReachableScreen) {
  RandomPlayer player(20261218);
  int frames = 0, runs = 0, states_seen = 0;
  std::set<int> states;
  while (frames < 12000 && runs < 40) {
    Session s;
    ASSERT_TRUE(s.started);
    ++runs;
    try {
      for (int i = 0; i < 4000 && frames < 12000; ++i, ++frames) {
        player.next(s.hg.backend);
        vaultmire::shell::run_frame(*s.hg.game);
        states.insert(s.hg.game->game_state);
      }
    } catch (const vaultmire::platform::ProgramEnded&) {
      // Escape or Exit game on the title menu: start again.
    }
  }
  states_seen = static_cast<int>(states.size());
  EXPECT_GE(states_seen, 3) << "the random player should reach the menu, the options and play";
}

// Clicks New game on the title menu.
void start_new_game(Session& s) {
  auto& b = s.hg.backend;
  b.keys_held.clear();
  b.buttons_held = {};
  vaultmire::shell::run_frame(*s.hg.game);
  b.mouse_at_x = 512;
  b.mouse_at_y = 266;
  b.buttons_held[1] = true;
  vaultmire::shell::run_frame(*s.hg.game);
  b.buttons_held[1] = false;
}

TEST(Soak, RandomPlayInAGame) {
  RandomPlayer player(4242);
  std::set<int> states;
  int play_frames = 0;
  for (int run = 0; run < 3; ++run) {
    Session s;
    ASSERT_TRUE(s.started);
    start_new_game(s);
    ASSERT_EQ(s.hg.game->game_state, 1);
    try {
      for (int i = 0; i < 8000; ++i) {
        player.next(s.hg.backend);
        s.hg.backend.buttons_held = {};  // keys only, and no Escape: stay in the game
        s.hg.backend.keys_held.erase(27);
        vaultmire::shell::run_frame(*s.hg.game);
        states.insert(s.hg.game->game_state);
        play_frames += s.hg.game->game_state == 1 ? 1 : 0;
      }
    } catch (const vaultmire::platform::ProgramEnded&) {
    }
  }
  EXPECT_GT(play_frames, 3000) << "the random player should spend a good while in play";
}

TEST(Determinism, AGameWithTheSameInputPlaysTheSame) {
  Session a, b;
  ASSERT_TRUE(a.started && b.started);
  start_new_game(a);
  start_new_game(b);
  ASSERT_EQ(a.hg.game->game_state, 1);
  RandomPlayer pa(99), pb(99);
  for (int i = 0; i < 3000; ++i) {
    pa.next(a.hg.backend);
    pb.next(b.hg.backend);
    for (auto* backend : {&a.hg.backend, &b.hg.backend}) {
      backend->keys_held.erase(27);  // stay in the game
      backend->buttons_held = {};
    }
    vaultmire::shell::run_frame(*a.hg.game);
    vaultmire::shell::run_frame(*b.hg.game);
    ASSERT_EQ(fingerprint(a.hg.backend.last_frame()), fingerprint(b.hg.backend.last_frame())) << "frame " << i;
    ASSERT_EQ(a.hg.game->world, b.hg.game->world) << "frame " << i;
  }
}

TEST(Determinism, SameSeedAndInputGiveTheSameFrames) {
  Session a, b;
  ASSERT_TRUE(a.started && b.started);
  RandomPlayer pa(7), pb(7);
  for (int i = 0; i < 1500; ++i) {
    pa.next(a.hg.backend);
    pb.next(b.hg.backend);
    // Escape on the title would end the run at once: keep the comparison going.
    a.hg.backend.keys_held.erase(27);
    b.hg.backend.keys_held.erase(27);
    const auto ended = [](vaultmire::Game& g) {
      try {
        vaultmire::shell::run_frame(g);
        return false;
      } catch (const vaultmire::platform::ProgramEnded&) {
        return true;
      }
    };
    const bool a_ended = ended(*a.hg.game);
    ASSERT_EQ(a_ended, ended(*b.hg.game)) << "frame " << i;
    if (a_ended) break;  // both left through Exit game
    ASSERT_EQ(fingerprint(a.hg.backend.last_frame()), fingerprint(b.hg.backend.last_frame())) << "frame " << i;
    ASSERT_EQ(a.hg.game->game_state, b.hg.game->game_state) << "frame " << i;
  }
}

}  // namespace
