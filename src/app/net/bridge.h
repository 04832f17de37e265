// Carries ENet's datagrams between ENet's IPv4 socket on the loopback address
// and IPv6, unchanged and unread: the network library speaks IPv4 only.
//
// Joining an IPv6 host: ENet connects to a loopback IPv4 socket of the
// bridge; what ENet sends there goes out of an IPv6 socket connected to the
// host, and what the host answers comes back the same way.
// Hosting: an IPv6 socket on the game's port (IPv6 only, beside ENet's IPv4
// socket on the same number). Each IPv6 joiner gets a loopback IPv4 socket of
// its own toward ENet's port, so ENet sees it as one more peer at 127.0.0.1
// and refuses a second one as it refuses any.
#pragma once

#include <netinet/in.h>
#include <poll.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vaultmire::net {

class Bridge {
 public:
  // ENet's own packet size limit (its default MTU): ENet sends nothing
  // larger, so anything larger is not from ENet and is dropped.
  static constexpr std::size_t kLargestDatagram = 1400;
  // IPv6 joiners carried at once: ENet takes one and tells one more it is
  // full; the rest is room for joiners that left or gave up.
  static constexpr std::size_t kMostRoutes = 4;
  // Sockets watch() may fill.
  static constexpr std::size_t kMostSockets = kMostRoutes + 1;
  // A route unused this long is closed (ENet's own timeout of a silent peer).
  static constexpr double kIdleMs = 5000;

  // Toward an IPv6 host, for an ENet host bound at 127.0.0.1:`enet_port`.
  static std::unique_ptr<Bridge> to_host(const sockaddr_in6& host, std::uint16_t enet_port, std::string& error);
  // Listens on IPv6 at `port` for ENet listening on IPv4 at the same port.
  static std::unique_ptr<Bridge> for_host(std::uint16_t port, std::string& error, double idle_ms = kIdleMs);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // The loopback port ENet connects to (toward a host).
  std::uint16_t local_port() const { return local_port_; }
  // Puts the sockets to wait on for reading into `fds`; how many.
  std::size_t watch(std::span<pollfd, kMostSockets> fds) const;
  // Carries what is waiting on every socket, without waiting (a bounded
  // number of datagrams a call, so a flood cannot hold the game).
  void pump();

  // IPv6 joiners carried now (hosting).
  std::size_t routes() const;
  // Datagrams dropped for being larger than ENet sends.
  std::uint64_t oversized() const { return oversized_; }

 private:
  // One IPv6 joiner of a host and its own loopback socket toward ENet.
  struct Route {
    int fd = -1;
    sockaddr_in6 from{};
    double last_ms = 0;     // the newest datagram either way
    bool answered = false;  // ENet has sent it something
  };

  Bridge() = default;
  // One datagram from `fd` into the buffer: its size, or -1 for none (or one
  // too large, dropped).
  long receive(int fd, sockaddr_in6* from);
  Route& route_for(const sockaddr_in6& from, double now);
  void close_route(Route& r);
  void pump_host(double now);
  void pump_joiner();

  bool hosting_ = false;
  int v6_ = -1;      // the IPv6 socket: connected to the host, or listening
  int local_ = -1;   // toward a host: the loopback socket ENet talks to
  std::uint16_t local_port_ = 0;
  std::uint16_t enet_port_ = 0;
  double idle_ms_ = kIdleMs;
  std::array<Route, kMostRoutes> routes_{};
  std::array<std::uint8_t, kLargestDatagram> buffer_{};
  std::uint64_t oversized_ = 0;
};

}  // namespace vaultmire::net
