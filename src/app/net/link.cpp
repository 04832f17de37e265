#include "app/net/link.h"

#include <enet/enet.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "app/net/address.h"

namespace vaultmire::net {

namespace {

constexpr std::size_t kChannels = 2;
// A peer that says nothing for this long is gone (ENet's own limit).
constexpr enet_uint32 kTimeoutMs = 5000;
// More than this many packets from the other side in one service is a flood:
// the rest waits, so the game is never stalled by it.
constexpr int kMostEventsPerService = 256;

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
  auto link = std::unique_ptr<Link>(new Link(h, true, port));
  // IPv6 joiners come through the bridge; without it the game goes on over IPv4.
  link->bridge_ = Bridge::for_host(port, link->ipv4_only_);
  return link;
}

std::unique_ptr<Link> Link::join(const std::string& name, std::uint16_t port, std::string& error) {
  const auto target = resolve_join(name, port, error);
  if (!target) return nullptr;
  if (!start_enet(error)) return nullptr;
  // Over IPv6, ENet talks to the bridge on the loopback address.
  ENetAddress own{};
  own.host = htonl(INADDR_LOOPBACK);
  ENetHost* h = enet_host_create(target->ipv6 ? &own : nullptr, 1, kChannels, 0, 0);
  if (h == nullptr || (target->ipv6 && enet_socket_get_address(h->socket, &own) != 0)) {
    if (h != nullptr) enet_host_destroy(h);
    enet_deinitialize();
    error = "cannot open a network socket";
    return nullptr;
  }
  auto link = std::unique_ptr<Link>(new Link(h, false, port));
  ENetAddress address{};
  address.host = target->v4.sin_addr.s_addr;
  address.port = port;
  if (target->ipv6) {
    link->bridge_ = Bridge::to_host(target->v6, own.port, error);
    if (!link->bridge_) {
      error = "cannot connect to " + name + ": " + error;
      return nullptr;
    }
    address.host = htonl(INADDR_LOOPBACK);
    address.port = link->bridge_->local_port();
  }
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

int Link::next_event(ENetEvent& event, std::uint32_t wait_ms) {
  if (!bridge_) return enet_host_service(host_, &event, wait_ms);
  if (const int ready = enet_host_check_events(host_, &event); ready != 0) return ready;
  if (wait_ms > 0) {
    // One wait on ENet's socket and the bridge's together: traffic on
    // either wakes it, and ENet is then serviced without waiting.
    flush();
    std::array<pollfd, Bridge::kMostSockets + 1> fds{};
    fds[0] = pollfd{host_->socket, POLLIN, 0};
    const std::span<pollfd, Bridge::kMostSockets> bridge_fds(fds.data() + 1, Bridge::kMostSockets);
    const std::size_t n = 1 + bridge_->watch(bridge_fds);
    ::poll(fds.data(), n, static_cast<int>(wait_ms));
  }
  bridge_->pump();  // what came in reaches ENet's socket before ENet reads it
  const int got = enet_host_service(host_, &event, 0);
  bridge_->pump();  // what ENet sent meanwhile (acknowledgements) goes out now
  return got;
}

void Link::flush() {
  enet_host_flush(host_);
  if (bridge_) bridge_->pump();
}

void Link::service(int timeout_ms, const Handlers& handlers) {
  ENetEvent event;
  auto wait = static_cast<enet_uint32>(std::max(timeout_ms, 0));
  for (int n = 0; n < kMostEventsPerService && next_event(event, wait) > 0; ++n) {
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
  return send_with(message, channel, ENET_PACKET_FLAG_RELIABLE);
}

bool Link::send_unreliable(const Message& message) {
  return send_with(message, kGameChannel, ENET_PACKET_FLAG_UNSEQUENCED);
}

bool Link::send_with(const Message& message, std::uint8_t channel, std::uint32_t flags) {
  if (!connected()) return false;
  const auto bytes = encode(message);
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (enet_peer_send(peer_, channel, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  flush();
  return true;
}

void Link::leave(int ms) {
  if (!connected()) return;
  send(Bye{}, kControlChannel);
  enet_peer_disconnect_later(peer_, 0);
  ENetEvent event;
  for (const double until = now_ms() + ms; now_ms() < until && peer_ != nullptr;) {
    if (next_event(event, 10) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_) peer_ = nullptr;
  }
  up_ = false;
}

std::uint32_t Link::round_trip_ms() const { return peer_ != nullptr ? peer_->roundTripTime : 0; }

}  // namespace vaultmire::net
