// The messages of a network game, as bytes on the wire (little-endian).
// Every message starts with its kind and the protocol version; the reader
// takes a message only when its size is exactly what its kind says (or, for
// the few with text, within its limits), so a damaged or hostile packet is
// refused whole and never half read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vaultmire::net {

inline constexpr std::uint8_t kProtocolVersion = 2;
inline constexpr std::uint16_t kDefaultPort = 24727;
inline constexpr std::size_t kMaxTextBytes = 160;
inline constexpr std::size_t kMaxKeysFileBytes = 256;
inline constexpr int kDigestWords = 12;

enum class Kind : std::uint8_t { Hello = 1, Welcome = 2, Refuse = 3, Input = 4, Digest = 5, Bye = 6, Ping = 7, Pong = 8 };

// The joiner's build, refused by the host when any part differs from its own.
// Hello and Refuse keep their layout in every protocol version, so builds of
// different protocols still meet far enough for the host to name both.
struct Hello {
  std::string game_version;
  std::uint32_t files_hash = 0;   // the embedded files
  std::uint32_t demo_format = 0;
  std::uint8_t protocol = kProtocolVersion;  // carried in the header's version byte
  bool operator==(const Hello&) const = default;
};

// The host's answer that lets the joiner in.
struct Welcome {
  std::int32_t seed = 0;
  std::uint8_t delay = 0;  // input delay, frames
  std::optional<std::vector<std::uint8_t>> keys_file;  // the host's keys.dat, none when it has none
  bool operator==(const Welcome&) const = default;
};

struct Refuse {
  std::string reason;
  bool operator==(const Refuse&) const = default;
};

// One side's input for one frame. The joiner fills actions and flags only;
// the host also its whole keyboard, mouse and clock, which decide the menus
// and every `millisecs` read of that frame.
struct Input {
  std::uint32_t frame = 0;
  std::uint8_t actions = 0;  // bit a-1: action a (1..8) held
  std::uint8_t flags = 0;    // kEscape .. kUnfocused below
  std::array<std::uint8_t, 32> keys{};  // bit k: virtual-key code k held (host)
  std::int16_t mouse_x = 0, mouse_y = 0;
  std::uint8_t buttons = 0;  // bit 1 left, bit 2 right (host)
  std::int32_t clock = 0;    // host
  // kSettings: F10 held, or the Settings screen asked to close from its rows.
  static constexpr std::uint8_t kEscape = 1, kYes = 2, kNo = 4, kPause = 8, kF1 = 16, kF12 = 32, kUnfocused = 64,
                                kSettings = 128;
  bool operator==(const Input&) const = default;
};

// The newest inputs of one side, oldest first, consecutive frames: sent
// unreliably every frame, so a packet lost is made good by the next one
// instead of stalling the game behind a resend.
inline constexpr std::size_t kMostInputsPerPacket = 12;
struct Inputs {
  std::vector<Input> inputs;
  bool operator==(const Inputs&) const = default;
};

struct DigestMessage {
  std::uint32_t frame = 0;
  std::array<std::uint32_t, kDigestWords> fields{};
  bool operator==(const DigestMessage&) const = default;
};

struct Bye {
  bool operator==(const Bye&) const = default;
};
struct Ping {
  std::uint32_t stamp = 0;
  bool operator==(const Ping&) const = default;
};
struct Pong {
  std::uint32_t stamp = 0;
  bool operator==(const Pong&) const = default;
};

using Message = std::variant<Hello, Welcome, Refuse, Inputs, DigestMessage, Bye, Ping, Pong>;

inline constexpr std::size_t kInputBytes = 4 + 1 + 1 + 32 + 2 + 2 + 1 + 4;  // 47 a record, after 3 bytes: kind, version, count
inline constexpr std::size_t kDigestBytes = 2 + 4 + 4 * kDigestWords;             // 54

std::vector<std::uint8_t> encode(const Message& message);

struct Decoded {
  std::optional<Message> message;
  std::string error;  // why the bytes were refused, when message is empty
};
// Reads one message from bytes and nothing else: safe on any input.
Decoded decode(std::span<const std::uint8_t> bytes);

}  // namespace vaultmire::net
