/*
 * Looks up files in a table linked into the executable, by scanning it from start to end. The
 * spans and names handed out point straight into that table, so nothing is copied or freed.
 */
#include "platform/embedded.h"

#include <cstdint>

// The table is written by the build into an assembler file that .incbin's
// every asset (see CMakeLists.txt).
extern "C" {
// The layout must match what the assembler file emits: two pointers, then a 64-bit size.
struct VmEmbeddedEntry {
  const char* name;
  const unsigned char* data;
  std::uint64_t size;
};
extern const VmEmbeddedEntry vm_embedded_table[];
extern const std::uint64_t vm_embedded_count;
}

namespace vaultmire::shell {

namespace {
constexpr std::string_view kPrefix = "incbin::";

std::span<const VmEmbeddedEntry> entries() { return {vm_embedded_table, vm_embedded_count}; }
}  // namespace

std::optional<std::span<const unsigned char>> embedded_file(std::string_view name) {
  for (const VmEmbeddedEntry& e : entries()) {
    // Compares text, not pointers; the match is exact and case-sensitive.
    if (name == e.name) return std::span<const unsigned char>(e.data, e.size);
  }
  return std::nullopt;
}

std::vector<std::string_view> embedded_names() {
  std::vector<std::string_view> names;
  for (const VmEmbeddedEntry& e : entries()) names.emplace_back(e.name);
  return names;
}

std::optional<std::string_view> embedded_name_of(std::string_view path) {
  if (!path.starts_with(kPrefix)) return std::nullopt;
  return path.substr(kPrefix.size());
}

}  // namespace vaultmire::shell
