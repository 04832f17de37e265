/*
 * Turns a network message into a packet and back. encode picks the encode_one overload for the
 * variant's type, which appends its fields through Writer. decode checks the two header bytes,
 * lets read_body pull the fields through Reader, and accepts the result when no read ran short and
 * no byte is left over. The two directions must agree on the order and width of the fields, so a
 * change in an encode_one needs the same change in read_body.
 */
#include "app/net/protocol.h"

namespace vaultmire::net {

namespace {

// Builds a packet whose first two bytes, kind and version, are set by the constructor. The writing
// calls return the writer so that they can be chained; take moves the buffer out, so it comes
// last.
class Writer {
 public:
  explicit Writer(Kind kind, std::uint8_t version = kProtocolVersion) { out_ = {static_cast<std::uint8_t>(kind), version}; }
  Writer& u8(std::uint32_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  // Low byte first: 0x1234 goes out as 34 12.
  Writer& u16(std::uint32_t v) { return u8(v & 0xFFU).u8((v >> 8U) & 0xFFU); }
  Writer& u32(std::uint32_t v) { return u16(v & 0xFFFFU).u16(v >> 16U); }
  Writer& bytes(std::span<const std::uint8_t> b) {
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
  }
  // Text of at most kMaxTextBytes, cut if longer.
  Writer& text(const std::string& s) {
    // The length travels in one byte, so kMaxTextBytes must not grow past 255.
    const std::size_t n = std::min(s.size(), kMaxTextBytes);
    u8(static_cast<std::uint32_t>(n));
    return bytes({reinterpret_cast<const std::uint8_t*>(s.data()), n});
  }
  std::vector<std::uint8_t> take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

// Failure sticks: a read past the end clears ok_ and gives zero or an empty result, so a caller
// can read a whole message and check once at the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
  bool ok() const { return ok_; }
  bool at_end() const { return at_ == b_.size(); }
  std::uint32_t u8() {
    if (at_ >= b_.size()) {
      ok_ = false;
      return 0;
    }
    return b_[at_++];
  }
  std::uint32_t u16() {
    // Read in a statement of its own: C++ does not fix which operand of | runs first, and both
    // calls move at_.
    const std::uint32_t lo = u8();
    return lo | (u8() << 8U);
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | (u16() << 16U);
  }
  std::vector<std::uint8_t> bytes(std::size_t n) {
    // Subtracting from the size avoids a sum that could wrap. It relies on at_ never passing the
    // end, which holds once the packet has its two header bytes.
    if (b_.size() - at_ < n) {
      ok_ = false;
      return {};
    }
    std::vector<std::uint8_t> out(b_.begin() + static_cast<std::ptrdiff_t>(at_),
                                  b_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return out;
  }
  std::string text() {
    const std::size_t n = u8();
    // An overlong text spoils the whole packet, and its bytes are then not read at all.
    if (n > kMaxTextBytes) ok_ = false;
    const auto raw = ok_ ? bytes(n) : std::vector<std::uint8_t>{};
    return {raw.begin(), raw.end()};
  }

 private:
  std::span<const std::uint8_t> b_;
  // Reading starts behind the kind and version, which decode looks at itself.
  std::size_t at_ = 2;
  bool ok_ = true;
};

// Sent in place of a length when there is no keys.dat. A length of 0 still means a file that is
// there but empty, and kMaxKeysFileBytes keeps real lengths far below this value.
constexpr std::uint32_t kNoKeysFile = 0xFFFFU;

std::vector<std::uint8_t> encode_one(const Hello& m) {
  // The header takes the version from the message, not the constant, because Hello has no other
  // place for it.
  return Writer(Kind::Hello, m.protocol).text(m.game_version).u32(m.files_hash).u32(m.demo_format).take();
}
std::vector<std::uint8_t> encode_one(const Welcome& m) {
  Writer w(Kind::Welcome);
  w.u32(static_cast<std::uint32_t>(m.seed)).u8(m.delay);
  // A file over the limit is announced as none instead of being cut, since read_body would refuse
  // the longer length.
  if (m.keys_file && m.keys_file->size() <= kMaxKeysFileBytes) {
    w.u16(static_cast<std::uint32_t>(m.keys_file->size())).bytes(*m.keys_file);
  } else {
    w.u16(kNoKeysFile);
  }
  return w.take();
}
std::vector<std::uint8_t> encode_one(const Refuse& m) { return Writer(Kind::Refuse).text(m.reason).take(); }
std::vector<std::uint8_t> encode_one(const Inputs& batch) {
  Writer w(Kind::Input);
  const std::size_t n = std::min(batch.inputs.size(), kMostInputsPerPacket);
  w.u8(static_cast<std::uint32_t>(n));
  // A record is 47 bytes, so a full batch of 12 makes 3 + 12 * 47 = 567 bytes.
  for (std::size_t i = 0; i < n; ++i) {
    const Input& m = batch.inputs[i];
    w.u32(m.frame).u8(m.actions).u8(m.flags).bytes(m.keys);
    // The signed coordinates go through 16 unsigned bits: -1 travels as FF FF and the cast in
    // read_body makes it -1 again.
    w.u16(static_cast<std::uint16_t>(m.mouse_x)).u16(static_cast<std::uint16_t>(m.mouse_y)).u8(m.buttons);
    w.u32(static_cast<std::uint32_t>(m.clock));
  }
  return w.take();
}
std::vector<std::uint8_t> encode_one(const DigestMessage& m) {
  Writer w(Kind::Digest);
  w.u32(m.frame);
  for (std::uint32_t f : m.fields) w.u32(f);
  return w.take();
}
std::vector<std::uint8_t> encode_one(const Bye&) { return Writer(Kind::Bye).take(); }
std::vector<std::uint8_t> encode_one(const Ping& m) { return Writer(Kind::Ping).u32(m.stamp).take(); }
std::vector<std::uint8_t> encode_one(const Pong& m) { return Writer(Kind::Pong).u32(m.stamp).take(); }

Decoded refused(std::string why) { return {std::nullopt, std::move(why)}; }

// Null means that a count, a length or the frame order broke a rule. A packet that is merely short
// mostly shows in r.ok(), so the caller must test both.
std::optional<Message> read_body(Kind kind, Reader& r) {
  switch (kind) {
    case Kind::Hello: {
      Hello m;
      m.game_version = r.text();
      m.files_hash = r.u32();
      m.demo_format = r.u32();
      return m;
    }
    case Kind::Welcome: {
      Welcome m;
      m.seed = static_cast<std::int32_t>(r.u32());
      m.delay = static_cast<std::uint8_t>(r.u8());
      const std::uint32_t n = r.u16();
      if (n != kNoKeysFile) {
        if (n > kMaxKeysFileBytes) return std::nullopt;
        m.keys_file = r.bytes(n);
      }
      return m;
    }
    case Kind::Refuse:
      return Refuse{r.text()};
    case Kind::Input: {
      Inputs batch;
      const std::size_t n = r.u8();
      // An empty batch is refused too, so a sender needs at least one input in hand.
      if (n < 1 || n > kMostInputsPerPacket) return std::nullopt;
      for (std::size_t i = 0; i < n; ++i) {
        Input m;
        m.frame = r.u32();
        m.actions = static_cast<std::uint8_t>(r.u8());
        m.flags = static_cast<std::uint8_t>(r.u8());
        const auto keys = r.bytes(m.keys.size());
        // Stops at the first short record instead of running through the rest of the count on
        // zeros.
        if (!r.ok()) return std::nullopt;
        std::copy(keys.begin(), keys.end(), m.keys.begin());
        m.mouse_x = static_cast<std::int16_t>(r.u16());
        m.mouse_y = static_cast<std::int16_t>(r.u16());
        m.buttons = static_cast<std::uint8_t>(r.u8());
        m.clock = static_cast<std::int32_t>(r.u32());
        // Consecutive frames, as a sender makes them.
        if (i > 0 && m.frame != batch.inputs.back().frame + 1) return std::nullopt;
        batch.inputs.push_back(m);
      }
      return batch;
    }
    case Kind::Digest: {
      DigestMessage m;
      m.frame = r.u32();
      for (std::uint32_t& f : m.fields) f = r.u32();
      return m;
    }
    case Kind::Bye:
      return Bye{};
    case Kind::Ping:
      return Ping{r.u32()};
    case Kind::Pong:
      return Pong{r.u32()};
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::uint8_t> encode(const Message& message) {
  return std::visit([](const auto& m) { return encode_one(m); }, message);
}

Decoded decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return refused("a packet shorter than its header");
  const std::uint8_t kind = bytes[0];
  // The range test needs the kinds to run without gaps from Hello to Pong. A kind added after Pong
  // must move this bound and get its case in read_body.
  if (kind < static_cast<std::uint8_t>(Kind::Hello) || kind > static_cast<std::uint8_t>(Kind::Pong))
    return refused("a packet of unknown kind " + std::to_string(kind));
  // The handshake's two messages are read in any version; the host compares.
  const bool any_version = kind == static_cast<std::uint8_t>(Kind::Hello) || kind == static_cast<std::uint8_t>(Kind::Refuse);
  if (!any_version && bytes[1] != kProtocolVersion)
    return refused("a packet of protocol version " + std::to_string(bytes[1]) + ", not " +
                   std::to_string(kProtocolVersion));
  Reader r(bytes);
  std::optional<Message> m = read_body(static_cast<Kind>(kind), r);
  // Both ends are tested: a Ping is 2 + 4 = 6 bytes, so 5 bytes fail ok() and 7 fail at_end().
  if (!m || !r.ok() || !r.at_end()) return refused("a packet of the wrong size for its kind");
  if (auto* hello = std::get_if<Hello>(&*m)) hello->protocol = bytes[1];
  return {std::move(m), {}};
}

}  // namespace vaultmire::net
