// Two network decorators in one process, over loopback, each on its own
// headless backend: the handshake, and the merged input both games read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "app/net/link.h"
#include "app/net/net_backend.h"
#include "support/headless_game.h"
#include "support/udp_ports.h"

using namespace vaultmire;
using namespace vaultmire::net;

namespace {

struct Side {
  Side(Role role, Hello build, std::uint16_t port) {
    std::string why;
    link = role == Role::Host ? Link::host(port, why) : Link::join("127.0.0.1", port, why);
    EXPECT_TRUE(link) << why;
    NetBackend::Setup setup;
    setup.role = role;
    setup.build = std::move(build);
    net = std::make_unique<NetBackend>(backend, *link, std::move(setup));
  }
  platform::HeadlessBackend backend;
  std::unique_ptr<Link> link;
  std::unique_ptr<NetBackend> net;
};

const Hello kBuild{"1.0", 0x1234, 1};

// Presents on both sides, the lockstep begun on each as soon as it is ready,
// until `done` or 10 seconds.
template <typename Done>
bool run_until(Side& host, Side& joiner, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int i = 0; i < 5000 && std::chrono::steady_clock::now() < end; ++i) {
    for (Side* s : {&host, &joiner}) {
      if (s->net->ready()) s->net->begin();
      s->net->present(60);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(NetBackend, TheHostRefusesAnotherBuildNamingBothVersions) {
  const struct {
    Hello joiner;
    const char* named;
  } cases[] = {
      {Hello{"0.9", 0x9999, 1}, "the joiner 0.9 (files 00009999, demo format 1, protocol 2)"},
      {Hello{"1.0", 0x1234, 1, 1}, "the joiner 1.0 (files 00001234, demo format 1, protocol 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    const std::uint16_t port = vmtest::free_udp_port();
    Side host(Role::Host, kBuild, port);
    Side joiner(Role::Joiner, c.joiner, port);
    ASSERT_TRUE(run_until(host, joiner, [&] { return joiner.net->ending() != Ending::None; }));
    EXPECT_EQ(joiner.net->ending(), Ending::Refused);
    const std::string& line = joiner.net->ending_line();
    EXPECT_NE(line.find("version 1.0 (files 00001234, demo format 1, protocol 2)"), std::string::npos) << line;
    EXPECT_NE(line.find(c.named), std::string::npos) << line;
    EXPECT_FALSE(host.net->running());
  }
}

// In a game, the joiner's own Left arrow plays player 2's Left (A) on both
// sides, the host's A does nothing there, and the mouse and clock are the
// host's. Each side runs on its own thread, as on its own computer.
TEST(NetBackend, BothSidesReadTheSameMergedInput) {
  const std::uint16_t port = vmtest::free_udp_port();
  Side host(Role::Host, kBuild, port);
  Side joiner(Role::Joiner, kBuild, port);
  vmtest::HeadlessGame game;
  game.game->game_in_progress = 1;
  host.net->watch(game.game.get());
  joiner.net->watch(game.game.get());
  host.backend.keys_held = {39, 68};
  host.backend.mouse_at_x = 300;
  joiner.backend.keys_held = {37};
  joiner.backend.mouse_at_x = 900;
  struct Seen {
    bool right = false, a = false, d = false, arrow = false;
    int mouse = 0, clock = 0;
  };
  const auto play = [](Side& s, Seen& seen) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; i < 5000 && std::chrono::steady_clock::now() < end && s.net->frame() < 40; ++i) {
      if (s.net->ready()) s.net->begin();
      s.net->present(60);
      if (!s.net->running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    seen = {s.net->key_down(39), s.net->key_down(65), s.net->key_down(68), s.net->key_down(37), s.net->mouse_x(),
            s.net->millisecs()};
  };
  Seen on_host, on_joiner;
  std::thread h(play, std::ref(host), std::ref(on_host));
  std::thread j(play, std::ref(joiner), std::ref(on_joiner));
  h.join();
  j.join();
  ASSERT_EQ(host.net->frame(), 40U);
  ASSERT_EQ(joiner.net->frame(), 40U);
  EXPECT_EQ(host.net->welcome().delay, joiner.net->welcome().delay);
  for (const Seen& s : {on_host, on_joiner}) {
    EXPECT_TRUE(s.right);   // the host's Right arrow: player 1
    EXPECT_TRUE(s.a);       // the joiner's Left arrow: player 2's A
    EXPECT_FALSE(s.d);      // the host's D is player 2's, not the host's to press
    EXPECT_FALSE(s.arrow);  // the joiner's arrow itself is not pressed on the host's keyboard
    EXPECT_EQ(s.mouse, 300);
  }
  EXPECT_EQ(on_host.clock, on_joiner.clock);
}

}  // namespace

namespace {

// One side's frames for the Settings test: `local(frame)` sets this side's
// keys (and may ask to close) before the present that samples them; the
// screen follows the merged F10 and Escape as the real one does.
struct SettingsRun {
  std::vector<bool> open;     // the screen after each frame, from frame 1
  std::vector<bool> escape;   // Escape in the merged frame
  std::vector<bool> enter;    // Enter in the merged frame
};

// `clock_step`: how far the side's clock goes on at each present before the
// game begins (on the host, 5 ms make every round trip at least that long,
// and the input delay 2 frames or more).
template <typename Local>
void run_settings(Side& s, Local local, SettingsRun& seen, double clock_step) {
  app::SettingsScreenState screen;
  s.net->watch_settings(&screen);
  bool f10_before = false, escape_before = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (int i = 0; i < 8000 && std::chrono::steady_clock::now() < end && s.net->frame() < 160; ++i) {
    if (s.net->ready()) s.net->begin();
    if (s.net->running()) local(s.net->frame());
    s.net->present(60);
    if (!s.net->running()) {
      s.backend.clock_ms += clock_step;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    const bool f10 = s.net->key_down(app::kF10Key), escape = s.net->key_down(shell::kEscapeKey);
    if (f10 && !f10_before) {
      screen.open = !screen.open;
    } else if (escape && !escape_before && screen.open) {
      screen.open = false;
    }
    f10_before = f10;
    escape_before = escape;
    seen.open.push_back(screen.open);
    seen.escape.push_back(escape);
    seen.enter.push_back(s.net->key_down(shell::kEnterKey));
  }
}

// Either side's F10 opens Settings on both sides, either side's Escape or
// close request closes it on both, in the same frame. A request sent before
// its side could see the screen close (both closing at once) is dropped, so
// the screen does not open again; with the screen closed, away from a game,
// the joiner's Escape stays its own. Enter, which presses the rows, is each
// side's own under Settings: held as it closes, it stays out until let go.
TEST(NetBackend, EitherSidesF10OrCloseOpensAndClosesSettingsOnBothInOneFrame) {
  const std::uint16_t port = vmtest::free_udp_port();
  Side host(Role::Host, kBuild, port);
  Side joiner(Role::Joiner, kBuild, port);
  vmtest::HeadlessGame game;  // the title: no game in progress
  host.net->watch(game.game.get());
  joiner.net->watch(game.game.get());
  const auto held = [](std::uint32_t f, std::uint32_t from) { return f >= from && f <= from + 2; };
  const auto on_host = [&](std::uint32_t f) {
    host.backend.keys_held.clear();
    if (held(f, 60) || held(f, 100)) host.backend.keys_held.insert(app::kF10Key);
    if ((f >= 70 && f <= 95) || held(f, 150)) host.backend.keys_held.insert(shell::kEnterKey);
    if (f == 120) host.net->own_input().ask_close();
  };
  const auto on_joiner = [&](std::uint32_t f) {
    joiner.backend.keys_held.clear();
    if (held(f, 20)) joiner.backend.keys_held.insert(app::kF10Key);
    if (held(f, 40) || held(f, 140)) joiner.backend.keys_held.insert(shell::kEscapeKey);
    if (f == 80 || f == 122) joiner.net->own_input().ask_close();
  };
  SettingsRun h_seen, j_seen;
  std::thread h([&] { run_settings(host, on_host, h_seen, 5); });
  std::thread j([&] { run_settings(joiner, on_joiner, j_seen, 0); });
  h.join();
  j.join();
  ASSERT_EQ(h_seen.open.size(), 159U);
  EXPECT_GE(host.net->delay(), 2) << "the two requests to close are then two frames apart, and the second stale";
  EXPECT_EQ(h_seen.open, j_seen.open);
  EXPECT_EQ(h_seen.escape, j_seen.escape);
  int changes = 0;
  for (std::size_t i = 1; i < h_seen.open.size(); ++i) changes += h_seen.open[i] != h_seen.open[i - 1] ? 1 : 0;
  EXPECT_EQ(changes, 6);
  const auto open_at = [&](std::size_t frame) { return h_seen.open[frame - 1]; };
  EXPECT_TRUE(open_at(35));   // the joiner's F10
  EXPECT_FALSE(open_at(55));  // the joiner's Escape
  EXPECT_TRUE(open_at(75));   // the host's F10
  EXPECT_FALSE(open_at(95));  // the joiner's Close
  EXPECT_TRUE(open_at(115));  // the host's F10 again
  EXPECT_FALSE(open_at(135));  // both closing at once: closed, and not opened again
  EXPECT_FALSE(open_at(159));
  for (std::size_t f = 140; f < 159; ++f) EXPECT_FALSE(h_seen.escape[f - 1]) << "frame " << f;
  EXPECT_EQ(h_seen.enter, j_seen.enter);
  const auto first_enter = std::find(h_seen.enter.begin(), h_seen.enter.end(), true) - h_seen.enter.begin() + 1;
  EXPECT_GT(first_enter, 150) << "the Enter held under Settings and past its close never reached the game";
  EXPECT_LT(first_enter, 160) << "the next Enter did";
}

}  // namespace
