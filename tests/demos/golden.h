// The reference demos of tests/demos/ and their expected digests.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "app/demo/demo_file.h"
#include "shell/version.h"

namespace vmtest {

// Heaviest first: the one-player game that delivers all five paintings.
inline constexpr std::array<const char*, 4> kReferenceDemos{"five_paintings", "two_players", "lost_to_aliens",
                                                            "options_rebind"};

inline std::filesystem::path reference_dir() { return std::filesystem::path(VAULTMIRE_SOURCE_DIR) / "tests" / "demos"; }
inline std::filesystem::path demo_file(const std::string& name) { return reference_dir() / (name + ".vmdemo"); }
inline std::filesystem::path digest_file(const std::string& name) { return reference_dir() / (name + ".digest"); }
inline vaultmire::demo::ReadResult load_reference_demo(const std::string& name) {
  return vaultmire::demo::load_demo(demo_file(name), vaultmire::shell::kGameVersion);
}

}  // namespace vmtest
