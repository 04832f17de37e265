// The command line, parsed in main into one small record before anything
// else runs. No arguments: the game starts as always, launcher first.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/draw_types.h"

namespace vaultmire::app {

struct Options {
  enum class Mode { Normal, Help, Version, Record, Play, Timedemo } mode = Mode::Normal;
  std::string demo_file;                     // --record, --play, --timedemo
  std::optional<platform::Driver> renderer;  // --renderer: skips the launcher
  std::string digest_file;                   // --digest: the state digest of every frame
  std::optional<bool> fullscreen;            // --fullscreen (true), --window (false)
  bool force = false;                        // --force: --record and --digest may replace a file
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // one line for standard error; the program then exits with 2
};

ParsedCommandLine parse_command_line(std::span<const std::string_view> args);
std::string_view usage_text();
// "Vaultmire 1.02": the version the title menu shows.
std::string version_text();

}  // namespace vaultmire::app
