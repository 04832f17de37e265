// The files built into the executable (every file of assets/), by name.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vaultmire::shell {

// The bytes of the embedded file `name` ("game.map", "loading.png", ...),
// or nothing when no such file was built in.
std::optional<std::span<const unsigned char>> embedded_file(std::string_view name);

// Every embedded file name, in name order.
std::vector<std::string_view> embedded_names();

// "incbin::NAME" is how the game opens an embedded file; this strips the
// prefix, or returns nothing when `path` does not carry it.
std::optional<std::string_view> embedded_name_of(std::string_view path);

}  // namespace vaultmire::shell
