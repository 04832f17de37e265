// The connection between the two computers, over ENet: one reliable
// sequenced channel for the input and the digests, one for the handshake and
// leaving. The host listens for one joiner; a second is told the game is full.
// ENet speaks IPv4; IPv6 goes through a bridge of our own (bridge.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/net/bridge.h"
#include "app/net/protocol.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace vaultmire::net {

inline constexpr std::uint8_t kGameChannel = 0, kControlChannel = 1;

class Link {
 public:
  // Listens on every IPv4 and IPv6 address at `port`; null with `error` set
  // when the IPv4 port cannot be had. Without IPv6 it listens over IPv4
  // alone, and ipv4_only() says why.
  static std::unique_ptr<Link> host(std::uint16_t port, std::string& error);
  // Starts connecting to `name` (a name, an IPv4 or an IPv6 address) at `port`.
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
  // Hosting: why IPv6 joiners cannot come (empty when they can).
  const std::string& ipv4_only() const { return ipv4_only_; }
  // Joining: whether the link goes over IPv6, through the bridge.
  bool over_ipv6() const { return bridge_ != nullptr && !hosting_; }

 private:
  // Sends one message on `channel` with ENet's packet `flags`.
  bool send_with(const Message& message, std::uint8_t channel, std::uint32_t flags);
  Link(ENetHost* host, bool hosting, std::uint16_t port) : host_(host), hosting_(hosting), port_(port) {}
  // ENet's next event, waiting at most `wait_ms` for traffic on ENet's
  // socket or the bridge's, and carrying what the bridge has both ways.
  int next_event(ENetEvent& event, std::uint32_t wait_ms);
  // What ENet has queued goes out now (and across the bridge).
  void flush();

  ENetHost* host_;
  std::unique_ptr<Bridge> bridge_;
  std::string ipv4_only_;
  ENetPeer* peer_ = nullptr;
  bool hosting_;
  bool up_ = false;
  std::uint16_t port_;
};

}  // namespace vaultmire::net
