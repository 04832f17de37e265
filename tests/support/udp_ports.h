// UDP ports for the network tests and benchmarks: one nobody holds now, on
// the loopback address, and whether this machine has IPv6 on its loopback.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace vmtest {

// True when a UDP socket can be bound to ::1.
inline bool has_ipv6_loopback() {
  const int s = ::socket(AF_INET6, SOCK_DGRAM, 0);
  if (s < 0) return false;
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// A UDP port free now over IPv4 and, where the machine has it, IPv6 (a host
// listens on both). Tests run side by side, so the kernel picks it.
inline std::uint16_t free_udp_port() {
  sockaddr_in a{};
  for (int tries = 0; tries < 20; ++tries) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    a = sockaddr_in{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    const int six = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (six < 0) break;  // no IPv6 here: the IPv4 port is all a host takes
    sockaddr_in6 b{};
    b.sin6_family = AF_INET6;
    b.sin6_addr = in6addr_any;
    b.sin6_port = a.sin_port;
    const int one = 1;
    ::setsockopt(six, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    const bool free6 = ::bind(six, reinterpret_cast<sockaddr*>(&b), sizeof b) == 0;
    ::close(six);
    if (free6) break;
  }
  return ntohs(a.sin_port);
}

}  // namespace vmtest
