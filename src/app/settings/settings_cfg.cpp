/*
 * Carries the player's settings between settings.cfg and memory: loading hands at most 64 KiB of
 * text to parse_settings, saving writes what format_settings returns.
 */
#include "app/settings/settings_cfg.h"

#include <cstdio>

namespace vaultmire::app {

namespace {

// Far more than the file the game writes; a bigger one is read this far.
constexpr std::size_t kMaxBytes = 64 * 1024;

}  // namespace

PlayerSettings load_settings(platform::Platform& p) {
  const int kind = p.file_kind(kSettingsFile);
  if (kind == 0) return {};
  // Any kind but 0 and 1 is never opened; it shares stream 0 with a failed open.
  const int stream = kind == 1 ? p.open_read(kSettingsFile) : 0;
  if (stream == 0) {
    // A string_view promises no terminator, so the length goes along, as the int `%.*s` requires.
    std::fprintf(stderr, "vaultmire: %.*s is not a file that can be read; the defaults stand\n",
                 static_cast<int>(kSettingsFile.size()), kSettingsFile.data());
    return {};
  }
  const std::string text = p.read_bytes(stream, kMaxBytes);
  p.close_file(stream);
  const ReadSettings read = parse_settings(text);
  if (const std::string line = ignored_line(read.ignored); !line.empty())
    std::fprintf(stderr, "vaultmire: %s\n", line.c_str());
  return read.settings;
}

bool save_settings(platform::Platform& p, const PlayerSettings& s) {
  const int stream = p.open_write(kSettingsFile);
  if (stream == 0) return false;
  p.write_bytes(stream, format_settings(s));
  // Success is the close's result, not the open's.
  return p.close_file(stream);
}

}  // namespace vaultmire::app
