// A whole run of a network game: the connection, the launcher and the game
// window, the title on neutral input until the other side is in, then the
// game in lockstep from a fresh start on both sides, and what follows when
// one side leaves, is lost or falls out of step.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/key_bindings.h"
#include "app/command_line.h"
#include "app/demo/state_digest.h"
#include "platform/platform.h"

namespace vaultmire::net {

// The exit code; `digests`, when given, takes the digest of every frame of
// the network game (as --digest writes them).
int run_network_game(const app::Options& options, platform::Backend& real,
                     const platform::SettingsFolders& settings, demo::DigestLog* digests = nullptr);

// Player 1's and 2's keys from keys.dat's bytes; the defaults when the bytes
// are not a whole, valid keys.dat.
frontend::KeyBindings bindings_of(const std::optional<std::vector<std::uint8_t>>& keys_file);

// A hash of every embedded file (names and bytes): two builds that differ in
// any picture, sound or map hash differently.
std::uint32_t embedded_files_hash();

}  // namespace vaultmire::net
