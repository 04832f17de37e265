// The IPv6 bridge: real sockets on the loopback addresses. ENet on each side
// is either the real one (through Link) or a plain socket standing where
// ENet's would be, to see exactly what the bridge carries.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/net/bridge.h"
#include "app/net/link.h"

using namespace vaultmire::net;

namespace {

// A UDP socket bound to `address` (127.0.0.1 or ::1) at `port` (0: any free one).
int bound_socket(int family, std::uint16_t port = 0, bool v6only = true) {
  const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int ok = -1;
  if (family == AF_INET) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } else {
    const int only = v6only ? 1 : 0;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = port == 0 ? in6addr_loopback : in6addr_any;
    a.sin6_port = htons(port);
    ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  if (ok != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::uint16_t port_of(int fd) {
  sockaddr_in6 a{};
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin6_port);  // sin_port sits at the same place
}

bool has_ipv6_loopback() {
  const int fd = bound_socket(AF_INET6);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

#define SKIP_WITHOUT_IPV6() \
  if (!has_ipv6_loopback()) GTEST_SKIP() << "no IPv6 on this machine's loopback (::1): the IPv6 tests cannot run"

// A port free over both IPv4 and (where the machine has it) IPv6 now.
std::uint16_t free_dual_port() {
  const bool ipv6 = has_ipv6_loopback();
  for (int i = 0; i < 50; ++i) {
    const int v4 = bound_socket(AF_INET);
    const std::uint16_t port = port_of(v4);
    const int v6 = ipv6 ? bound_socket(AF_INET6, port) : -1;
    ::close(v4);
    if (!ipv6) return port;
    if (v6 >= 0) {
      ::close(v6);
      return port;
    }
  }
  return 0;
}

struct Fd {
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

void send_to(int fd, std::size_t bytes, const sockaddr* to, socklen_t size) {
  const std::vector<std::uint8_t> data(bytes, 0x5A);
  ASSERT_EQ(::sendto(fd, data.data(), data.size(), 0, to, size), static_cast<ssize_t>(bytes));
}

void send_v6(int fd, std::uint16_t port, std::size_t bytes) {
  sockaddr_in6 to{};
  to.sin6_family = AF_INET6;
  to.sin6_addr = in6addr_loopback;
  to.sin6_port = htons(port);
  send_to(fd, bytes, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Pumps the bridge until a datagram is waiting on `fd` (at most 100 ms); its
// size and sender, or -1.
long pump_and_take(Bridge& bridge, int fd, sockaddr_in6* from = nullptr) {
  std::vector<std::uint8_t> buffer(8192);
  for (int i = 0; i < 50; ++i) {
    bridge.pump();
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2) != 1) continue;
    sockaddr_in6 sender{};
    socklen_t n = sizeof sender;
    const ssize_t got = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&sender), &n);
    if (from != nullptr) *from = sender;
    return got;
  }
  return -1;
}

int open_fds() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Datagrams up to ENet's packet size go through unchanged both ways; one
// byte more is dropped, either way.
TEST(NetBridge, CarriesUpToENetsPacketSizeAndDropsLarger) {
  SKIP_WITHOUT_IPV6();
  const std::uint16_t port = free_dual_port();
  Fd enet(bound_socket(AF_INET, port));  // stands where ENet's socket would be
  std::string why;
  const auto bridge = Bridge::for_host(port, why);
  ASSERT_TRUE(bridge) << why;
  Fd joiner(bound_socket(AF_INET6));

  send_v6(joiner.fd, port, Bridge::kLargestDatagram);
  sockaddr_in6 route{};
  ASSERT_EQ(pump_and_take(*bridge, enet.fd, &route), static_cast<long>(Bridge::kLargestDatagram));
  send_to(enet.fd, Bridge::kLargestDatagram, reinterpret_cast<sockaddr*>(&route), sizeof(sockaddr_in));
  EXPECT_EQ(pump_and_take(*bridge, joiner.fd), static_cast<long>(Bridge::kLargestDatagram));

  send_v6(joiner.fd, port, Bridge::kLargestDatagram + 1);
  EXPECT_EQ(pump_and_take(*bridge, enet.fd), -1);
  send_to(enet.fd, Bridge::kLargestDatagram + 1, reinterpret_cast<sockaddr*>(&route), sizeof(sockaddr_in));
  EXPECT_EQ(pump_and_take(*bridge, joiner.fd), -1);
  EXPECT_EQ(bridge->oversized(), 2U);
  // The route is still there after what it dropped.
  send_v6(joiner.fd, port, 1);
  EXPECT_EQ(pump_and_take(*bridge, enet.fd), 1);
}

// A flood of IPv6 sources takes no more than the bridge's few routes and no
// more sockets, and the joiner ENet answers keeps its route (ENet would take
// a new one for a stranger); a route silent past its limit is closed.
TEST(NetBridge, AFloodOfSourcesStaysBoundedAndKeepsTheAnsweredJoiner) {
  SKIP_WITHOUT_IPV6();
  const std::uint16_t port = free_dual_port();
  Fd enet(bound_socket(AF_INET, port));
  std::string why;
  const auto bridge = Bridge::for_host(port, why, 300);
  ASSERT_TRUE(bridge) << why;
  Fd joiner(bound_socket(AF_INET6));
  send_v6(joiner.fd, port, 10);
  sockaddr_in6 route{};
  ASSERT_EQ(pump_and_take(*bridge, enet.fd, &route), 10);
  send_to(enet.fd, 10, reinterpret_cast<sockaddr*>(&route), sizeof(sockaddr_in));
  ASSERT_EQ(pump_and_take(*bridge, joiner.fd), 10);

  const int fds_before = open_fds();
  for (int i = 0; i < 200; ++i) {
    Fd stranger(bound_socket(AF_INET6));
    send_v6(stranger.fd, port, 20);
    EXPECT_GE(pump_and_take(*bridge, enet.fd), 0) << i;  // ENet hears it, and does not answer
    ASSERT_LE(bridge->routes(), Bridge::kMostRoutes);
    if (i % 20 == 0) {
      send_v6(joiner.fd, port, 10);
      sockaddr_in6 again{};
      ASSERT_EQ(pump_and_take(*bridge, enet.fd, &again), 10);
      EXPECT_EQ(reinterpret_cast<sockaddr_in&>(again).sin_port, reinterpret_cast<sockaddr_in&>(route).sin_port)
          << "the joiner lost its route after " << i << " strangers";
    }
  }
  EXPECT_EQ(bridge->routes(), Bridge::kMostRoutes);
  EXPECT_LE(open_fds(), fds_before + static_cast<int>(Bridge::kMostRoutes) - 1);  // one route was there

  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  bridge->pump();
  EXPECT_EQ(bridge->routes(), 0U);
}

// Both links serviced in turn until `done`, at most 5 s.
template <typename Done>
bool service_until(Link& host, Link& joiner, Link::Handlers& on_host, Link::Handlers& on_joiner, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    host.service(1, on_host);
    joiner.service(1, on_joiner);
    if (done()) return true;
  }
  return false;
}

// Real ENet on both sides: a joiner over [::1] and one over 127.0.0.1 reach
// the same host, the first plays, the second is told the game is full.
TEST(NetBridge, ENetConnectsAndTalksOverIPv6) {
  SKIP_WITHOUT_IPV6();
  const std::uint16_t port = free_dual_port();
  std::string why;
  const auto host = Link::host(port, why);
  ASSERT_TRUE(host) << why;
  EXPECT_EQ(host->ipv4_only(), "");
  const auto joiner = Link::join("::1", port, why);
  ASSERT_TRUE(joiner) << why;
  EXPECT_TRUE(joiner->over_ipv6());
  std::vector<Message> heard_by_host, heard_by_joiner;
  Link::Handlers on_host, on_joiner;
  on_host.message = [&](const Message& m) { heard_by_host.push_back(m); };
  on_joiner.message = [&](const Message& m) { heard_by_joiner.push_back(m); };
  ASSERT_TRUE(
      service_until(*host, *joiner, on_host, on_joiner, [&] { return host->connected() && joiner->connected(); }));
  ASSERT_TRUE(joiner->send(Ping{7}, kControlChannel));
  ASSERT_TRUE(host->send(Pong{7}, kControlChannel));
  ASSERT_TRUE(service_until(*host, *joiner, on_host, on_joiner,
                            [&] { return !heard_by_host.empty() && !heard_by_joiner.empty(); }));
  EXPECT_EQ(heard_by_host.front(), Message{Ping{7}});
  EXPECT_EQ(heard_by_joiner.front(), Message{Pong{7}});

  const auto second = Link::join("127.0.0.1", port, why);
  ASSERT_TRUE(second) << why;
  std::vector<Message> heard_by_second;
  Link::Handlers on_second;
  on_second.message = [&](const Message& m) { heard_by_second.push_back(m); };
  ASSERT_TRUE(service_until(*host, *second, on_host, on_second, [&] { return !heard_by_second.empty(); }));
  EXPECT_EQ(heard_by_second.front(), Message{Refuse{"the game is full"}});
}

// Another program holds the IPv6 side of the port (as a machine without IPv6
// refuses it; on such a machine the refusal is its own): the host says why
// and plays over IPv4.
TEST(NetBridge, WithoutIPv6TheHostGoesOnOverIPv4) {
  const std::uint16_t port = free_dual_port();
  Fd taken(bound_socket(AF_INET6, port));
  std::string why;
  const auto host = Link::host(port, why);
  ASSERT_TRUE(host) << why;
  EXPECT_FALSE(host->ipv4_only().empty());
  if (taken.fd >= 0) {
    EXPECT_NE(host->ipv4_only().find("IPv6 port " + std::to_string(port)), std::string::npos) << host->ipv4_only();
  }
  const auto joiner = Link::join("127.0.0.1", port, why);
  ASSERT_TRUE(joiner) << why;
  EXPECT_FALSE(joiner->over_ipv6());
  Link::Handlers none;
  EXPECT_TRUE(service_until(*host, *joiner, none, none, [&] { return host->connected() && joiner->connected(); }));
}

}  // namespace
