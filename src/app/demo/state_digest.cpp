/*
 * Boils the game's state down to one 32-bit hash per table, and stores and compares such digests
 * for a whole run. digest_of only reads the game; a log of its results goes through to_bytes and
 * save to a file and comes back through load and from_bytes. Those two directions mirror one
 * another byte for byte, so a change of layout must be made in both. Storing keeps 16 bits of each
 * hash, which is why comparisons go through same_field and not through ==.
 */
#include "app/demo/state_digest.h"

#include <bit>
#include <fstream>
#include <iterator>

#include <zlib.h>

#include "platform/new_file.h"
#include "shell/game.h"

namespace vaultmire::demo {

namespace {

// FNV-1a over the bytes of 32-bit values: the same on every machine.
class Hash {
 public:
  // Takes the bytes lowest first by shifting, not from memory, so the machine's byte order plays
  // no part: the value 1 feeds in 1, 0, 0, 0. The arithmetic is unsigned, where overflow wraps by
  // definition.
  Hash& operator<<(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
      h_ = (h_ ^ (u & 0xFFU)) * 16777619U;
      u >>= 8U;
    }
    return *this;
  }
  // Hashes the exact bits, so even a rounding difference in the last place counts, and 0.0 and
  // -0.0 are different values here.
  Hash& operator<<(float v) { return *this << std::bit_cast<std::int32_t>(v); }
  template <typename T, std::size_t N>
  Hash& operator<<(const std::array<T, N>& values) {
    for (const T& v : values) *this << v;
    return *this;
  }
  // Every row from 0, the empty row 0 of a 1-based table included.
  template <typename T, int Last, int First>
  Hash& operator<<(const Table<T, Last, First>& table) {
    return *this << table.storage();
  }
  std::uint32_t value() const { return h_; }

 private:
  std::uint32_t h_ = 2166136261U;
};

// The order of the members is part of the result. Adding, removing or moving one here, or in the
// hashes below, makes logs stored earlier differ from new runs, and field_list does not catch it
// because the field's name stays the same.
std::uint32_t crew_hash(const Game& game) {
  Hash h;
  for (const crew::CrewMember& m : game.crew.crew_table.storage()) {
    h << m.aim_x << m.aim_y << m.view_position << m.room_x << m.room_y << m.ammo << m.max_ammo << m.stamina
      << m.max_stamina << m.carried_painting << m.dead << m.fired << m.face << m.alarm_blink << m.alarm_level
      << m.enemy_near << m.death_room << m.ladder_approach << m.climb << m.climb_count << m.climb_target_x
      << m.climb_target_y << m.view_wall << m.scare_roll << m.scare_timer << m.scare_position << m.scare_rise;
  }
  h << game.crew.player_crew << game.crew.current_crew << game.crew.play_frames << game.crew.suspense_number;
  return h.value();
}

std::uint32_t enemy_hash(const Game& game) {
  Hash h;
  for (const hostiles::Enemy& e : game.enemies.storage()) {
    h << e.room_x << e.room_y << e.ring_x << e.anim_frame << e.anim_tick << e.attack_timer << e.target
      << e.committed << e.attack_delay << e.direction << e.hit_points << e.respawn_now;
  }
  return h.value();
}

std::uint32_t painting_hash(const Game& game) {
  Hash h;
  for (const world::Painting& p : game.world.painting_table.storage())
    h << p.room_x << p.room_y << p.ring_position << p.scare_done << p.seen_frames;
  h << game.world.painting_order << game.world.lights_number;
  return h.value();
}

std::uint32_t map_hash(const Game& game) {
  Hash h;
  for (int x = 0; x <= world::kMapWidth; ++x) {
    for (int y = 0; y <= world::kMapHeight; ++y) {
      const world::Cell& c = game.world.map.at(x, y);
      h << c.lights_out << c.kill_lock << c.flickering << c.flicker_count << c.flicker_length << c.flicker_phase
        << c.ladder_target_x << c.ladder_target_y << c.ladder_kind << c.dim;
    }
  }
  return h.value();
}

std::uint32_t slime_hash(const Game& game) {
  Hash h;
  for (int x = 0; x <= world::kMapWidth; ++x) {
    for (int y = 0; y <= world::kMapHeight; ++y) {
      const world::SlimeCell& s = game.world.slime_table.at(x, y);
      h << s.slimed << s.amount;
    }
  }
  return h.value();
}

std::uint32_t effect_hash(const Game& game) {
  Hash h;
  for (const hostiles::Effect& e : game.records.effects) h << e.x << e.y << e.life << e.room_x << e.room_y;
  return h.value();
}

std::uint32_t death_hash(const Game& game) {
  Hash h;
  for (const hostiles::Death& d : game.records.deaths)
    h << d.x << d.y << d.frame << d.room_x << d.room_y << d.scale << d.offset_x << d.offset_y << d.kind;
  return h.value();
}

std::uint32_t end_hash(const Game& game) {
  Hash h;
  h << game.end.end_reason << game.end.end_countdown << game.interlude.frames << game.interlude.painting
    << game.interlude.room_x << game.interlude.room_y;
  return h.value();
}

std::uint32_t random_hash(const Game& game) {
  Hash h;
  // The cast keeps the bits and picks the integer overload; an unsigned value would match that and
  // the float one equally well and not compile.
  for (std::uint32_t word : game.platform.random().state()) h << static_cast<std::int32_t>(word);
  return h.value();
}

}  // namespace

Digest digest_of(const Game& game) {
  Digest d;
  d.field[kShellField] = (Hash() << game.game_state << game.players << game.game_in_progress).value();
  d.field[kCrewField] = crew_hash(game);
  d.field[kEnemyField] = enemy_hash(game);
  d.field[kPaintingField] = painting_hash(game);
  d.field[kMapField] = map_hash(game);
  d.field[kSlimeField] = slime_hash(game);
  d.field[kEffectField] = effect_hash(game);
  d.field[kDeathField] = death_hash(game);
  d.field[kStatsField] = (Hash() << game.game_stats).value();
  d.field[kEndField] = end_hash(game);
  Hash bindings;
  for (const auto& row : game.front.key_bindings.storage()) bindings << row;
  d.field[kBindingField] = bindings.value();
  d.field[kRandomField] = random_hash(game);
  return d;
}

// --- The stored form ----------------------------------------------------------------

namespace {

constexpr std::string_view kDigestMark = "VMDIGEST";
constexpr std::uint32_t kStoredBits = 0xFFFFU;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFFU));
  out.push_back(static_cast<std::uint8_t>((v >> 8U) & 0xFFU));
}

// Reads in[at] and in[at + 1] unchecked, so callers make sure first that both exist.
std::uint32_t get16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8U);
}

// The names of the fields, in order, so that a log of other fields is refused.
std::string field_list() {
  std::string names;
  for (std::string_view n : kDigestFieldNames) names += std::string(n) + " ";
  return names;
}

}  // namespace

// 0x10005 and 0x20005 count as the same. This lets a freshly taken digest be compared with a
// loaded one, whose upper halves are zero.
bool same_field(std::uint32_t a, std::uint32_t b) { return (a & kStoredBits) == (b & kStoredBits); }

// The layout is the mark, the length of the field list and the list itself, the frame count, then
// the deflated body. A frame's mask is 16 bits wide, so there can be at most 16 fields.
std::vector<std::uint8_t> DigestLog::to_bytes() const {
  std::vector<std::uint8_t> body;
  Digest before;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The first frame stores all 12 fields: mask 0x0FFF and 26 bytes. A later frame in which only
    // crew (bit 1) and random (bit 11) changed stores mask 0x0802 and 6 bytes, and one without
    // changes just 2.
    std::uint32_t mask = 0;
    for (std::size_t f = 0; f < kDigestFields; ++f)
      if (i == 0 || !same_field(frames[i].field[f], before.field[f])) mask |= 1U << f;
    put16(body, mask);
    for (std::size_t f = 0; f < kDigestFields; ++f)
      if ((mask & (1U << f)) != 0) put16(body, frames[i].field[f] & kStoredBits);
    before = frames[i];
  }
  std::vector<std::uint8_t> out(kDigestMark.begin(), kDigestMark.end());
  const std::string names = field_list();
  put16(out, static_cast<std::uint32_t>(names.size()));
  out.insert(out.end(), names.begin(), names.end());
  const auto count = static_cast<std::uint32_t>(frames.size());
  put16(out, count & 0xFFFFU);
  put16(out, count >> 16U);
  uLongf size = compressBound(static_cast<uLong>(body.size()));
  std::vector<std::uint8_t> packed(size);
  if (compress2(packed.data(), &size, body.data(), static_cast<uLong>(body.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
  return out;
}

std::optional<DigestLog> DigestLog::from_bytes(std::span<const std::uint8_t> in) {
  const std::string names = field_list();
  // With the present names this is 8 + 2 + 94 + 4 = 108 bytes. Nothing in the head is read before
  // the input is known to be that long.
  const std::size_t head = kDigestMark.size() + 2 + names.size() + 4;
  if (in.size() < head || !std::equal(kDigestMark.begin(), kDigestMark.end(), in.begin())) return std::nullopt;
  if (get16(in, kDigestMark.size()) != names.size() ||
      !std::equal(names.begin(), names.end(), in.begin() + static_cast<std::ptrdiff_t>(kDigestMark.size() + 2)))
    return std::nullopt;
  const std::size_t count = get16(in, head - 4) | (static_cast<std::size_t>(get16(in, head - 2)) << 16U);
  // Each frame takes 2 to 2 + 2 x fields bytes.
  uLongf size = static_cast<uLongf>(count * (2 + 2 * kDigestFields));
  std::vector<std::uint8_t> body(size);
  const std::span<const std::uint8_t> packed = in.subspan(head);
  // Fails too when the body unpacks to more than the largest size the count allows. On success
  // size is the true length, to which the body is then cut.
  if (uncompress(body.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) return std::nullopt;
  body.resize(size);
  DigestLog log;
  // Carried from frame to frame: a field missing from a mask keeps its value from the frame
  // before, as to_bytes left it out for being unchanged.
  Digest current;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (at + 2 > body.size()) return std::nullopt;
    const std::uint32_t mask = get16(body, at);
    at += 2;
    for (std::size_t f = 0; f < kDigestFields; ++f) {
      if ((mask & (1U << f)) == 0) continue;
      if (at + 2 > body.size()) return std::nullopt;
      current.field[f] = get16(body, at);
      at += 2;
    }
    log.frames.push_back(current);
  }
  // Bytes left over mean that count and body do not belong together.
  if (at != body.size()) return std::nullopt;
  return log;
}

std::string DigestLog::save(const std::filesystem::path& file, bool replace) const {
  const std::vector<std::uint8_t> bytes = to_bytes();
  // Even a log without frames has a head, so no bytes at all means that compression failed.
  if (bytes.empty()) return "nothing to write";
  platform::NewFile out;
  // The steps run in this order, and the first to fail skips the rest and returns the error.
  if (!out.create(file, replace) || !out.write(bytes) || !out.publish() || !out.close()) return out.error();
  return {};
}

std::optional<DigestLog> DigestLog::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return from_bytes(bytes);
}

std::string first_difference(const DigestLog& expected, const DigestLog& actual) {
  // Frames both runs have are compared first, so a difference in length is reported only when
  // those all agree: 900 expected and 850 given yields "the run lasted 850 frames, expected 900".
  const std::size_t common = std::min(expected.frames.size(), actual.frames.size());
  for (std::size_t i = 0; i < common; ++i) {
    std::string fields;
    for (int f = 0; f < kDigestFields; ++f) {
      const auto k = static_cast<std::size_t>(f);
      if (same_field(expected.frames[i].field[k], actual.frames[i].field[k])) continue;
      fields += (fields.empty() ? "" : ", ") + std::string(kDigestFieldNames[k]);
    }
    if (!fields.empty()) return "frame " + std::to_string(i + 1) + ": " + fields + " differ";
  }
  if (expected.frames.size() != actual.frames.size()) {
    return "the run lasted " + std::to_string(actual.frames.size()) + " frames, expected " +
           std::to_string(expected.frames.size());
  }
  return {};
}

}  // namespace vaultmire::demo
