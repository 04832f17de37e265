// A packet from the network as anyone may send it: the reader refuses it or
// takes it whole, and what it takes writes back to the very same bytes.
#include "app/net/protocol.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vaultmire::net;
  const Decoded d = decode({data, size});
  vmfuzz::promise(d.message.has_value() != !d.error.empty(), "a packet is taken or refused with a reason");
  if (!d.message) return 0;
  const std::vector<std::uint8_t> again = encode(*d.message);
  vmfuzz::promise(again.size() == size && std::equal(again.begin(), again.end(), data), "a packet taken writes back the same");
  return 0;
}
