/*
 * Relays UDP datagrams between an IPv6 socket and loopback IPv4 sockets facing ENet. A bridge is
 * made either toward a host, with one fixed pair of sockets, or for hosting, with a table of
 * routes keyed by the sender's IPv6 address; pump() picks the matching path. Data passes through
 * receive() into the one shared buffer and is sent on before the next read overwrites it. The
 * sockets never block, so the caller waits on those from watch() and then pumps.
 */
#include "app/net/bridge.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace vaultmire::net {

namespace {

// The receive buffer has this size, so a full ENet packet must just fit; an ENet built with
// another default stops the build here.
static_assert(Bridge::kLargestDatagram == ENET_HOST_DEFAULT_MTU);

// Datagrams taken from one socket in one pump.
constexpr int kMostPerPump = 64;
// What receive() says besides a size.
constexpr long kNone = -1;  // nothing more waiting
// Both codes are negative because 0 is a valid size: an empty datagram.
constexpr long kSkip = -2;  // one datagram dropped; more may wait

// A steady clock, so setting the computer's time cannot expire a route or keep one alive.
double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Non-blocking, because the pump loops read until the socket reports nothing waiting.
int udp_socket(int family) { return ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  return a;
}

// The port tells apart joiners that share an address, and the scope tells apart equal link-local
// addresses on different interfaces.
bool same_source(const sockaddr_in6& a, const sockaddr_in6& b) {
  return a.sin6_port == b.sin6_port && a.sin6_scope_id == b.sin6_scope_id &&
         std::memcmp(&a.sin6_addr, &b.sin6_addr, sizeof a.sin6_addr) == 0;
}

// Reads errno, so call it straight after the failing call, before anything else can change it.
std::string failed(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

// A loopback IPv4 socket connected to ENet's port, so it hears ENet alone; -1 when none can be had.
int socket_toward_enet(std::uint16_t enet_port) {
  const int fd = udp_socket(AF_INET);
  if (fd < 0) return -1;
  const sockaddr_in enet = loopback(enet_port);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&enet), sizeof enet) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<Bridge> Bridge::to_host(const sockaddr_in6& host, std::uint16_t enet_port, std::string& error) {
  auto b = std::unique_ptr<Bridge>(new Bridge);
  b->v6_ = udp_socket(AF_INET6);
  // On this and later failures the destructor closes whatever was already opened; descriptors
  // still at -1 are skipped.
  if (b->v6_ < 0) {
    error = failed("no IPv6 on this computer");
    return nullptr;
  }
  if (::connect(b->v6_, reinterpret_cast<const sockaddr*>(&host), sizeof host) != 0) {
    error = failed("cannot reach the host over IPv6");
    return nullptr;
  }
  b->local_ = udp_socket(AF_INET);
  // Port 0 lets the system choose a free port; getsockname then overwrites it with the real one,
  // which ENet needs as its destination.
  sockaddr_in own = loopback(0);
  socklen_t size = sizeof own;
  const sockaddr_in enet = loopback(enet_port);
  if (b->local_ < 0 || ::bind(b->local_, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 ||
      ::getsockname(b->local_, reinterpret_cast<sockaddr*>(&own), &size) != 0 ||
      ::connect(b->local_, reinterpret_cast<const sockaddr*>(&enet), sizeof enet) != 0) {
    error = failed("cannot open a loopback socket");
    return nullptr;
  }
  b->local_port_ = ntohs(own.sin_port);
  return b;
}

std::unique_ptr<Bridge> Bridge::for_host(std::uint16_t port, std::string& error, double idle_ms) {
  auto b = std::unique_ptr<Bridge>(new Bridge);
  b->hosting_ = true;
  b->enet_port_ = port;
  b->idle_ms_ = idle_ms;
  b->v6_ = udp_socket(AF_INET6);
  if (b->v6_ < 0) {
    error = failed("no IPv6 on this computer");
    return nullptr;
  }
  // IPv6 alone: ENet holds the port's IPv4 side.
  const int one = 1;
  sockaddr_in6 any{};
  any.sin6_family = AF_INET6;
  any.sin6_addr = in6addr_any;
  any.sin6_port = htons(port);
  if (::setsockopt(b->v6_, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one) != 0 ||
      ::bind(b->v6_, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    error = failed("cannot listen on IPv6 port " + std::to_string(port));
    return nullptr;
  }
  return b;
}

Bridge::~Bridge() {
  for (Route& r : routes_) close_route(r);
  if (v6_ >= 0) ::close(v6_);
  if (local_ >= 0) ::close(local_);
}

// Hosting fills at most 1 + 4 entries, the IPv6 socket and four routes; joining fills two. Closed
// descriptors are left out, so the entries stay contiguous.
std::size_t Bridge::watch(std::span<pollfd, kMostSockets> fds) const {
  std::size_t n = 0;
  const auto add = [&](int fd) {
    if (fd >= 0 && n < fds.size()) fds[n++] = pollfd{fd, POLLIN, 0};
  };
  add(v6_);
  add(local_);
  for (const Route& r : routes_) add(r.fd);
  return n;
}

std::size_t Bridge::routes() const {
  std::size_t n = 0;
  for (const Route& r : routes_) n += r.fd >= 0 ? 1 : 0;
  return n;
}

long Bridge::receive(int fd, sockaddr_in6* from) {
  socklen_t size = sizeof(sockaddr_in6);
  // MSG_TRUNC: the datagram's whole size, to tell one too large from one that fits.
  const ssize_t got = ::recvfrom(fd, buffer_.data(), buffer_.size(), MSG_TRUNC, reinterpret_cast<sockaddr*>(from),
                                 from != nullptr ? &size : nullptr);
  if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? kNone : kSkip;  // an ICMP error, say
  // With MSG_TRUNC a 1500-byte datagram reports 1500 though only 1400 bytes were stored, so it is
  // dropped rather than passed on cut short; exactly 1400 passes.
  if (static_cast<std::size_t>(got) > buffer_.size()) {
    ++oversized_;
    return kSkip;
  }
  if (from != nullptr && (size < sizeof(sockaddr_in6) || from->sin6_family != AF_INET6)) return kSkip;
  return got;
}

void Bridge::close_route(Route& r) {
  if (r.fd >= 0) ::close(r.fd);
  // Resetting the whole entry frees the place and clears the answered mark, so the next joiner
  // does not inherit it.
  r = Route{};
}

// The route of an IPv6 joiner; a new one takes a free place, else that of
// the joiner ENet never answered, else of the one silent longest.
Bridge::Route& Bridge::route_for(const sockaddr_in6& from, double now) {
  Route* pick = nullptr;
  for (Route& r : routes_) {
    if (r.fd >= 0 && same_source(r.from, from)) return r;
    const auto rank = [](const Route& x) { return x.fd < 0 ? 0 : !x.answered ? 1 : 2; };
    // Lower rank goes first, and age only breaks ties: with every place taken, an unanswered route
    // last used at 900 is replaced before an answered one last used at 100.
    if (pick == nullptr || rank(r) < rank(*pick) || (rank(r) == rank(*pick) && r.last_ms < pick->last_ms)) pick = &r;
  }
  // Reached only after the whole table was searched without a match, so a known joiner never costs
  // another its place.
  close_route(*pick);
  pick->fd = socket_toward_enet(enet_port_);
  pick->from = from;
  pick->last_ms = now;
  return *pick;
}

void Bridge::pump_host(double now) {
  sockaddr_in6 from{};
  for (int n = 0; n < kMostPerPump; ++n) {
    const long size = receive(v6_, &from);
    if (size == kNone) break;
    if (size == kSkip) continue;
    Route& r = route_for(from, now);
    // No loopback socket could be had: this datagram is dropped, and the place still counts as
    // free for the next one.
    if (r.fd < 0) continue;
    r.last_ms = now;
    ::send(r.fd, buffer_.data(), static_cast<std::size_t>(size), 0);
  }
  // Replies leave through the listening socket, so the joiner sees them come from the port it
  // wrote to.
  for (Route& r : routes_) {
    for (int n = 0; r.fd >= 0 && n < kMostPerPump; ++n) {
      const long size = receive(r.fd, nullptr);
      if (size == kNone) break;
      if (size == kSkip) continue;
      r.answered = true;
      ::sendto(v6_, buffer_.data(), static_cast<std::size_t>(size), 0, reinterpret_cast<const sockaddr*>(&r.from),
               sizeof r.from);
    }
    // Silent as long as ENet waits for a peer: gone, or never there.
    if (r.fd >= 0 && now - r.last_ms > idle_ms_) close_route(r);
  }
}

void Bridge::pump_joiner() {
  const auto carry = [&](int from, int to) {
    for (int n = 0; n < kMostPerPump; ++n) {
      const long size = receive(from, nullptr);
      if (size == kNone) break;
      // Both negative codes fail this test, so a dropped datagram uses up one turn of the loop and
      // the reading goes on.
      if (size >= 0) ::send(to, buffer_.data(), static_cast<std::size_t>(size), 0);
    }
  };
  carry(local_, v6_);
  carry(v6_, local_);
}

void Bridge::pump() {
  if (hosting_) {
    pump_host(now_ms());
  } else {
    pump_joiner();
  }
}

}  // namespace vaultmire::net
