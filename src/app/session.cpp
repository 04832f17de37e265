/*
 * Carries one run of the program from its options to its exit code. open_session_files checks and
 * opens what the options name; run_session then takes those files over, puts a recorder or a
 * player in front of the real backend when the mode asks for one, and builds the platform and the
 * game on top. Frames run until ProgramEnded is thrown, which is the normal way out, and report
 * finishes the output files afterwards. replay is a shorter path to the same frame loop, without
 * launcher or report.
 */
#include "app/session.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "app/demo/demo_backends.h"
#include "app/demo/private_settings.h"
#include "app/desktop.h"
#include "app/net/net_session.h"
#include "app/settings/apply_settings.h"
#include "app/settings/settings_cfg.h"
#include "platform/new_file.h"
#include "platform/screenshot.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "shell/version.h"

namespace vaultmire::app {

namespace fs = std::filesystem;
using Mode = Options::Mode;

namespace {

constexpr const char* kKeysFile = "keys.dat";
constexpr const char* kApiFile = "api.dat";

// Null means there is no regular file, while an empty file gives an empty vector. Bytes beyond
// demo::kMaxSettingsBytes are left out.
std::optional<std::vector<std::uint8_t>> read_settings_file(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() < demo::kMaxSettingsBytes; ++it)
    bytes.push_back(static_cast<std::uint8_t>(*it));
  return bytes;
}

bool write_settings_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, because buffered bytes may reach the disk only now and a full disk
  // shows up here.
  out.close();
  return !out.fail();
}

// False when the demo's keys.dat could not be put there (a full temporary
// folder): the playback would not be the game recorded.
bool fill_private_settings(const fs::path& dir, const demo::Demo& demo, const fs::path& own_settings) {
  if (demo.keys_file && !write_settings_file(dir / kKeysFile, *demo.keys_file)) return false;
  // An empty path means there is no player's folder to copy from, as in replay.
  if (own_settings.empty()) return true;
  // The renderer, the sound and the picture still come from the player's own choice.
  if (const auto api = read_settings_file(own_settings / kApiFile)) write_settings_file(dir / kApiFile, *api);
  // These copies do not decide the result: if one fails the playback still runs, whereas a
  // keys.dat that cannot be written stops it.
  const fs::path cfg = own_settings / app::kSettingsFile;
  if (const auto own = read_settings_file(cfg)) write_settings_file(dir / app::kSettingsFile, *own);
  return true;
}

int launch_choice_of(platform::Driver driver) {
  return driver == platform::Driver::OpenGL ? shell::kPlayOpenGL : shell::kPlayDirect3D7;
}

// keys.dat as the game will read it: its own folder's, else the one beside a
// read-only program.
fs::path keys_file_of(const platform::SettingsFolders& settings) {
  // The folder beside the program is chosen only when it is given and the own folder has no
  // keys.dat. The path returned may still name no file, which read_settings_file turns into null.
  const fs::path own = settings.write / kKeysFile;
  std::error_code ec;
  if (settings.read_also.empty() || fs::exists(own, ec)) return own;
  return settings.read_also / kKeysFile;
}

// The launcher, or the renderer the command line or api.dat names; then the
// game window. False when no window could be opened.
bool open_game(Game& game, const Options& o, demo::RecordingBackend* recorder,
               const platform::SettingsFolders& settings) {
  int choice = shell::kLaunchRunning;
  shell::DriverChoice from = shell::DriverChoice::ForThisRun;
  if (o.renderer) {
    choice = launch_choice_of(*o.renderer);
  } else if (o.mode == Mode::Play || o.mode == Mode::Timedemo) {
    // A playback without a renderer on the command line skips the launcher: a 1 from api.dat picks
    // Direct3D 7 and any other value OpenGL.
    choice = shell::read_api_settings(game) == 1 ? shell::kPlayDirect3D7 : shell::kPlayOpenGL;
  } else {
    choice = shell::run_launcher(game);  // a launcher that cannot open has said why
    if (choice == shell::kLaunchRunning) return false;
    from = shell::DriverChoice::FromLauncher;
  }
  // Recording begins between the launcher and the game window, and keys.dat is read at this
  // moment, so keys saved while the launcher was up are the ones the demo holds.
  if (recorder != nullptr) recorder->start(read_settings_file(keys_file_of(settings)));
  return shell::start_game_window(game, choice, from);
}

// Finishes both outputs even when the first one fails, so a demo that could not be written does
// not cost the digests.
bool report(const Options& o, demo::RecordingBackend* recorder, demo::PlaybackBackend* player,
            const demo::DigestLog* digests) {
  bool ok = true;
  if (recorder != nullptr && !recorder->finish()) {
    std::fprintf(stderr, "vaultmire: the demo %s was not written whole: %s\n", o.demo_file.c_str(),
                 recorder->error().c_str());
    ok = false;
  }
  if (player != nullptr && o.mode == Mode::Timedemo) std::printf("%s\n", timedemo_summary(player->frame_times()).c_str());
  if (digests != nullptr && !o.digest_file.empty()) {
    if (const std::string why = digests->save(o.digest_file, o.force); !why.empty()) {
      std::fprintf(stderr, "vaultmire: cannot write the digests to %s: %s\n", o.digest_file.c_str(), why.c_str());
      ok = false;
    }
  }
  return ok;
}

// Whether the digests would land on the demo itself.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  if (fs::equivalent(a, b, ec1)) return true;
  // equivalent cannot match a file that does not exist yet, which is usual for the digests.
  // Comparing resolved paths covers that: dir/./run.dem and dir/run.dem come out the same. An
  // error on either side counts as different files.
  const fs::path ca = fs::weakly_canonical(a, ec1), cb = fs::weakly_canonical(b, ec2);
  return !ec1 && !ec2 && ca == cb;
}

}  // namespace

// The exception is the way out of the loop. A pass that throws adds no digest, so the log holds
// one entry for each pass that was completed.
void run_frames(Game& game, demo::DigestLog* digests) {
  try {
    for (;;) {
      shell::run_frame(game);
      if (digests != nullptr) digests->frames.push_back(demo::digest_of(game));
    }
  } catch (const platform::ProgramEnded&) {
  }
}

std::string open_session_files(const Options& o, SessionFiles& files) {
  demo::clear_abandoned_private_settings();
  const bool playing = o.mode == Mode::Play || o.mode == Mode::Timedemo;
  if (!o.digest_file.empty()) {
    if (!o.demo_file.empty() && same_file(o.demo_file, o.digest_file))
      return "cannot write the digests to " + o.digest_file + ": it is the demo itself";
    // Refused now, not after the whole run.
    if (const std::string why = platform::why_not_writable(o.digest_file, o.force); !why.empty())
      return "cannot write the digests to " + o.digest_file + ": " + why;
  }
  if (playing) {
    demo::ReadResult read = demo::load_demo(o.demo_file, shell::kGameVersion);
    if (!read.demo) return o.demo_file + ": " + read.error;
    files.demo = std::move(read.demo);
    std::string why;
    // Made before any window opens, so a failure comes back as a plain reason for the caller to
    // print.
    files.private_settings = demo::PrivateSettings::make(why);
    if (!files.private_settings) return why;
  }
  // Opened last, so that a refused digest path returns before the demo file is touched.
  if (o.mode == Mode::Record) {
    files.writer = std::make_unique<demo::Writer>();
    if (!files.writer->open(o.demo_file, o.force))
      return "cannot write the demo " + o.demo_file + ": " + files.writer->error();
  }
  return {};
}

int run_session(const Options& o, SessionFiles files, platform::Backend& real, const platform::SettingsFolders& settings,
                demo::DigestLog* digests) {
  // The network run gives its own exit code; nothing below, report included, runs for it.
  if (o.network != Options::Network::None) return net::run_network_game(o, real, settings, digests);
  // Declared ahead of the platform and the game that run on them, so that they are destroyed after
  // both.
  std::optional<demo::RecordingBackend> recorder;
  std::optional<demo::PlaybackBackend> player;
  platform::Backend* backend = &real;
  platform::SettingsFolders folders = settings;
  if (files.demo) {
    // Never the player's folder, nor the current one: no private folder, no playback.
    std::string why;
    // For a caller that filled in the demo without going through open_session_files.
    if (!files.private_settings) files.private_settings = demo::PrivateSettings::make(why);
    if (!files.private_settings) {
      std::fprintf(stderr, "vaultmire: %s\n", why.c_str());
      return 2;
    }
    // The empty second path leaves no fallback folder, so a setting missing from the private
    // folder is not looked up beside the program.
    folders = {files.private_settings->path(), {}};
    if (!fill_private_settings(folders.write, *files.demo, settings.write)) {
      std::fprintf(stderr, "vaultmire: cannot put the demo's keys.dat in %s\n", folders.write.c_str());
      return 2;
    }
    // The demo is moved into the player here, so its keys.dat had to be written out first. --play
    // and --timedemo differ in the first option alone.
    backend = &player.emplace(real, std::move(*files.demo), demo::PlaybackBackend::Options{o.mode == Mode::Play, true});
  } else if (files.writer) {
    backend = &recorder.emplace(real, std::move(files.writer));
  }
  demo::DigestLog own_log;
  // A caller's log comes first; otherwise one is kept only when a digest file was asked for. With
  // a null log run_frames computes no digests.
  demo::DigestLog* log = digests != nullptr ? digests : (o.digest_file.empty() ? nullptr : &own_log);
  platform::Platform platform(*backend, folders);
  // Takes the player's settings folder, not the private one in folders, so shots made during a
  // playback do not follow the private folder.
  platform.set_screenshot_dir(platform::default_screenshot_dir(settings.write));
  Desktop desktop(o.fullscreen);
  auto game = std::make_unique<Game>(platform);
  // The game keeps a plain pointer to the desktop, which must therefore outlive it; the order of
  // declaration sees to that.
  game->program = &desktop;
  // Loaded through the platform, so a playback reads the copy in its private folder. It is applied
  // before open_game so that the launcher and the window start with it.
  desktop.state.settings.player = load_settings(platform);
  apply_settings(*game, desktop.state.settings.player);
  // A newcomer meets the how-to-play card once; a demo plays the game alone.
  game->front.card_at_first_title = o.mode == Mode::Normal && first_start(*game);
  int code = 0;
  // A window that could not be opened gives 1, while quitting from the launcher throws
  // ProgramEnded and leaves 0.
  try {
    if (open_game(*game, o, recorder ? &*recorder : nullptr, settings)) {
      run_frames(*game, log);
    } else {
      code = 1;
    }
  } catch (const platform::ProgramEnded&) {  // quit from the launcher
  }
  // Reached by all the endings above, and a failed write turns a good run into exit code 1.
  if (!report(o, recorder ? &*recorder : nullptr, player ? &*player : nullptr, log)) code = 1;
  return code;
}

demo::DigestLog replay(platform::Backend& inner, const demo::Demo& demo, platform::Driver driver,
                       std::size_t max_frames) {
  // The limit works by shortening a copy before playback: 5000 frames with max_frames 600 keep the
  // first 600, while 0 or a limit past the end keeps them all.
  demo::Demo cut = demo;
  if (max_frames > 0 && cut.frames.size() > max_frames) cut.frames.resize(max_frames);
  std::string why;
  const auto settings = demo::PrivateSettings::make(why);
  if (!settings) {
    std::fprintf(stderr, "vaultmire: %s\n", why.c_str());
    return {};
  }
  // No own settings are passed, so the player's configuration cannot change the digests; of the
  // files, only the demo's keys.dat is put there.
  if (!fill_private_settings(settings->path(), cut, {})) {
    std::fprintf(stderr, "vaultmire: cannot put the demo's keys.dat in %s\n", settings->path().c_str());
    return {};
  }
  demo::PlaybackBackend player(inner, std::move(cut), {false, false});
  platform::Platform platform(player, settings->path());
  Desktop desktop;
  auto game = std::make_unique<Game>(platform);
  game->program = &desktop;
  demo::DigestLog log;
  try {
    // A window that does not open and a program that ends while opening it both give an empty log,
    // as the folder failures above do.
    if (!shell::start_game_window(*game, launch_choice_of(driver), shell::DriverChoice::ForThisRun)) return log;
  } catch (const platform::ProgramEnded&) {
    return log;
  }
  run_frames(*game, &log);
  return log;
}

bool first_start(Game& game) {
  platform::Platform& p = game.platform;
  for (const std::string_view name : {std::string_view(kApiFile), std::string_view(kKeysFile), kWindowFile}) {
    // One of the three files is enough to make this a later start.
    if (p.file_kind(name) != 0) return false;
  }
  return true;
}

std::string timedemo_summary(const std::vector<double>& frame_ms) {
  std::vector<double> sorted = frame_ms;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (double ms : sorted) total += ms;
  const auto pick = [&](double q) {
    // Must come before the rank, whose size() - 1 would wrap around on an empty list.
    if (sorted.empty()) return 0.0;
    // Nearest rank, rounded by the added 0.5. With 10 frames p50 is 0.5 * 9 + 0.5 = 5, the sixth
    // shortest time, and p95 is 9.05, cut to 9, the longest.
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
  };
  const double seconds = total / 1000.0;
  // Frames over total time, not a mean of rates: frames of 10 ms and 30 ms give 2 / 0.04 = 50 fps.
  // A total of zero gives 0 instead of a division by zero.
  const double fps = seconds > 0 ? static_cast<double>(sorted.size()) / seconds : 0.0;
  char line[256];
  std::snprintf(line, sizeof line,
                "timedemo: %zu frames, %.2f s, %.1f fps; frame ms p50 %.2f p95 %.2f p99 %.2f worst %.2f",
                sorted.size(), seconds, fps, pick(0.50), pick(0.95), pick(0.99), sorted.empty() ? 0.0 : sorted.back());
  return line;
}

}  // namespace vaultmire::app
