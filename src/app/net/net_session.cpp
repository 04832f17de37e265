#include "app/net/net_session.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "app/net/address.h"
#include "app/net/link.h"
#include "app/net/net_backend.h"
#include "app/net/script.h"
#include "app/demo/demo_file.h"
#include "app/demo/private_settings.h"
#include "app/desktop.h"
#include "app/settings/apply_settings.h"
#include "app/settings/settings_cfg.h"
#include "platform/embedded.h"
#include "platform/new_file.h"
#include "platform/screenshot.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/launcher.h"
#include "shell/startup.h"
#include "shell/version.h"

namespace vaultmire::net {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeysFile = "keys.dat";
constexpr int kGoodbyeFrames = 120;  // the joiner shows why it ends for two seconds
// At most this many demos of games out of step side by side; past that the
// newest is not written.
constexpr int kMostDemoNames = 999;
// The test hook: a file of scripted keys for this side's local player.
constexpr const char* kScriptVariable = "VAULTMIRE_NET_SCRIPT";
// The other test hook: after this frame of the network game, one extra draw
// from this side's random generator, to prove a game out of step is caught.
constexpr const char* kNudgeVariable = "VAULTMIRE_NET_NUDGE";

std::optional<std::vector<std::uint8_t>> read_file(const fs::path& file, std::size_t most) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  for (std::istreambuf_iterator<char> it(in), end; it != end && bytes.size() < most; ++it)
    bytes.push_back(static_cast<std::uint8_t>(*it));
  return bytes;
}

void write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A settings file as the game reads it: its own folder's, else the one
// beside a read-only program.
std::optional<std::vector<std::uint8_t>> settings_file(const platform::SettingsFolders& s, std::string_view name) {
  if (auto own = read_file(s.write / name, kMaxKeysFileBytes)) return own;
  if (s.read_also.empty()) return std::nullopt;
  return read_file(s.read_also / name, kMaxKeysFileBytes);
}

std::string waiting_text(const app::Options& o, std::uint16_t port) {
  if (o.network == app::Options::Network::Host)
    return "Waiting for the second player on port " + std::to_string(port);
  return "Connecting to " + o.join_address + "...";
}

// The launcher (or the renderer named on the command line), then the window.
bool open_game(Game& game, const app::Options& o) {
  int choice = shell::kLaunchRunning;
  shell::DriverChoice from = shell::DriverChoice::ForThisRun;
  if (o.renderer) {
    choice = *o.renderer == platform::Driver::OpenGL ? shell::kPlayOpenGL : shell::kPlayDirect3D7;
  } else {
    choice = shell::run_launcher(game);
    if (choice == shell::kLaunchRunning) return false;
    from = shell::DriverChoice::FromLauncher;
  }
  return shell::start_game_window(game, choice, from);
}

// Back to the title after the network game, with `line` under the menu.
void to_title(Game& game, app::DesktopState& desktop, const std::string& line) {
  platform::Platform& p = game.platform;
  if (game.assets.hum_channel != 0) p.stop_channel(game.assets.hum_channel);
  if (desktop.holding) p.hold_sound(false);
  desktop.holding = false;
  desktop.paused_by_key = false;
  desktop.settings.own = nullptr;  // alone again: Settings reads the game's input
  game.game_state = 0;
  game.game_in_progress = 0;
  game.front.network_game = false;
  game.front.network_message = line;
}

struct Run {
  const app::Options& options;
  Role role;
  NetBackend& net;
  platform::Platform& platform;
  app::DesktopState& desktop;
  std::unique_ptr<Game> game;
  std::optional<Game> snapshot;  // the game as start-up left it: both sides begin from it
  fs::path private_dir;
  fs::path demo_dir;  // this computer's own settings folder: a game out of step is written there
  demo::DigestLog log;
  std::uint32_t frames = 0;
  int goodbye = -1;  // frames left before the joiner ends; -1 not ending
  int code = 0;
  bool over = false;  // the network game has ended and been dealt with
  std::uint32_t nudge_at = 0;  // the test hook's frame, 0 none
  double started_ms = 0;       // when the network game began
  int play_fps_low = 0, play_fps_high = 0;  // the frame-rate counter's range during play
};

void begin_network_game(Run& r) {
  if (r.role == Role::Joiner) {
    // The host's keys.dat, so the bindings in the game are the host's.
    const fs::path keys = r.private_dir / kKeysFile;
    std::error_code ec;
    fs::remove(keys, ec);
    if (r.net.welcome().keys_file) write_file(keys, *r.net.welcome().keys_file);
  }
  r.game = std::make_unique<Game>(*r.snapshot);
  r.game->front.network_message.clear();
  r.platform.seed_random(r.net.welcome().seed);
  r.platform.set_clear_color(0, 0, 0);
  r.net.watch(r.game.get());
  r.log.frames.clear();
  r.frames = 0;
  r.started_ms = r.platform.backend().now_ms();
  if (r.role == Role::Host)
    std::fprintf(stderr, "vaultmire: the network game begins: round trip %u ms, input delay %d frames (%d ms)\n",
                 r.net.measured_rtt_ms(), r.net.welcome().delay, r.net.welcome().delay * 1000 / 60);
  r.net.begin();
}

// One line for the record: how long the network game ran, at what rate.
void say_rate(Run& r) {
  const double seconds = (r.platform.backend().now_ms() - r.started_ms) / 1000.0;
  if (r.frames == 0 || seconds <= 0) return;
  std::fprintf(stderr,
               "vaultmire: the network game ran %u frames in %.1f s, %.1f s of them waiting for the other side; "
               "%d to %d frames a second in play\n",
               r.frames, seconds, r.net.stalled_ms() / 1000.0, r.play_fps_low, r.play_fps_high);
}

// After each frame of the network game: its digest, and whether a quit to
// the title ended it (the joiner then leaves, the host stays at the title).
void after_network_frame(Run& r, bool was_in_game) {
  Game& g = *r.game;
  ++r.frames;
  if (r.frames == r.nudge_at) r.platform.rand(0, 1);
  if (r.frames == kOpeningFrames) g.front.network_game = true;
  if (g.game_state == 1 && g.fps_counter.frames == 0 && g.fps_counter.fps > 0) {
    r.play_fps_low = r.play_fps_low == 0 ? g.fps_counter.fps : std::min(r.play_fps_low, g.fps_counter.fps);
    r.play_fps_high = std::max(r.play_fps_high, g.fps_counter.fps);
  }
  const demo::Digest d = demo::digest_of(g);
  r.log.frames.push_back(d);
  r.net.note_digest(r.frames, d);
  if (!(was_in_game && g.game_in_progress == 0 && g.game_state == 0)) return;
  r.over = true;
  r.net.leave();
  say_rate(r);
  if (r.role == Role::Joiner) throw platform::ProgramEnded{};
  // The host's own Y just goes back to the title; the joiner's is its leaving.
  const bool left_there = !r.net.yes_here();
  if (left_there) std::fprintf(stderr, "vaultmire: The other player left\n");
  to_title(g, r.desktop, left_there ? "The other player left" : "");
}

// This side's network game as a demo beside its settings, under a name no
// earlier file has (network-host.vmdemo, then network-host-2.vmdemo, ...):
// the file's name, or empty when it could not be written.
std::string write_demo(Run& r) {
  const std::string stem = r.role == Role::Host ? "network-host" : "network-joiner";
  const std::vector<std::uint8_t> bytes = demo::encode_demo(r.net.recorded());
  for (int n = 1; n <= kMostDemoNames; ++n) {
    std::string name = stem;
    if (n > 1) name.append("-").append(std::to_string(n));
    const fs::path file = r.demo_dir / (name + ".vmdemo");
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) continue;
    platform::NewFile out;
    if (!out.create(file, false) || !out.write(bytes)) return {};
    if (!out.publish()) continue;  // taken meanwhile
    return out.close() ? file.string() : std::string();
  }
  return {};
}

void on_ending(Run& r) {
  const Ending e = r.net.ending();
  std::string line = r.net.ending_line();
  if (r.over || e == Ending::LeftHere || line.empty()) return;
  r.over = true;
  say_rate(r);
  std::string shown = line;
  if (e == Ending::OutOfStep) {
    const std::string file = write_demo(r);
    if (!file.empty()) {
      line += "; this side's game is in " + file;
      shown += " (" + fs::path(file).filename().string() + ")";
    }
  }
  std::fprintf(stderr, "vaultmire: %s\n", line.c_str());
  to_title(*r.game, r.desktop, shown);
  if (r.role == Role::Joiner) {
    r.goodbye = kGoodbyeFrames;
    if (e == Ending::Refused || e == Ending::Unreachable || e == Ending::OutOfStep) r.code = 1;
  }
}

void ping_overlay(Run& r) {
  Game& g = *r.game;
  g.front.network_overlay =
      r.net.running() ? "ping " + std::to_string(r.net.ping_ms()) + " ms, delay " + std::to_string(r.net.delay()) +
                            " frames (" + std::to_string(r.net.delay() * 1000 / 60) + " ms)"
                      : "";
}

void run_frames(Run& r) {
  for (;;) {
    const bool running = r.net.running();
    const bool was_in_game = r.game->game_in_progress == 1;
    ping_overlay(r);
    shell::run_frame(*r.game);
    // A frame begun in step counts even when the other side left during its
    // last wait: both sides ran it on the same input.
    if (running) after_network_frame(r, was_in_game);
    if (r.net.ready()) begin_network_game(r);
    if (r.net.ending() != Ending::None) on_ending(r);
    if (r.goodbye > 0 && --r.goodbye == 0) return;
  }
}

}  // namespace

frontend::KeyBindings bindings_of(const std::optional<std::vector<std::uint8_t>>& keys_file) {
  frontend::KeyBindings keys = frontend::kDefaultKeyBindings;
  if (!keys_file || keys_file->size() < static_cast<std::size_t>(frontend::kKeysFileInts) * 4) return keys;
  const auto at = [&](std::size_t i) {
    const std::uint8_t* b = keys_file->data() + i * 4;
    return static_cast<std::int32_t>(b[0] | b[1] << 8U | b[2] << 16U | static_cast<std::uint32_t>(b[3]) << 24U);
  };
  if (at(0) != frontend::kKeysMark) return keys;
  frontend::KeyBindings read = keys;
  for (int p = 1; p <= 2; ++p)
    for (int a = 1; a <= frontend::kBoundActions; ++a) {
      const int code = at(static_cast<std::size_t>((p - 1) * frontend::kBoundActions + a));
      if (!frontend::valid_key_code(code)) return keys;
      read[p][a] = code;
    }
  return read;
}

std::uint32_t embedded_files_hash() {
  uLong crc = crc32(0L, Z_NULL, 0);
  for (const std::string_view name : shell::embedded_names()) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    if (const auto bytes = shell::embedded_file(name))
      crc = crc32(crc, bytes->data(), static_cast<uInt>(bytes->size()));
  }
  return static_cast<std::uint32_t>(crc);
}

int run_network_game(const app::Options& o, platform::Backend& real, const platform::SettingsFolders& settings,
                     demo::DigestLog* digests) {
  const Role role = o.network == app::Options::Network::Host ? Role::Host : Role::Joiner;
  std::string why;
  std::unique_ptr<Link> link;
  std::uint16_t port = o.host_port != 0 ? o.host_port : kDefaultPort;
  std::string name;
  if (role == Role::Host) {
    link = Link::host(port, why);
  } else if (parse_join_address(o.join_address, name, port, why)) {
    link = Link::join(name, port, why);
  }
  if (!link) {
    std::fprintf(stderr, "vaultmire: %s\n", why.c_str());
    return 2;
  }
  if (!link->ipv4_only().empty())
    std::fprintf(stderr, "vaultmire: %s: IPv4 joiners only\n", link->ipv4_only().c_str());
  std::optional<Script> script;
  if (const char* file = std::getenv(kScriptVariable); file != nullptr && *file != '\0') {
    script = Script::load(file, why);
    if (!script) {
      std::fprintf(stderr, "vaultmire: %s\n", why.c_str());
      return 2;
    }
  }

  NetBackend::Setup setup;
  setup.role = role;
  const auto own_keys = settings_file(settings, kKeysFile);
  setup.own_keys = bindings_of(own_keys);
  setup.keys_file = own_keys;
  setup.build = {std::string(shell::kGameVersion), embedded_files_hash(), demo::kFormatVersion};
  setup.script = script ? &*script : nullptr;

  // The joiner plays with the host's keys.dat, kept in a private folder of
  // its own so that its own keys.dat stays as it is; every other settings
  // file (the renderer, the window mode, settings.cfg) is read from and
  // written to its own folder, as in a game alone.
  platform::SettingsFolders folders = settings;
  std::unique_ptr<demo::PrivateSettings> private_settings;
  if (role == Role::Joiner) {
    private_settings = demo::PrivateSettings::make(why);
    if (!private_settings) {
      std::fprintf(stderr, "vaultmire: %s\n", why.c_str());
      return 2;
    }
    folders.apart = kKeysFile;
    folders.apart_folder = private_settings->path();
  }

  NetBackend net(real, *link, std::move(setup));
  platform::Platform platform(net, folders);
  platform.set_screenshot_dir(platform::default_screenshot_dir(settings.write));
  auto game = std::make_unique<Game>(platform);
  app::Desktop desktop(o.fullscreen);
  game->program = &desktop;
  // The player's own volumes, picture and captions, on each side.
  desktop.state.settings.player = app::load_settings(platform);
  app::apply_settings(*game, desktop.state.settings.player);
  // Settings opens and closes through the merged input on both sides; its
  // rows are this computer's own player's.
  desktop.state.settings.own = &net.own_input();
  net.watch_settings(&desktop.state.settings.screen);
  game->players = 2;
  game->front.network_game = true;
  game->front.network_message = waiting_text(o, port);
  Run r{o, role, net, platform, desktop.state, nullptr, std::nullopt, folders.apart_folder, settings.write, {}, 0, -1, 0};
  if (const char* nudge = std::getenv(kNudgeVariable)) r.nudge_at = static_cast<std::uint32_t>(std::atoi(nudge));
  try {
    if (!open_game(*game, o)) return 1;
    // Both sides begin as a fresh start does; the opening frames make it a
    // two-player game.
    r.snapshot.emplace(*game);
    r.snapshot->players = 1;
    r.snapshot->front.network_game = false;
    r.game = std::move(game);
    net.watch(r.game.get());
    run_frames(r);
  } catch (const platform::ProgramEnded&) {
  }
  if (net.running()) net.leave();
  demo::DigestLog& log = digests != nullptr ? *digests : r.log;
  if (digests != nullptr) *digests = r.log;
  if (!o.digest_file.empty()) {
    if (const std::string bad = log.save(o.digest_file, o.force); !bad.empty()) {
      std::fprintf(stderr, "vaultmire: cannot write the digests to %s: %s\n", o.digest_file.c_str(), bad.c_str());
      return 1;
    }
  }
  return r.code;
}

}  // namespace vaultmire::net
