#include "app/net/link.h"

#include <enet/enet.h>

#include <cstdlib>

namespace vaultmire::net {

namespace {

constexpr std::size_t kChannels = 2;
// A peer that says nothing for this long is gone (ENet's own limit).
constexpr enet_uint32 kTimeoutMs = 5000;
// More than this many packets from the other side in one service is a flood:
// the rest waits, so the game is never stalled by it.
constexpr int kMostEventsPerService = 256;

bool start_enet(std::string& error) {
  if (enet_initialize() == 0) return true;
  error = "the network library did not start";
  return false;
}

}  // namespace

std::unique_ptr<Link> Link::host(std::uint16_t port, std::string& error) {
  if (!start_enet(error)) return nullptr;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  // Room for a second joiner, to tell it the game is full.
  ENetHost* h = enet_host_create(&address, 2, kChannels, 0, 0);
  if (h == nullptr) {
    enet_deinitialize();
    error = "cannot listen on port " + std::to_string(port) + " (is another game using it?)";
    return nullptr;
  }
  return std::unique_ptr<Link>(new Link(h, true, port));
}

std::unique_ptr<Link> Link::join(const std::string& name, std::uint16_t port, std::string& error) {
  if (!start_enet(error)) return nullptr;
  ENetAddress address{};
  if (enet_address_set_host(&address, name.c_str()) != 0) {
    enet_deinitialize();
    error = "cannot find the computer " + name;
    return nullptr;
  }
  address.port = port;
  ENetHost* h = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (h == nullptr) {
    enet_deinitialize();
    error = "cannot open a network socket";
    return nullptr;
  }
  auto link = std::unique_ptr<Link>(new Link(h, false, port));
  link->peer_ = enet_host_connect(h, &address, kChannels, 0);
  if (link->peer_ == nullptr) {
    error = "cannot connect to " + name;
    return nullptr;
  }
  enet_peer_timeout(link->peer_, 0, kTimeoutMs, kTimeoutMs);
  return link;
}

Link::~Link() {
  if (peer_ != nullptr) enet_peer_reset(peer_);
  enet_host_destroy(host_);
  enet_deinitialize();
}

void Link::service(int timeout_ms, const Handlers& handlers) {
  ENetEvent event;
  auto wait = static_cast<enet_uint32>(std::max(timeout_ms, 0));
  for (int n = 0; n < kMostEventsPerService && enet_host_service(host_, &event, wait) > 0; ++n) {
    wait = 0;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (hosting_ && peer_ != nullptr && peer_ != event.peer) {
          // One joiner only: tell the second one, then let it go.
          const auto bytes = encode(Refuse{"the game is full"});
          enet_peer_send(event.peer, kControlChannel,
                         enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
          enet_peer_disconnect_later(event.peer, 0);
          break;
        }
        peer_ = event.peer;
        up_ = true;
        enet_peer_timeout(peer_, 0, kTimeoutMs, kTimeoutMs);
        if (handlers.connected) handlers.connected();
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        if (event.peer == peer_) {
          const Decoded d = decode({event.packet->data, event.packet->dataLength});
          if (d.message && handlers.message) handlers.message(*d.message);
          if (!d.message && handlers.refused) handlers.refused(d.error);
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer == peer_) {
          peer_ = nullptr;
          up_ = false;
          if (handlers.disconnected) handlers.disconnected();
        }
        break;
      default:
        break;
    }
  }
}

bool Link::send(const Message& message, std::uint8_t channel) {
  if (!connected()) return false;
  const auto bytes = encode(message);
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (enet_peer_send(peer_, channel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  enet_host_flush(host_);
  return true;
}

bool Link::send_unreliable(const Message& message) {
  if (!connected()) return false;
  const auto bytes = encode(message);
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
  if (enet_peer_send(peer_, kGameChannel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  enet_host_flush(host_);
  return true;
}

void Link::leave(int ms) {
  if (!connected()) return;
  send(Bye{}, kControlChannel);
  enet_peer_disconnect_later(peer_, 0);
  ENetEvent event;
  for (int waited = 0; waited < ms && peer_ != nullptr; waited += 10) {
    if (enet_host_service(host_, &event, 10) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_) peer_ = nullptr;
  }
  up_ = false;
}

std::uint32_t Link::round_trip_ms() const { return peer_ != nullptr ? peer_->roundTripTime : 0; }

bool parse_join_address(const std::string& text, std::string& name, std::uint16_t& port, std::string& error) {
  port = kDefaultPort;
  std::string host = text, port_text;
  if (!text.empty() && text.front() == '[') {
    error = "cannot join " + text + ": this build's network library speaks IPv4 only";
    return false;
  }
  const auto colon = text.find(':');
  if (colon != std::string::npos) {
    if (text.find(':', colon + 1) != std::string::npos) {
      error = "cannot join " + text + ": this build's network library speaks IPv4 only";
      return false;
    }
    host = text.substr(0, colon);
    port_text = text.substr(colon + 1);
  }
  if (host.empty()) {
    error = "--join needs a computer's name or address";
    return false;
  }
  if (colon != std::string::npos) {
    char* end = nullptr;
    const long p = std::strtol(port_text.c_str(), &end, 10);
    if (port_text.empty() || *end != '\0' || p < 1 || p > 65535) {
      error = "not a port: '" + port_text + "' (1 to 65535)";
      return false;
    }
    port = static_cast<std::uint16_t>(p);
  }
  name = host;
  return true;
}

}  // namespace vaultmire::net
