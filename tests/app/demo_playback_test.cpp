// Recording and playback at the backend boundary: a game recorded on one
// backend plays back to the same game, whatever the real keyboard, mouse and
// keys.dat say; a recording cut short plays up to where it stopped; Escape
// held for a second stops a playback; and the command line around it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/command_line.h"
#include "app/desktop.h"
#include "app/session.h"
#include "demos/demo_bot.h"
#include "shell/input.h"
#include "shell/version.h"

namespace {

using namespace vaultmire;
using vmtest::DemoBot;

constexpr int kShoot = 163, kRight = 39, kUp = 38;
using vaultmire::shell::kEscapeKey;
using vaultmire::shell::kYesKey;

// A short game: the title, a new game, turning and shooting, Escape and Y
// back to the title, and Exit. Digests are taken after every frame.
struct Recorded {
  demo::DigestLog digests;
  std::vector<std::size_t> file_size;  // after each frame
  std::vector<std::uint8_t> killed_at_300;
};

Recorded record_game(const std::filesystem::path& file, std::optional<std::vector<std::uint8_t>> keys_file,
                     int shoot_key) {
  Recorded r;
  DemoBot bot(file, 5000, std::move(keys_file));
  bot.after_frame = [&] {
    r.digests.frames.push_back(demo::digest_of(*bot.game));
    if (r.digests.frames.size() == 300) {
      std::ifstream in(file, std::ios::binary);
      r.killed_at_300.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  };
  bot.idle(10);
  bot.click_menu(1);
  for (int i = 0; i < 240; ++i) bot.frame(i % 3 == 0 ? std::set<int>{kRight, kUp} : std::set<int>{kRight});
  for (int i = 0; i < 8; ++i) bot.tap(shoot_key);
  bot.idle(100);
  bot.tap(kEscapeKey);
  bot.tap(kYesKey);
  bot.idle(20);
  bot.click_menu(4);
  EXPECT_TRUE(bot.ended);
  return r;
}

demo::Demo read(const std::filesystem::path& file) {
  auto got = demo::load_demo(file, shell::kGameVersion);
  EXPECT_TRUE(got.demo) << got.error;
  return got.demo ? *got.demo : demo::Demo{};
}

TEST(DemoPlayback, PlaysTheRecordedGameFrameForFrameWhateverTheRealInputSays) {
  vmtest::TempDir dir;
  const Recorded rec = record_game(dir.path() / "a.vmdemo", std::nullopt, kShoot);
  ASSERT_GT(rec.digests.frames.size(), 400U);
  const demo::Demo d = read(dir.path() / "a.vmdemo");
  EXPECT_TRUE(d.finished);
  platform::HeadlessBackend quiet;
  EXPECT_EQ(demo::first_difference(rec.digests, app::replay(quiet, d, platform::Driver::Direct3D7)), "");
  // Keys, buttons and a close request on the real backend change nothing.
  platform::HeadlessBackend busy;
  busy.keys_held = {kShoot, 37, 40, 89};
  busy.buttons_held[1] = true;
  busy.mouse_at_x = 300;
  busy.close_request = true;
  EXPECT_EQ(demo::first_difference(rec.digests, app::replay(busy, d, platform::Driver::OpenGL)), "");
}

// The keyboard menus work from the reads the game makes anyway, so a game
// steered through the title and the options by keys plays back exactly.
TEST(DemoPlayback, MenusSteeredByKeysPlayBackTheSame) {
  constexpr int kDown = 40, kEnter = 13, kSpace = 32, kUpKey = 38;
  vmtest::TempDir dir;
  demo::DigestLog digests;
  {
    DemoBot bot(dir.path() / "keys.vmdemo", 7000);
    bot.after_frame = [&] { digests.frames.push_back(demo::digest_of(*bot.game)); };
    bot.idle(5);
    for (const int k : {kDown, kDown, kEnter}) bot.tap(k);  // two players
    for (const int k : {kDown, kSpace}) bot.tap(k);         // Options
    bot.idle(2);
    for (const int k : {kDown, kEnter, 66}) bot.tap(k);     // player 1's Left is B
    for (const int k : {kDown, kUpKey}) bot.tap(k);         // Up, and back to Left
    bot.tap(kEscapeKey);                                     // back to the title
    bot.idle(2);
    for (const int k : {kDown, kEnter}) bot.tap(k);         // New game
    bot.idle(30);
    EXPECT_EQ(bot.game->players, 2);
    EXPECT_EQ(bot.game->front.key_bindings[1][1], 66);
    EXPECT_EQ(bot.game->game_state, 1);
  }
  const demo::Demo d = read(dir.path() / "keys.vmdemo");
  platform::HeadlessBackend backend;
  EXPECT_EQ(demo::first_difference(digests, app::replay(backend, d, platform::Driver::Direct3D7)), "");
}

// A demo keeps no raw pad presses, so a pad row of Settings waits in the
// recording as it will in the playback: the real pad's button is not taken,
// the first Escape keeps the old one and the second closes, in both, and
// play goes on at the same frame.
TEST(DemoPlayback, APadRowOfSettingsWaitsAlikeInTheRecordingAndThePlayback) {
  constexpr int kDown = 40, kEnter = 13;
  vmtest::TempDir dir;
  demo::DigestLog digests;
  {
    DemoBot bot(dir.path() / "pad.vmdemo", 9000);
    bot.after_frame = [&] { digests.frames.push_back(demo::digest_of(*bot.game)); };
    bot.idle(5);
    bot.click_menu(1);  // New game
    bot.idle(20);
    bot.tap(app::kF10Key);
    for (int i = 0; i < app::kRowFirstPad; ++i) bot.tap(kDown);
    bot.tap(kEnter);  // pad 1's Shoot waits
    bot.hb.pad_pressed[0] = platform::PadLayout::RightShoulder;
    bot.idle(2);
    bot.tap(kEscapeKey);
    bot.tap(kEscapeKey);
    bot.idle(30);
    EXPECT_EQ(bot.desktop.state.settings.player.pad_buttons[0][app::kPadShoot], platform::PadLayout::A);
    EXPECT_FALSE(bot.desktop.state.settings.screen.open);
    EXPECT_EQ(bot.game->game_state, 1);
  }
  const demo::Demo d = read(dir.path() / "pad.vmdemo");
  platform::HeadlessBackend quiet;
  EXPECT_EQ(demo::first_difference(digests, app::replay(quiet, d, platform::Driver::Direct3D7)), "");
  // Nor does the pad of whoever watches the playback.
  platform::HeadlessBackend busy;
  busy.script = [](platform::HeadlessBackend& b, int) { b.pad_pressed[0] = platform::PadLayout::RightShoulder; };
  EXPECT_EQ(demo::first_difference(digests, app::replay(busy, d, platform::Driver::Direct3D7)), "");
}

TEST(DemoPlayback, KeysDatTravelsWithTheDemo) {
  vmtest::TempDir dir;
  // Player 1 shoots with K in this keys.dat; the playback's own folder has none.
  std::vector<std::uint8_t> keys;
  auto put = [&](int v) {
    for (int i = 0; i < 4; ++i) keys.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
  };
  put(41);
  for (int v : {37, 38, 39, 40, 75, 161, 13, 189, 65, 87, 68, 83, 81, 220, 9, 20}) put(v);
  const Recorded rec = record_game(dir.path() / "k.vmdemo", keys, 75);
  const demo::Demo d = read(dir.path() / "k.vmdemo");
  ASSERT_TRUE(d.keys_file);
  EXPECT_EQ(*d.keys_file, keys);
  platform::HeadlessBackend backend;
  EXPECT_EQ(demo::first_difference(rec.digests, app::replay(backend, d, platform::Driver::Direct3D7)), "");
}

TEST(DemoPlayback, AKilledRecordingPlaysUpToItsLastWholeFrame) {
  vmtest::TempDir dir;
  const Recorded rec = record_game(dir.path() / "a.vmdemo", std::nullopt, kShoot);
  std::ofstream(dir.path() / "killed.vmdemo", std::ios::binary)
      .write(reinterpret_cast<const char*>(rec.killed_at_300.data()),
             static_cast<std::streamsize>(rec.killed_at_300.size()));
  const demo::Demo d = read(dir.path() / "killed.vmdemo");
  EXPECT_FALSE(d.finished);
  platform::HeadlessBackend backend;
  demo::DigestLog played = app::replay(backend, d, platform::Driver::Direct3D7);
  // The frames written by then: the game's own, up to the last one.
  ASSERT_GE(played.frames.size(), 295U);
  ASSERT_LE(played.frames.size(), 300U);
  demo::DigestLog expected = rec.digests;
  expected.frames.resize(played.frames.size());
  EXPECT_EQ(demo::first_difference(expected, played), "");
}

TEST(DemoPlayback, EscapeHeldForASecondStopsAPlayback) {
  vmtest::TempDir dir, own;
  record_game(dir.path() / "a.vmdemo", std::nullopt, kShoot);
  app::Options o;
  o.mode = app::Options::Mode::Play;
  o.demo_file = (dir.path() / "a.vmdemo").string();
  app::SessionFiles files;
  ASSERT_EQ(app::open_session_files(o, files), "");
  platform::HeadlessBackend backend;
  backend.keys_held = {kEscapeKey};
  demo::DigestLog played;
  EXPECT_EQ(app::run_session(o, std::move(files), backend, platform::SettingsFolders{own.path(), {}}, &played), 0);
  // Paced at 60 frames a second on the virtual clock: about one second.
  EXPECT_GE(played.frames.size(), 55U);
  EXPECT_LE(played.frames.size(), 65U);
  EXPECT_FALSE(std::filesystem::exists(own.path() / "keys.dat"));  // the player's folder is left alone
}

// TMPDIR pointed somewhere for one test.
class TempFolderAt {
 public:
  explicit TempFolderAt(const std::string& dir) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  ~TempFolderAt() {
    if (old_) ::setenv("TMPDIR", old_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> old_;
};

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

app::Options play_options(const std::filesystem::path& demo) {
  app::Options o;
  o.mode = app::Options::Mode::Play;
  o.demo_file = demo.string();
  return o;
}

// With no private folder to be had, a playback is refused with one line: it
// never falls back to the player's folder or the current one, nor aborts.
TEST(DemoPlayback, NoPrivateFolderNoPlayback) {
  vmtest::TempDir dir, own;
  record_game(dir.path() / "a.vmdemo", std::nullopt, kShoot);
  const TempFolderAt nowhere("/nonexistent");
  const app::Options o = play_options(dir.path() / "a.vmdemo");
  app::SessionFiles files;
  const std::string error = app::open_session_files(o, files);
  EXPECT_NE(error.find("no private settings folder"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // Handed a demo without one, the session refuses too.
  app::SessionFiles bare;
  bare.demo = read(dir.path() / "a.vmdemo");
  platform::HeadlessBackend backend;
  EXPECT_EQ(app::run_session(o, std::move(bare), backend, platform::SettingsFolders{own.path(), {}}), 2);
  EXPECT_TRUE(names_in(own.path()).empty());
}

// The digests never land on the demo itself nor over a file unasked, and
// that is said before anything runs.
TEST(DemoPlayback, DigestsAreRefusedOverTheDemoOrAnExistingFile) {
  vmtest::TempDir dir;
  record_game(dir.path() / "a.vmdemo", std::nullopt, kShoot);
  std::ofstream(dir.path() / "old.digest") << "x";
  struct Case {
    app::Options::Mode mode;
    std::string digest;
    bool force;
    const char* says;
  };
  const Case cases[] = {
      {app::Options::Mode::Play, (dir.path() / "a.vmdemo").string(), true, "it is the demo itself"},
      {app::Options::Mode::Record, (dir.path() / "." / "a.vmdemo").string(), true, "it is the demo itself"},
      {app::Options::Mode::Timedemo, (dir.path() / "old.digest").string(), false, "--force replaces it"},
      {app::Options::Mode::Play, (dir.path() / "old.digest").string(), true, ""},
  };
  for (const Case& c : cases) {
    app::Options o = play_options(dir.path() / "a.vmdemo");
    o.mode = c.mode;
    o.digest_file = c.digest;
    o.force = c.force;
    app::SessionFiles files;
    const std::string error = app::open_session_files(o, files);
    if (c.says[0] == '\0') EXPECT_EQ(error, "");
    else EXPECT_NE(error.find(c.says), std::string::npos) << c.digest << ": " << error;
  }
  EXPECT_TRUE(read(dir.path() / "a.vmdemo").finished) << "the demo is untouched";
}

// A close request (the close button; SDL makes SIGTERM and SIGINT one) ends
// a playback at once, with exit code 0, and its private folder goes with it.
TEST(DemoPlayback, ACloseRequestEndsAPlaybackAtOnce) {
  vmtest::TempDir dir, own, temp;
  record_game(dir.path() / "a.vmdemo", std::nullopt, kShoot);
  const TempFolderAt here(temp.path().string());
  for (const auto mode : {app::Options::Mode::Play, app::Options::Mode::Timedemo}) {
    app::Options o = play_options(dir.path() / "a.vmdemo");
    o.mode = mode;
    app::SessionFiles files;
    ASSERT_EQ(app::open_session_files(o, files), "");
    EXPECT_EQ(names_in(temp.path()).size(), 1U) << "the private folder";
    platform::HeadlessBackend backend;
    backend.close_request = true;
    demo::DigestLog played;
    EXPECT_EQ(app::run_session(o, std::move(files), backend, platform::SettingsFolders{own.path(), {}}, &played), 0);
    EXPECT_LE(played.frames.size(), 1U);
    EXPECT_TRUE(names_in(temp.path()).empty()) << names_in(temp.path()).front();
  }
}

// Folders a killed playback left behind go at the next start; nothing else
// does: not another's, not one still in use, not through a link.
TEST(DemoPlayback, AbandonedPrivateFoldersAreCleared) {
  namespace fs = std::filesystem;
  vmtest::TempDir temp, outside;
  std::ofstream(outside.path() / "keep") << "x";
  const auto folder = [&](const std::string& name) {
    fs::create_directories(temp.path() / name / "sub");
    std::ofstream(temp.path() / name / "keys.dat") << "x";
    std::ofstream(temp.path() / name / "sub" / "f") << "x";
    fs::create_symlink(outside.path(), temp.path() / name / "sub" / "out");
    return temp.path() / name;
  };
  folder("vaultmire-demo-999999999-aaaaaa");                                  // its process is gone
  folder("vaultmire-demo-" + std::to_string(::getpid()) + "-bbbbbb");         // its process runs
  ::chown(folder("vaultmire-demo-999999998-cccccc").c_str(), 12345, 12345);  // another user's
  folder("vaultmire-demo-999999997-dddddd");
  const int held = ::open((temp.path() / "vaultmire-demo-999999997-dddddd").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);                                       // a playback still at it
  fs::create_symlink(outside.path(), temp.path() / "vaultmire-demo-999999996-eeeeee");
  folder("vaultmire-demos-999999999-ffffff");                                 // not our name
  std::string why;
  auto live = demo::PrivateSettings::make_in(temp.path(), why);
  ASSERT_TRUE(live) << why;
  const std::string live_name = live->path().filename().string();

  demo::clear_abandoned_private_settings(temp.path());
  std::vector<std::string> want{"vaultmire-demo-" + std::to_string(::getpid()) + "-bbbbbb",
                                "vaultmire-demo-999999996-eeeeee", "vaultmire-demo-999999997-dddddd",
                                "vaultmire-demo-999999998-cccccc", "vaultmire-demos-999999999-ffffff", live_name};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(names_in(temp.path()), want);
  EXPECT_EQ(names_in(outside.path()), std::vector<std::string>{"keep"});
  ::close(held);
  live.reset();
  EXPECT_FALSE(fs::exists(temp.path() / live_name));
}

// A first start shows the how-to-play card by itself; a recording (like a
// playback) plays the game alone, with no card over its title.
TEST(DemoPlayback, TheFirstStartsCardNeverOpensByItselfInADemo) {
  for (const auto mode : {app::Options::Mode::Normal, app::Options::Mode::Record}) {
    vmtest::TempDir dir, own;
    app::Options o;
    o.mode = mode;
    o.renderer = platform::Driver::Direct3D7;
    o.demo_file = (dir.path() / "first.vmdemo").string();
    app::SessionFiles files;
    ASSERT_EQ(app::open_session_files(o, files), "");
    platform::HeadlessBackend backend;
    bool card = false;
    backend.script = [&card](platform::HeadlessBackend& b, int n) {
      for (const auto& c : b.last_frame()) card = card || c.text == "HOW TO PLAY";
      if (n >= 5) b.close_request = true;
    };
    EXPECT_EQ(app::run_session(o, std::move(files), backend, platform::SettingsFolders{own.path(), {}}), 0);
    EXPECT_EQ(card, mode == app::Options::Mode::Normal);
  }
}

TEST(CommandLine, OptionsAndMistakes) {
  using Mode = app::Options::Mode;
  struct Case {
    std::vector<std::string_view> args;
    Mode mode;
    const char* error;  // part of the message, "" for none
  };
  const Case cases[] = {
      {{}, Mode::Normal, ""},
      {{"--help"}, Mode::Help, ""},
      {{"--record", "a.vmdemo"}, Mode::Record, ""},
      {{"--play", "a.vmdemo", "--renderer", "software"}, Mode::Play, ""},
      {{"--timedemo", "a.vmdemo", "--digest", "d"}, Mode::Timedemo, ""},
      {{"--renderer", "opengl"}, Mode::Normal, ""},
      {{"--version"}, Mode::Version, ""},
      {{"--window", "--renderer", "opengl"}, Mode::Normal, ""},
      {{"--fullscreen", "--window"}, Mode::Normal, ""},
      {{"--windowed"}, Mode::Normal, "unknown option '--windowed'"},
      {{"--play"}, Mode::Normal, "--play needs a file"},
      {{"--renderer", "d3d"}, Mode::Normal, "unknown renderer 'd3d'"},
      {{"--play", "a", "--record", "b"}, Mode::Play, "choose one"},
      {{"--record", "a", "--force"}, Mode::Record, ""},
  };
  for (const Case& c : cases) {
    const auto parsed = app::parse_command_line(c.args);
    if (c.error[0] == '\0') {
      EXPECT_EQ(parsed.error, "");
      EXPECT_EQ(parsed.options.mode, c.mode);
    } else {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
      EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
  }
  EXPECT_EQ(app::parse_command_line(std::vector<std::string_view>{"--fullscreen", "--window"}).options.fullscreen,
            std::optional<bool>(false)) << "the last of the two wins";
  EXPECT_EQ(app::version_text(), "Vaultmire 1.02") << "the version the title shows";
  const auto full = app::parse_command_line(std::vector<std::string_view>{"--play", "x", "--renderer", "software"});
  EXPECT_EQ(full.options.demo_file, "x");
  EXPECT_EQ(full.options.renderer, platform::Driver::Direct3D7);
  EXPECT_TRUE(app::parse_command_line(std::vector<std::string_view>{"--force", "--record", "a"}).options.force);
  for (const char* option : {"--record", "--play", "--timedemo", "--renderer", "--digest", "--force"})
    EXPECT_NE(app::usage_text().find(option), std::string::npos) << option;
}

TEST(CommandLine, TimedemoSummary) {
  std::vector<double> ms(100, 10.0);
  ms[99] = 50.0;
  ms[98] = 20.0;
  EXPECT_EQ(app::timedemo_summary(ms),
            "timedemo: 100 frames, 1.05 s, 95.2 fps; frame ms p50 10.00 p95 10.00 p99 20.00 worst 50.00");
}

}  // namespace
