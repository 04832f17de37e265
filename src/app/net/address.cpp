/*
 * Turns the text given for --join into a socket address, in two steps. parse_join_address splits
 * it into a name and a port and looks nothing up; resolve_join then asks the system's resolver for
 * that name and picks one address. Both report failure through their return value and put a line
 * for the user in error.
 */
#include "app/net/address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/net/protocol.h"

namespace vaultmire::net {

namespace {

// An IPv6 address as inet_pton reads it, with an optional non-empty
// "%interface" after it.
bool is_ipv6_address(const std::string& text) {
  const auto percent = text.find('%');
  // A '%' with nothing after it is refused here, since the part from '%' on is cut off before
  // inet_pton sees the text.
  if (percent != std::string::npos && percent + 1 == text.size()) return false;
  const std::string address = text.substr(0, percent);
  in6_addr parsed{};
  return inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

bool parse_port(const std::string& text, std::uint16_t& port, std::string& error) {
  char* end = nullptr;
  const long p = std::strtol(text.c_str(), &end, 10);
  // strtol would skip leading spaces and accept a sign, so the first character must be a digit.
  // *end catches trailing text such as "80x", and a number too large for long comes back as
  // LONG_MAX and fails the range.
  if (text.empty() || text.front() < '0' || text.front() > '9' || *end != '\0' || p < 1 || p > 65535) {
    error = "not a port: '" + text + "' (1 to 65535)";
    return false;
  }
  port = static_cast<std::uint16_t>(p);
  return true;
}

}  // namespace

bool parse_join_address(const std::string& text, std::string& name, std::uint16_t& port, std::string& error) {
  port = kDefaultPort;
  std::string host = text, port_text;
  bool has_port = false;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos) {
      error = "cannot join " + text + ": the ']' after the IPv6 address is missing";
      return false;
    }
    host = text.substr(1, close - 1);
    const std::string rest = text.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') {
      error = "cannot join " + text + ": only :PORT may follow the ']'";
      return false;
    }
    // A bare ':' after the bracket counts as a port, so parse_port refuses the empty text instead
    // of the default being used.
    has_port = !rest.empty();
    if (has_port) port_text = rest.substr(1);
    if (!is_ipv6_address(host)) {
      error = "cannot join " + text + ": '" + host + "' in brackets is not an IPv6 address";
      return false;
    }
  } else if (std::count(text.begin(), text.end(), ':') >= 2) {
    // Two or more colons without brackets are taken whole as an address, never as one with a port
    // at its end.
    if (!is_ipv6_address(text)) {
      error = "cannot join " + text + ": not an IPv6 address (with a port, write [ADDRESS]:PORT)";
      return false;
    }
  } else if (const auto colon = text.find(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
    has_port = true;
  }
  if (host.empty()) {
    error = "--join needs a computer's name or address";
    return false;
  }
  if (has_port && !parse_port(port_text, port, error)) return false;
  name = host;
  return true;
}

std::optional<JoinTarget> resolve_join(const std::string& name, std::uint16_t port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int e = getaddrinfo(name.c_str(), service.c_str(), &hints, &found); e != 0 || found == nullptr) {
    error = "cannot find the computer " + name + " (" + gai_strerror(e) + ")";
    return std::nullopt;
  }
  std::optional<JoinTarget> v4, v6;
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    if (a->ai_family == AF_INET && !v4 && a->ai_addrlen >= sizeof(sockaddr_in)) {
      v4.emplace();
      std::memcpy(&v4->v4, a->ai_addr, sizeof(sockaddr_in));
    } else if (a->ai_family == AF_INET6 && a->ai_addrlen >= sizeof(sockaddr_in6)) {
      sockaddr_in6 six{};
      std::memcpy(&six, a->ai_addr, sizeof six);
      // An IPv4 address wrapped in IPv6 counts as IPv4: it sits in the last 4 of the 16 bytes. The
      // port is copied unchanged, as both forms keep it in network byte order.
      if (IN6_IS_ADDR_V4MAPPED(&six.sin6_addr) && !v4) {
        v4.emplace();
        v4->v4.sin_family = AF_INET;
        v4->v4.sin_port = six.sin6_port;
        std::memcpy(&v4->v4.sin_addr, six.sin6_addr.s6_addr + 12, 4);
      } else if (!IN6_IS_ADDR_V4MAPPED(&six.sin6_addr) && !v6) {
        v6.emplace();
        v6->ipv6 = true;
        v6->v6 = six;
      }
    }
  }
  freeaddrinfo(found);
  // IPv4 wins whatever order the resolver gave; within a family, the first address found is taken.
  if (v4) return v4;
  if (v6) return v6;
  error = "cannot find the computer " + name + " (no IPv4 or IPv6 address)";
  return std::nullopt;
}

}  // namespace vaultmire::net
