// A demo recorded with the real binary under Xvfb, played like a player plays,
// gives the same game played back in the real binary, on the other renderer
// and on the headless backend: the digests of every frame agree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>

#include "app/demo/state_digest.h"
#include "app/session.h"
#include "e2e/x_session.h"
#include "platform/headless_backend.h"
#include "shell/version.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;
using namespace vaultmire;

namespace {

class DemoE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    fs::copy_file(VAULTMIRE_BINARY, dir.path() / "vaultmire");
  }
  std::unique_ptr<vme2e::Process> start(const std::vector<std::string>& args, const std::string& log,
                                        const std::string& tmpdir = "") {
    std::vector<std::string> argv{(dir.path() / "vaultmire").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};
    if (!tmpdir.empty()) env.push_back("TMPDIR=" + tmpdir);
    return std::make_unique<vme2e::Process>(argv, x.env(env), dir.path() / log);
  }
  std::string path(const std::string& name) const { return (dir.path() / name).string(); }
  std::string text(const std::string& name) const {
    std::ifstream in(dir.path() / name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Screenshots until the middle of the screen shows the warm title panel.
  void wait_for_title() {
    for (int i = 0; i < 120; ++i) {
      const auto shot = x.screenshot(dir.path() / "shot.png");
      int warm = 0;
      for (int yy = 280; yy < 740; yy += 4)
        for (int xx = 330; xx < 950; xx += 4) {
          if (shot.width != 1280) continue;
          const unsigned char* p = &shot.rgba[(static_cast<std::size_t>(yy) * shot.width + xx) * 4];
          warm += p[0] > p[2] + 4 ? 1 : 0;
        }
      if (warm > 155 * 115 / 2) return;
      x.sh("sleep 0.5");
    }
  }

  vme2e::XSession x;
  vmtest::TempDir dir;
};

// A point of the 1024 x 768 frame in the 1280 x 1024 window (scaled by 1.25,
// bars of 32 above and below).
std::string at(int fx, int fy) { return std::to_string(fx * 5 / 4) + " " + std::to_string(32 + fy * 5 / 4); }

TEST_F(DemoE2e, ARecordedGamePlaysBackTheSameEverywhere) {
  auto rec = start({"--record", path("game.vmdemo"), "--digest", path("recorded.digest")}, "record.log");
  const std::string launcher = x.wait_window("Vaultmire - Startup Menu", 15);
  ASSERT_FALSE(launcher.empty());
  x.sh("sleep 1");
  x.click(launcher, "240 125");  // Play, with the software driver a first start on llvmpipe offers
  const std::string window = x.wait_window("Vaultmire", 20);
  ASSERT_FALSE(window.empty());
  wait_for_title();
  x.click(window, at(512, 266));  // New game
  x.sh("sleep 1");
  x.sh("xdotool keydown Right sleep 1.2 keyup Right");
  x.sh("xdotool keydown Up sleep 0.4 keyup Up");
  x.tap_key("Escape");
  x.sh("sleep 0.5");
  x.tap_key("y");
  x.sh("sleep 0.5");
  x.tap_key("Escape");  // the title menu's Escape ends the game
  ASSERT_EQ(rec->wait_exit(60), std::optional<int>(0)) << text("record.log");
  const auto recorded = demo::DigestLog::load(path("recorded.digest"));
  ASSERT_TRUE(recorded);
  ASSERT_GT(recorded->frames.size(), 120U);
  std::set<std::uint32_t> states;  // the title, play, the quit screen
  for (const auto& f : recorded->frames) states.insert(f.field[demo::kShellField]);
  EXPECT_GE(states.size(), 3U) << "the recorded run never reached play";

  // The real binary, paced, on the renderer it was recorded with.
  auto play = start({"--play", path("game.vmdemo"), "--digest", path("played.digest")}, "play.log");
  ASSERT_EQ(play->wait_exit(120), std::optional<int>(0)) << text("play.log");
  // The other renderer, as fast as it goes.
  auto timed = start({"--timedemo", path("game.vmdemo"), "--renderer", "opengl", "--digest", path("timed.digest")},
                     "timed.log");
  ASSERT_EQ(timed->wait_exit(120), std::optional<int>(0)) << text("timed.log");
  EXPECT_NE(text("timed.log").find("timedemo: "), std::string::npos) << text("timed.log");
  // And headless, here.
  const auto read = demo::load_demo(path("game.vmdemo"), shell::kGameVersion);
  ASSERT_TRUE(read.demo) << read.error;
  platform::HeadlessBackend headless;
  const demo::DigestLog here = app::replay(headless, *read.demo, platform::Driver::OpenGL);

  for (const char* name : {"played.digest", "timed.digest"}) {
    const auto other = demo::DigestLog::load(path(name));
    ASSERT_TRUE(other) << name;
    EXPECT_EQ(demo::first_difference(*recorded, *other), "") << name;
  }
  EXPECT_EQ(demo::first_difference(*recorded, here), "") << "headless";
}

// A playback or a recording ends at once, with exit code 0, on SIGTERM,
// SIGINT or the close button, and takes its private settings folder with it;
// with no temporary folder to make one in, a playback is refused in one line.
TEST_F(DemoE2e, SignalsAndTheCloseButtonEndADemoAtOnce) {
  const fs::path tmp = dir.path() / "tmp";
  fs::create_directory(tmp);
  const std::string demo = (fs::path(VAULTMIRE_SOURCE_DIR) / "tests" / "demos" / "five_paintings.vmdemo").string();
  const auto private_folders = [&] { return std::distance(fs::directory_iterator(tmp), fs::directory_iterator()); };
  // First, while the player's folder (beside the binary) is still empty.
  auto refused = start({"--timedemo", demo}, "refused.log", "/nonexistent");
  EXPECT_EQ(refused->wait_exit(20), std::optional<int>(2));
  EXPECT_NE(text("refused.log").find("no private settings folder"), std::string::npos) << text("refused.log");
  EXPECT_FALSE(fs::exists(dir.path() / "keys.dat"));
  EXPECT_FALSE(fs::exists(dir.path() / "api.dat"));
  struct Case {
    std::vector<std::string> args;
    const char* ending;  // "TERM", "INT" or "close"
  };
  const Case cases[] = {
      {{"--play", demo}, "TERM"},
      {{"--timedemo", demo, "--renderer", "software"}, "INT"},
      {{"--play", demo, "--renderer", "software"}, "close"},
      {{"--record", path("rec.vmdemo"), "--renderer", "software"}, "TERM"},
  };
  for (const Case& c : cases) {
    const std::string what = c.args[0] + " " + c.ending;
    auto game = start(c.args, "signal.log", tmp.string());
    ASSERT_FALSE(x.wait_window("Vaultmire", 30).empty()) << what << ": " << text("signal.log");
    x.sh("sleep 2");
    if (c.args[0] != "--record") {
      EXPECT_EQ(private_folders(), 1) << what;
    }
    if (std::string(c.ending) == "close") ASSERT_EQ(x.sh("wmctrl -c Vaultmire"), 0);
    else ::kill(game->pid(), std::string(c.ending) == "TERM" ? SIGTERM : SIGINT);
    EXPECT_EQ(game->wait_exit(20), std::optional<int>(0)) << what << ": " << text("signal.log");
    EXPECT_EQ(private_folders(), 0) << what;
    x.sh("sleep 0.5");
  }
  const auto recorded = demo::load_demo(path("rec.vmdemo"), shell::kGameVersion);
  ASSERT_TRUE(recorded.demo) << recorded.error;
  EXPECT_TRUE(recorded.demo->finished) << "a recording ended by a signal ends cleanly";

  // A FIFO as the recording's name is refused at once, never opened.
  ASSERT_EQ(::mkfifo(path("fifo.vmdemo").c_str(), 0644), 0);
  auto fifo = start({"--record", path("fifo.vmdemo")}, "fifo.log");
  EXPECT_EQ(fifo->wait_exit(20), std::optional<int>(2));
  EXPECT_NE(text("fifo.log").find("it is a FIFO"), std::string::npos) << text("fifo.log");
}

}  // namespace
