// The connection between the two computers, over ENet: one reliable
// sequenced channel for the input and the digests, one for the handshake and
// leaving. The host listens for one joiner; a second is told the game is full.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/net/protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace vaultmire::net {

inline constexpr std::uint8_t kGameChannel = 0, kControlChannel = 1;

class Link {
 public:
  // Listens on every IPv4 address at `port`; null with `error` set when the
  // port cannot be had.
  static std::unique_ptr<Link> host(std::uint16_t port, std::string& error);
  // Starts connecting to `name` (a name or an IPv4 address) at `port`.
  static std::unique_ptr<Link> join(const std::string& name, std::uint16_t port, std::string& error);
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  struct Handlers {
    std::function<void()> connected;                   // the other side is there
    std::function<void(const Message&)> message;       // a message from it
    std::function<void(const std::string&)> refused;   // a packet refused, and why
    std::function<void()> disconnected;                // it went away
  };
  // Handles what arrived, waiting at most `timeout_ms` for the first event.
  void service(int timeout_ms, const Handlers& handlers);
  bool send(const Message& message, std::uint8_t channel = kGameChannel);
  // Unsequenced and unreliable: for messages that carry their own redundancy.
  bool send_unreliable(const Message& message);
  // Sends a Bye and lets ENet deliver it for up to `ms`.
  void leave(int ms);
  bool connected() const { return peer_ != nullptr && up_; }
  // ENet's measured round trip, ms.
  std::uint32_t round_trip_ms() const;
  std::uint16_t port() const { return port_; }

 private:
  Link(ENetHost* host, bool hosting, std::uint16_t port) : host_(host), hosting_(hosting), port_(port) {}

  ENetHost* host_;
  ENetPeer* peer_ = nullptr;
  bool hosting_;
  bool up_ = false;
  std::uint16_t port_;
};

// "HOST[:PORT]" as --join takes it; false with `error` set when it cannot be
// used (an IPv6 address: the network library speaks IPv4 only).
bool parse_join_address(const std::string& text, std::string& name, std::uint16_t& port, std::string& error);

}  // namespace vaultmire::net
