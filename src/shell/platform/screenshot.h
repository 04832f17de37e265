// Screenshots: the 1024 x 768 frame saved as a PNG named by date and time.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

#include "shell/platform/backend.h"

namespace vaultmire::platform {

// $XDG_PICTURES_DIR/Vaultmire, else ~/Pictures/Vaultmire, else the settings
// folder. Relative paths in the environment are ignored.
std::filesystem::path screenshot_dir(const char* xdg_pictures_dir, const char* home,
                                     const std::filesystem::path& settings_dir);

// The same from the environment ($XDG_PICTURES_DIR, $HOME).
std::filesystem::path default_screenshot_dir(const std::filesystem::path& settings_dir);

// Writes `frame` into `dir` (made if missing) as "Vaultmire YYYY-MM-DD
// HH-MM-SS.png", with " 2", " 3" ... added when that name is taken: a file is
// never overwritten, nor a link followed. Returns the file written, or nothing
// (and says why on standard error).
std::optional<std::filesystem::path> save_screenshot(const Pixels& frame, const std::filesystem::path& dir,
                                                     const std::tm& when);

}  // namespace vaultmire::platform
