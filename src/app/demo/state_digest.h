// A digest of the game state, one hash per table, taken after every frame:
// two runs that agree on every digest played the same game.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaultmire {
struct Game;
}

namespace vaultmire::demo {

enum DigestField : int {
  kShellField,     // game_state, players, game_in_progress
  kCrewField,      // crew table, player_crew and the play counters
  kEnemyField,     // enemy table
  kPaintingField,  // painting table and order
  kMapField,       // the world map's run-time fields
  kSlimeField,     // slime table
  kEffectField,    // effect list
  kDeathField,     // death list
  kStatsField,     // game_stats
  kEndField,       // end reason, the end screen's counter and the scare interlude
  kBindingField,   // both players' key bindings
  kRandomField,    // the random generator's state
  kDigestFields,
};

inline constexpr std::array<std::string_view, kDigestFields> kDigestFieldNames{
    "game_state", "crew", "enemies", "paintings", "map", "slime",
    "effects", "deaths", "game_stats", "end", "key_bindings", "random"};

struct Digest {
  std::array<std::uint32_t, kDigestFields> field{};
  bool operator==(const Digest&) const = default;
};

Digest digest_of(const Game& game);

// The digests of a whole run: one per frame (frame 1 is the state after the
// first pass of the frame loop). Stored compactly: per frame, which fields
// changed since the frame before and the low 16 bits of each of them (ample
// to catch a change, which alters a field over many frames), deflated.
struct DigestLog {
  std::vector<Digest> frames;

  std::vector<std::uint8_t> to_bytes() const;
  static std::optional<DigestLog> from_bytes(std::span<const std::uint8_t> bytes);
  // Writes the log to `file` as a new file moved into place; a file already
  // there is replaced only with `replace`. Empty when written, else why not.
  std::string save(const std::filesystem::path& file, bool replace = false) const;
  static std::optional<DigestLog> load(const std::filesystem::path& file);
};

// Whether two digests agree on every field as far as a stored log keeps it.
bool same_field(std::uint32_t a, std::uint32_t b);

// The first difference between what was expected and what a run gave, as one
// line ("frame 812: enemies, random differ"); empty when they agree.
std::string first_difference(const DigestLog& expected, const DigestLog& actual);

}  // namespace vaultmire::demo
