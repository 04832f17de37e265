// Where --join goes: the text the player typed, then the computer it names.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vaultmire::net {

// "HOST[:PORT]" as --join takes it: a name or an IPv4 address with an
// optional port, "[IPV6]" or "[IPV6]:PORT", or a bare IPv6 address (which
// takes the default port: a port needs the brackets). A link-local address
// may name its interface ("fe80::1%eth0"). False with `error` set, in words
// the player can act on, when the text is none of these.
bool parse_join_address(const std::string& text, std::string& name, std::uint16_t& port, std::string& error);

// The address a join connects to.
struct JoinTarget {
  bool ipv6 = false;
  sockaddr_in v4{};   // when !ipv6
  sockaddr_in6 v6{};  // when ipv6
};

// Looks `name` up. An IPv4 address is taken when the name has one (a name
// with both connects over IPv4, as the network library does by itself; an
// IPv4 address written as IPv6, ::ffff:a.b.c.d, too); else its first IPv6
// address. Null with `error` set when it has neither.
std::optional<JoinTarget> resolve_join(const std::string& name, std::uint16_t port, std::string& error);

}  // namespace vaultmire::net
