// Our own asset generator: every picture, sound and the world map of the game
// is drawn or synthesised here, deterministically, into one output folder.
#pragma once

#include <filesystem>

namespace assetgen {

// Each writer fills `out` with its files and returns false (after printing why
// on standard error) when a file cannot be written.
bool write_pictures(const std::filesystem::path& out);  // pictures/
bool write_sounds(const std::filesystem::path& out);    // sounds/
bool write_map(const std::filesystem::path& out);       // map/

}  // namespace assetgen
