// The network messages, the join address, the input delay and the options
// that start a network game.
#include <gtest/gtest.h>

#include "app/net/address.h"
#include "app/net/link.h"
#include "app/net/net_backend.h"
#include "app/net/net_session.h"
#include "app/net/protocol.h"
#include "app/command_line.h"

using namespace vaultmire;
using namespace vaultmire::net;

namespace {

// Every field gets a value that shows a mistake in the packing: four different bytes in the frame
// number for byte order, the top bit of a key byte, and negative values in the mouse position and
// the clock, which must come back with their sign.
Input sample_input() {
  Input in;
  in.frame = 0x01020304;
  in.actions = 0xA5;
  in.flags = Input::kEscape | Input::kUnfocused | Input::kSettings;
  in.keys[4] = 0x80;
  in.mouse_x = 1023;
  in.mouse_y = -1;
  in.buttons = 6;
  in.clock = -123456;
  return in;
}

// The largest batch one packet may carry. The frame numbers rise by one from input to input
// because the decoder refuses a batch whose frames do not follow each other.
Inputs full_batch() {
  Inputs batch;
  for (std::size_t i = 0; i < kMostInputsPerPacket; ++i) {
    batch.inputs.push_back(sample_input());
    batch.inputs.back().frame += static_cast<std::uint32_t>(i);
  }
  return batch;
}

TEST(NetProtocol, EveryMessageReadsBackAsWritten) {
  DigestMessage digest;
  digest.frame = 120;
  // Each word differs from the others, so a skipped or swapped one fails the comparison.
  for (int i = 0; i < kDigestWords; ++i) digest.fields[static_cast<std::size_t>(i)] = 0xDEAD0000U + static_cast<unsigned>(i);
  const std::vector<Message> messages{
      Hello{"1.0", 0xCAFEF00DU, 1},
      Hello{"0.9", 0xCAFEF00DU, 1, 1},  // another protocol's handshake still reads, to be refused by name
      Welcome{-5, 3, std::vector<std::uint8_t>(68, 7)},
      Welcome{42, 1, std::nullopt},
      Refuse{"the game is full"},
      Inputs{{sample_input()}},
      full_batch(),
      digest,
      Bye{},
      Ping{77},
      Pong{78}};
  for (const Message& m : messages) {
    const Decoded d = decode(encode(m));
    ASSERT_TRUE(d.message.has_value()) << d.error;
    EXPECT_EQ(*d.message, m);
  }
  // Byte 1 of a packet is the protocol version. A refusal marked version 1 still decodes, so a
  // joiner can be told why it was turned away by a host of another protocol; an Inputs packet
  // marked the same way is refused in the next test.
  std::vector<std::uint8_t> old_refuse = encode(Refuse{"another build"});
  old_refuse[1] = 1;
  EXPECT_EQ(decode(old_refuse).message, Message{Refuse{"another build"}});
  // The 3 bytes in front are kind, version and the number of inputs. The sizes are pinned because
  // the decoder checks a packet's length against what its header announces.
  EXPECT_EQ(encode(Inputs{{sample_input()}}).size(), 3 + kInputBytes);
  EXPECT_EQ(encode(digest).size(), kDigestBytes);
}

// A damaged packet is refused whole, saying why, like a damaged file.
TEST(NetProtocol, PacketsOfTheWrongSizeKindOrVersionAreRefused) {
  // Two inputs on consecutive frames make the valid packet that several of the damaged ones below
  // are copied from, each with one thing changed, so that the change alone causes the refusal.
  Input next = sample_input();
  next.frame += 1;
  const std::vector<std::uint8_t> input = encode(Inputs{{sample_input(), next}});
  std::vector<std::uint8_t> not_consecutive = encode(Inputs{{next, sample_input()}});
  std::vector<std::uint8_t> none = encode(Inputs{});
  std::vector<std::uint8_t> too_many = input;
  // Byte 2 is the count: it now claims one input more than a packet may carry, while the body
  // still holds two.
  too_many[2] = kMostInputsPerPacket + 1;
  std::vector<std::uint8_t> longer = input;
  longer.push_back(0);
  std::vector<std::uint8_t> other_version = input;
  other_version[1] = 1;  // the build before the Settings flag
  std::vector<std::uint8_t> unknown = input;
  unknown[0] = 99;
  std::vector<std::uint8_t> long_text = encode(Refuse{"x"});
  // Here byte 2 is the length of the text, set one past the limit with a single character behind
  // it.
  long_text[2] = static_cast<std::uint8_t>(kMaxTextBytes + 1);
  std::vector<std::uint8_t> big_keys = encode(Welcome{1, 1, std::vector<std::uint8_t>(10, 0)});
  big_keys[7] = 0x01;  // a keys.dat of 266 bytes announced
  big_keys[8] = 0x01;
  const struct {
    std::vector<std::uint8_t> bytes;
    const char* why;
  } cases[] = {
      {{}, "shorter than its header"},
      {{4}, "shorter than its header"},
      {{input.begin(), input.end() - 1}, "wrong size"},
      {longer, "wrong size"},
      {not_consecutive, "wrong size"},
      {none, "wrong size"},
      {too_many, "wrong size"},
      {other_version, "protocol version 1, not 2"},
      {unknown, "unknown kind 99"},
      {long_text, "wrong size"},
      {big_keys, "wrong size"},
  };
  for (const auto& c : cases) {
    const Decoded d = decode(c.bytes);
    EXPECT_FALSE(d.message.has_value());
    // The reason is looked for as part of the error, so the rest of the wording may change freely.
    EXPECT_NE(d.error.find(c.why), std::string::npos) << d.error;
  }
}

// Every form --join takes, and the bad ones refused with a reason.
TEST(NetProtocol, JoinAddressesAndPorts) {
  // In the refused rows the name and port are placeholders that are not compared. The ports cover
  // both ends of the range: 65535 is the last one taken, 65536 no longer fits 16 bits, and 0 is
  // refused although it fits.
  const struct {
    const char* text;
    bool ok;
    const char* name;
    int port;
  } cases[] = {
      {"127.0.0.1", true, "127.0.0.1", kDefaultPort},
      {"localhost:4000", true, "localhost", 4000},
      {"game.example:65535", true, "game.example", 65535},
      {"[::1]:4000", true, "::1", 4000},
      {"[::1]", true, "::1", kDefaultPort},
      {"::1", true, "::1", kDefaultPort},
      {"2001:db8::7", true, "2001:db8::7", kDefaultPort},
      {"[fe80::1%eth0]:99", true, "fe80::1%eth0", 99},
      {"fe80::1%eth0", true, "fe80::1%eth0", kDefaultPort},
      {"[::ffff:127.0.0.1]:5", true, "::ffff:127.0.0.1", 5},
      {"host:0", false, "", 0},
      {"host:65536", false, "", 0},
      {"host:12x", false, "", 0},
      {"host:+12", false, "", 0},
      {"host:", false, "", 0},
      {":4000", false, "", 0},
      {"", false, "", 0},
      {"::1:24727", false, "", 0},  // a port needs the brackets
      {"1:2:3", false, "", 0},
      {"[::1", false, "", 0},
      {"[::1]4000", false, "", 0},
      {"[::1]:", false, "", 0},
      {"[]:4000", false, "", 0},
      {"[localhost]:4000", false, "", 0},
      {"[127.0.0.1]:4000", false, "", 0},
      {"[fe80::1%]:4000", false, "", 0},
  };
  for (const auto& c : cases) {
    std::string name, error;
    std::uint16_t port = 0;
    EXPECT_EQ(parse_join_address(c.text, name, port, error), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(port, c.port);
  }
  std::string name, error;
  std::uint16_t port = 0;
  // The last group has five digits and an IPv6 group holds at most four, so this cannot be read as
  // a bare address either; the error has to show the bracketed form.
  parse_join_address("::1:24727", name, port, error);
  EXPECT_NE(error.find("[ADDRESS]:PORT"), std::string::npos) << error;
}

// A name with an IPv4 address goes over IPv4 as before; an IPv6 address
// through the bridge; an IPv4 address written as IPv6 over IPv4.
TEST(NetProtocol, JoinTargetsPreferIPv4WhenTheNameHasIt) {
  std::string error;
  // The ipv6 flag tells which of v4 and v6 to read. Both keep address and port in network byte
  // order, hence the ntohl and ntohs.
  const auto local = resolve_join("localhost", 4000, error);
  ASSERT_TRUE(local) << error;
  EXPECT_FALSE(local->ipv6);
  EXPECT_EQ(ntohl(local->v4.sin_addr.s_addr), INADDR_LOOPBACK);
  EXPECT_EQ(ntohs(local->v4.sin_port), 4000);
  const auto six = resolve_join("::1", 4000, error);
  ASSERT_TRUE(six) << error;
  EXPECT_TRUE(six->ipv6);
  EXPECT_TRUE(IN6_IS_ADDR_LOOPBACK(&six->v6.sin6_addr));
  EXPECT_EQ(ntohs(six->v6.sin6_port), 4000);
  const auto mapped = resolve_join("::ffff:127.0.0.1", 4000, error);
  ASSERT_TRUE(mapped) << error;
  EXPECT_FALSE(mapped->ipv6);
  EXPECT_EQ(ntohl(mapped->v4.sin_addr.s_addr), INADDR_LOOPBACK);
}

// Enough frames to carry the input one way, one to spare, at most seven
// (about 117 ms).
TEST(NetProtocol, InputDelayFollowsTheRoundTrip) {
  // A frame lasts about 16.7 ms and half the round trip is rounded up to whole frames, plus one.
  // 33 ms is 16.5 one way, 1 frame, so 2; 34 ms is 17 one way, 2 frames, so 3.
  EXPECT_EQ(delay_for_round_trip(0), 1);
  EXPECT_EQ(delay_for_round_trip(1), 2);
  EXPECT_EQ(delay_for_round_trip(33), 2);
  EXPECT_EQ(delay_for_round_trip(34), 3);
  // 100 ms one way is 6 frames, so 7 comes out just at the limit; 5000 ms would give 151 and is
  // cut to 7.
  EXPECT_EQ(delay_for_round_trip(200), 7);
  EXPECT_EQ(delay_for_round_trip(5000), 7);
}

TEST(NetProtocol, TheCommandLineStartsANetworkGame) {
  using app::Options;
  const auto parse = [](std::vector<std::string_view> args) { return app::parse_command_line(args); };
  auto p = parse({"--host"});
  EXPECT_EQ(p.options.network, Options::Network::Host);
  // A port of 0 means none was given, since the number after --host is optional.
  EXPECT_EQ(p.options.host_port, 0);
  p = parse({"--host", "4000", "--renderer", "software"});
  EXPECT_EQ(p.options.host_port, 4000);
  EXPECT_TRUE(p.error.empty());
  p = parse({"--join", "10.0.0.2:4000"});
  EXPECT_EQ(p.options.network, Options::Network::Join);
  EXPECT_EQ(p.options.join_address, "10.0.0.2:4000");
  // A port above 65535, a missing address, both roles at once, and a network game together with a
  // demo to play are each refused with an error.
  EXPECT_FALSE(parse({"--host", "70000"}).error.empty());
  EXPECT_FALSE(parse({"--join"}).error.empty());
  EXPECT_FALSE(parse({"--host", "--join", "a"}).error.empty());
  EXPECT_FALSE(parse({"--join", "a", "--play", "x.vmdemo"}).error.empty());
}

TEST(NetProtocol, OwnKeysComeFromAWholeValidKeysFileOnly) {
  std::vector<std::uint8_t> file;
  const auto put = [&](std::int32_t v) {
    // Each value is written as four bytes, lowest first.
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  };
  put(41);
  for (int i = 1; i <= 16; ++i) put(i + 60);
  // The 16 codes after the leading 41 run 61 to 76, eight for each player, and both indexes count
  // from 1: the first code lands in [1][1], the sixteenth in [2][8].
  EXPECT_EQ(bindings_of(file)[1][1], 61);
  EXPECT_EQ(bindings_of(file)[2][8], 76);
  auto bad_code = file;
  // Byte 8 is the low byte of the second code, turning 62 into 251. One bad code discards the
  // whole file, so the other fifteen fall back to the defaults too.
  bad_code[8] = 251;
  EXPECT_EQ(bindings_of(bad_code), frontend::kDefaultKeyBindings);
  EXPECT_EQ(bindings_of(std::vector<std::uint8_t>(file.begin(), file.end() - 1)), frontend::kDefaultKeyBindings);
  EXPECT_EQ(bindings_of(std::nullopt), frontend::kDefaultKeyBindings);
}

}  // namespace
