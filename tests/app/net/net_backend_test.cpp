// Two network decorators in one process, over loopback, each on its own
// headless backend: the handshake, and the merged input both games read.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/net/link.h"
#include "app/net/net_backend.h"
#include "support/headless_game.h"

using namespace vaultmire;
using namespace vaultmire::net;

namespace {

// A UDP port nobody holds now (tests run side by side).
std::uint16_t free_udp_port() {
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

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
  const std::uint16_t port = free_udp_port();
  Side host(Role::Host, kBuild, port);
  Side joiner(Role::Joiner, Hello{"0.9", 0x9999, 1}, port);
  ASSERT_TRUE(run_until(host, joiner, [&] { return joiner.net->ending() != Ending::None; }));
  EXPECT_EQ(joiner.net->ending(), Ending::Refused);
  const std::string& line = joiner.net->ending_line();
  EXPECT_NE(line.find("version 1.0 (files 00001234"), std::string::npos) << line;
  EXPECT_NE(line.find("the joiner 0.9 (files 00009999"), std::string::npos) << line;
  EXPECT_FALSE(host.net->running());
}

// In a game, the joiner's own Left arrow plays player 2's Left (A) on both
// sides, the host's A does nothing there, and the mouse and clock are the
// host's. Each side runs on its own thread, as on its own computer.
TEST(NetBackend, BothSidesReadTheSameMergedInput) {
  const std::uint16_t port = free_udp_port();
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
