// The round trip of one small reliable message between two links on this
// machine, over IPv4 (ENet alone) and over IPv6 (through the bridge on both
// sides): what the bridge adds to the ping the game measures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/net/link.h"
#include "support/udp_ports.h"

namespace {

using vaultmire::net::Link;
using vaultmire::net::Message;
using vaultmire::net::Ping;
using vaultmire::net::Pong;

// Services both links, without waiting, until `done` (at most a million turns).
template <typename Done>
bool turn_until(Link& a, Link& b, const Link::Handlers& ha, const Link::Handlers& hb, Done done) {
  for (int i = 0; i < 1000000; ++i) {
    a.service(0, ha);
    b.service(0, hb);
    if (done()) return true;
  }
  return false;
}

void BM_LinkRoundTrip(benchmark::State& state) {
  const bool ipv6 = state.range(0) == 1;
  const std::uint16_t port = vmtest::free_udp_port();
  std::string why;
  const auto host = Link::host(port, why);
  const auto joiner = host ? Link::join(ipv6 ? "::1" : "127.0.0.1", port, why) : nullptr;
  if (!joiner) {
    state.SkipWithError(why.c_str());
    return;
  }
  int pings = 0, pongs = 0;
  Link::Handlers on_host, on_joiner;
  on_host.message = [&](const Message&) { ++pings; };
  on_joiner.message = [&](const Message&) { ++pongs; };
  if (!turn_until(*host, *joiner, on_host, on_joiner, [&] { return host->connected() && joiner->connected(); })) {
    state.SkipWithError("the links did not connect");
    return;
  }
  for (auto _ : state) {
    const int want = pongs + 1;
    joiner->send(Ping{1}, vaultmire::net::kControlChannel);
    turn_until(*host, *joiner, on_host, on_joiner, [&] { return pings == want; });
    host->send(Pong{1}, vaultmire::net::kControlChannel);
    turn_until(*host, *joiner, on_host, on_joiner, [&] { return pongs == want; });
  }
  state.counters["enet_rtt_ms"] = joiner->round_trip_ms();
  state.SetLabel(ipv6 ? "IPv6, bridged" : "IPv4, ENet alone");
}
BENCHMARK(BM_LinkRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
