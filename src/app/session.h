// One run of the program for the options of the command line: the launcher
// or a given renderer, recording or playing back a demo, the frame loop until
// the program ends, and what is reported after it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/demo/demo_file.h"
#include "app/demo/private_settings.h"
#include "app/demo/state_digest.h"
#include "platform/platform.h"

namespace vaultmire {
struct Game;
namespace platform {
class Backend;
}
}  // namespace vaultmire

namespace vaultmire::app {

// The files the options name, opened before anything else starts.
struct SessionFiles {
  std::optional<demo::Demo> demo;        // --play, --timedemo
  std::unique_ptr<demo::PrivateSettings> private_settings;  // the playback's settings folder
  std::unique_ptr<demo::Writer> writer;  // --record
};
// Opens them; returns one line saying why one cannot be used, else empty.
// Private settings folders left by killed playbacks are cleared first.
std::string open_session_files(const Options& options, SessionFiles& files);

// Runs the program on the real backend; returns the exit code. `digests`, when
// given, takes the state digest of every frame.
int run_session(const Options& options, SessionFiles files, platform::Backend& real,
                const platform::SettingsFolders& settings, demo::DigestLog* digests = nullptr);

// Passes of the frame loop until the program ends; with `digests`, the state
// digest after each one.
void run_frames(Game& game, demo::DigestLog* digests);

// Plays `demo` on `inner` with no pacing and no Escape, in a private settings
// folder, stopping after `max_frames` frames (0: all); returns the digests.
// For tests and tools that check a demo on any backend.
demo::DigestLog replay(platform::Backend& inner, const demo::Demo& demo, platform::Driver driver,
                       std::size_t max_frames = 0);

// True on a first start: none of the game's settings files exists yet (read
// before the game window writes api.dat).
bool first_start(Game& game);

// The line --timedemo prints: frames, seconds, frames per second and the
// 50th, 95th and 99th percentile and worst frame times.
std::string timedemo_summary(const std::vector<double>& frame_ms);

}  // namespace vaultmire::app
