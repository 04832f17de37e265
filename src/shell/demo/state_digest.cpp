/*
 * Reduces the game's state to a set of 32-bit hashes, and turns a run's sequence of these digests
 * into text and back so that two runs can be compared frame by frame. digest_of gives each group
 * of state its own hash, so a mismatch can be named by group. The text holds only changes: to_text
 * leaves out what equals the frame before, and parse_log rebuilds every frame by carrying the last
 * values forward. first_difference then reports the earliest frame at which two logs part.
 */
#include "shell/demo/state_digest.h"

#include <bit>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "shell/game.h"

namespace vaultmire::demo {

namespace {

// FNV-1a over the bytes of 32-bit values: the same on every machine.
class Hash {
 public:
  Hash& operator<<(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    // Takes the low byte first by shifting, so the byte order of the machine plays no part: the
    // value 1 is fed as 01 00 00 00. The product wraps modulo 2^32, as FNV-1a requires.
    for (int i = 0; i < 4; ++i) {
      h_ = (h_ ^ (u & 0xFFU)) * 16777619U;
      u >>= 8U;
    }
    return *this;
  }
  // Hashes the exact bits, with no tolerance: a difference in the last bit shows, and 0.0 and -0.0
  // hash differently.
  Hash& operator<<(float v) { return *this << std::bit_cast<std::int32_t>(v); }
  template <typename T, std::size_t N>
  Hash& operator<<(const std::array<T, N>& values) {
    // Only the elements go in, not their number, so {1, 2} followed by {3} hashes like {1}
    // followed by {2, 3}.
    for (const T& v : values) *this << v;
    return *this;
  }
  std::uint32_t value() const { return h_; }

 private:
  std::uint32_t h_ = 2166136261U;
};

// The order of the values is part of the result. Adding, removing or moving one changes the hash,
// and logs saved earlier no longer match; the same holds for the other hash functions here.
std::uint32_t crew_hash(const Game& game) {
  Hash h;
  for (const crew::CrewMember& m : game.crew.crew_table) {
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
  for (const hostiles::Enemy& e : game.enemies) {
    h << e.room_x << e.room_y << e.ring_x << e.anim_frame << e.anim_tick << e.attack_timer << e.target
      << e.committed << e.attack_delay << e.direction << e.hit_points << e.respawn_now;
  }
  return h.value();
}

std::uint32_t painting_hash(const Game& game) {
  Hash h;
  for (const world::Painting& p : game.world.painting_table)
    h << p.room_x << p.room_y << p.ring_position << p.scare_done << p.seen_frames;
  h << game.world.painting_order << game.world.lights_number;
  return h.value();
}

std::uint32_t map_hash(const Game& game) {
  Hash h;
  // Both bounds are inclusive, so row and column 0 are hashed as well as the last ones.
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
  // With no effects the hash stays at its start value, 811c9dc5 in the text form.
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
  h << game.end.end_reason << game.end.end_countdown << game.end.interlude_frames << game.scare.painting
    << game.scare.room_x << game.scare.room_y;
  return h.value();
}

std::uint32_t random_hash(const Game& game) {
  Hash h;
  // The cast only fits the word to the operator; its bits come back unchanged when the operator
  // makes it unsigned again.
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
  d.field[kStatsField] = (Hash() << game.world.game_stats).value();
  d.field[kEndField] = end_hash(game);
  // One hash runs on through all the rows, so a binding changed in any row shows in this single
  // field.
  Hash bindings;
  for (const auto& row : game.front.key_bindings) bindings << row;
  d.field[kBindingField] = bindings.value();
  d.field[kRandomField] = random_hash(game);
  return d;
}

// --- The text form -----------------------------------------------------------------

std::string DigestLog::to_text() const {
  std::string out = "# Vaultmire state digests: frame, then each field that changed since the frame before\n";
  // The total is needed because unchanged frames at the end of a run leave no line of their own.
  out += "frames " + std::to_string(frames.size()) + "\n";
  Digest before;
  char hex[16];
  for (std::size_t i = 0; i < frames.size(); ++i) {
    std::string line = std::to_string(i + 1);
    bool changed = false;
    for (int f = 0; f < kDigestFields; ++f) {
      const std::uint32_t v = frames[i].field[static_cast<std::size_t>(f)];
      // The first frame writes every field, even one that equals the default in `before`, so the
      // log starts from a complete digest.
      if (i > 0 && v == before.field[static_cast<std::size_t>(f)]) continue;
      std::snprintf(hex, sizeof hex, "%08x", v);
      line += " " + std::string(kDigestFieldNames[static_cast<std::size_t>(f)]) + "=" + hex;
      changed = true;
    }
    if (changed) out += line + "\n";
    before = frames[i];
  }
  return out;
}

namespace {

int field_index(std::string_view name) {
  for (int f = 0; f < kDigestFields; ++f)
    if (kDigestFieldNames[static_cast<std::size_t>(f)] == name) return f;
  return -1;
}

}  // namespace

namespace {

// Lets the exceptions of std::stoul escape, so it is to be called through from_text, which catches
// them.
std::optional<DigestLog> parse_log(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  std::size_t count = 0;
  DigestLog log;
  Digest current;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "frames") {
      // `count` is 0 until this line is read, so a frame line that comes before it is refused
      // below.
      if (!(words >> count) || count > 100000000) return std::nullopt;
      continue;
    }
    const std::size_t frame = std::stoul(first);
    // Frame numbers start at 1 and must rise: with four frames stored, the next line must name
    // frame 5 or later. Skipped frames are filled before `current` is updated, so they repeat the
    // digest that came before the gap.
    if (frame < log.frames.size() + 1 || frame > count) return std::nullopt;
    while (log.frames.size() + 1 < frame) log.frames.push_back(current);
    for (std::string pair; words >> pair;) {
      const std::size_t eq = pair.find('=');
      // A word without '=' is treated like an unknown field name, and either one rejects the whole
      // log.
      const int f = eq == std::string::npos ? -1 : field_index(std::string_view(pair).substr(0, eq));
      if (f < 0) return std::nullopt;
      current.field[static_cast<std::size_t>(f)] = static_cast<std::uint32_t>(std::stoul(pair.substr(eq + 1), nullptr, 16));
    }
    // With "frames 5" and lines for 1 and 4, frames 2 and 3 copy frame 1, and the loop after this
    // one copies frame 4 into frame 5.
    log.frames.push_back(current);
  }
  while (log.frames.size() < count) log.frames.push_back(current);
  return log;
}

}  // namespace

std::optional<DigestLog> DigestLog::from_text(std::string_view text) {
  try {
    return parse_log(text);
  } catch (const std::exception&) {  // a number that does not parse
    return std::nullopt;
  }
}

bool DigestLog::save(const std::filesystem::path& file) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << to_text();
  // Closing flushes the buffer, so a write that fails only at that point is still seen by the test
  // below. A failed open is reported there too.
  out.close();
  return !out.fail();
}

std::optional<DigestLog> DigestLog::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened and one that does not parse give the same empty result.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return from_text(text.str());
}

// Returns an empty string when the logs are equal.
std::string first_difference(const DigestLog& expected, const DigestLog& actual) {
  const std::size_t common = std::min(expected.frames.size(), actual.frames.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (expected.frames[i] == actual.frames[i]) continue;
    std::string fields;
    for (int f = 0; f < kDigestFields; ++f) {
      const auto k = static_cast<std::size_t>(f);
      if (expected.frames[i].field[k] == actual.frames[i].field[k]) continue;
      fields += (fields.empty() ? "" : ", ") + std::string(kDigestFieldNames[k]);
    }
    return "frame " + std::to_string(i + 1) + ": " + fields + " differ";
  }
  // Reached only when all common frames agree: three matching frames against an expected five give
  // "the run lasted 3 frames, expected 5".
  if (expected.frames.size() != actual.frames.size()) {
    return "the run lasted " + std::to_string(actual.frames.size()) + " frames, expected " +
           std::to_string(expected.frames.size());
  }
  return {};
}

}  // namespace vaultmire::demo
