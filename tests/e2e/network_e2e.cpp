// Two real game processes on the loopback address, each driven by its own
// local player (a scripted input file per side): they play in step, leave
// and lose each other as players meet it. Offscreen video and no sound
// device: nothing here needs X.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "e2e/x_session.h"
#include "app/demo/state_digest.h"
#include "app/settings/player_settings.h"
#include "support/headless_game.h"
#include "support/udp_ports.h"

namespace fs = std::filesystem;
using namespace vaultmire;

namespace {

// Virtual-key codes the scripts press.
constexpr int kEscape = 27, kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kShoot = 163, kY = 89,
              kF10 = 121;

struct Hold {
  int from, to, vk;
};

class NetworkE2e : public ::testing::Test {
 protected:
  void SetUp() override { port = std::to_string(vmtest::free_udp_port()); }

  // One side in its own folder (its own settings beside its own copy of the
  // binary), its local player pressing `holds`.
  std::unique_ptr<vme2e::Process> start(const std::string& side, const std::vector<std::string>& args,
                                        const std::vector<Hold>& holds, const std::string& nudge = "",
                                        bool sound = false) {
    const fs::path d = dir.path() / side;
    fs::create_directories(d);
    if (!fs::exists(d / "vaultmire")) fs::copy_file(VAULTMIRE_BINARY, d / "vaultmire");
    std::ofstream script(d / "script");
    for (const Hold& h : holds) script << h.from << ' ' << h.to << ' ' << h.vk << '\n';
    script.close();
    std::vector<std::string> argv{(d / "vaultmire").string(), "--renderer", "software", "--digest",
                                  (d / "digest").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // With `sound`, SDL's disk driver writes what this side's mixer plays to its folder's audio.raw.
    std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0", "SDL_VIDEODRIVER=offscreen",
                                 sound ? "SDL_AUDIODRIVER=disk" : "SDL_AUDIODRIVER=dummy",
                                 "SDL_DISKAUDIOFILE=" + (d / "audio.raw").string(), "TMPDIR=" + dir.path().string(),
                                 "VAULTMIRE_NET_SCRIPT=" + (d / "script").string()};
    if (!nudge.empty()) env.push_back("VAULTMIRE_NET_NUDGE=" + nudge);
    return std::make_unique<vme2e::Process>(argv, env, d / "log");
  }
  std::string log(const std::string& side) const {
    std::ifstream in(dir.path() / side / "log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool heard(const std::string& side) const {
    std::ifstream in(dir.path() / side / "audio.raw", std::ios::binary);
    return std::any_of(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(),
                       [](char b) { return b != 0; });
  }
  void write(const std::string& side, const std::string& name, const std::string& text) {
    fs::create_directories(dir.path() / side);
    std::ofstream(dir.path() / side / name) << text;
  }
  demo::DigestLog digests(const std::string& side) const {
    return demo::DigestLog::load(dir.path() / side / "digest").value_or(demo::DigestLog{});
  }
  // Waits (at most `seconds`) until the side's log holds `text`; the seconds it took.
  std::optional<double> wait_log(const std::string& side, const std::string& text, double seconds) const {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
      if (log(side).find(text) != std::string::npos)
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }

  vmtest::TempDir dir;
  std::string port;
};

// `n` taps of `vk`, `every` frames apart from `from`.
std::vector<Hold> taps(int from, int n, int vk, int every = 8) {
  std::vector<Hold> holds;
  for (int i = 0; i < n; ++i) holds.push_back({from + i * every, from + i * every + 2, vk});
  return holds;
}
std::vector<Hold> operator+(std::vector<Hold> a, const std::vector<Hold>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The longest run of frames in which play held still (the game's state that
// of frame `in_play`, its counters and crew unmoved).
std::size_t longest_hold(const demo::DigestLog& log, std::size_t in_play) {
  std::size_t longest = 0, run = 0;
  const std::uint32_t play = log.frames.at(in_play).field[demo::kShellField];
  for (std::size_t i = 1; i < log.frames.size(); ++i) {
    const demo::Digest &d = log.frames[i], &before = log.frames[i - 1];
    const bool still = d.field[demo::kShellField] == play && before.field[demo::kShellField] == play &&
                       d.field[demo::kStatsField] == before.field[demo::kStatsField] &&
                       d.field[demo::kCrewField] == before.field[demo::kCrewField];
    run = still ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

std::string text_of(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The host chooses New game by keys and turns right; the joiner, with its
// own arrows, turns left and shoots. The joiner's F10 opens Settings on
// both sides and play holds on both; there each side's own keys change its
// own settings (the joiner's master volume and window mode, the host's
// brightness), and the joiner's Escape closes it on both. Then the joiner
// asks to quit and answers Y: both go back to the title in the same frame,
// the joiner ends, and the host, told the other left, leaves the title with
// Escape.
TEST_F(NetworkE2e, TwoComputersPlayTheSameGameFrameForFrame) {
  write("host", "settings.cfg", "master_volume = 50\n");
  auto host = start("host", {"--host", port},
                    std::vector<Hold>{{30, 33, kDown}, {40, 43, kEnter}, {100, 160, kRight}} + taps(220, 4, kDown) +
                        taps(254, 1, kRight) + std::vector<Hold>{{520, 523, kEscape}});
  auto joiner = start("joiner", {"--join", "127.0.0.1:" + port},
                      std::vector<Hold>{{100, 150, kLeft}, {180, 183, kShoot}, {200, 203, kF10}} +
                          taps(220, 1, kDown) + taps(230, 3, kLeft) + taps(260, 5, kDown) + taps(302, 1, kRight) +
                          std::vector<Hold>{{320, 323, kEscape}, {400, 403, kEscape}, {430, 433, kY}});
  // A second joiner is told the game is full and ends at once.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  auto third = start("third", {"--join", "localhost:" + port}, {});
  EXPECT_EQ(third->wait_exit(20), 1);
  EXPECT_NE(log("third").find("the game is full"), std::string::npos) << log("third");

  EXPECT_EQ(joiner->wait_exit(40), 0) << log("joiner");
  EXPECT_EQ(host->wait_exit(20), 0) << log("host");
  EXPECT_NE(log("host").find("The other player left"), std::string::npos) << log("host");

  const demo::DigestLog h = digests("host"), j = digests("joiner");
  ASSERT_GT(h.frames.size(), 300U);
  EXPECT_EQ(h.frames.size(), j.frames.size());
  EXPECT_EQ(demo::first_difference(h, j), "");
  // Play was reached and both players moved: the crew's digest changed often,
  // and the game went through the title, play, the quit screen and the title.
  std::set<std::uint32_t> states, crews;
  for (const demo::Digest& d : h.frames) {
    states.insert(d.field[demo::kShellField]);
    crews.insert(d.field[demo::kCrewField]);
  }
  EXPECT_GE(states.size(), 3U);
  EXPECT_GT(crews.size(), 100U);
  // Settings held play on both sides from the joiner's F10 to its Escape.
  EXPECT_GE(longest_hold(h, 150), 100U);
  EXPECT_LT(longest_hold(h, 150), 140U);
  // Each side's settings are its own, in its own folder.
  const auto host_cfg = app::parse_settings(text_of(dir.path() / "host" / "settings.cfg")).settings;
  const auto joiner_cfg = app::parse_settings(text_of(dir.path() / "joiner" / "settings.cfg")).settings;
  EXPECT_EQ(host_cfg.master_volume, 50);
  EXPECT_EQ(host_cfg.brightness, 1);
  EXPECT_EQ(joiner_cfg.master_volume, 70);
  EXPECT_EQ(joiner_cfg.brightness, 0);
  EXPECT_TRUE(fs::exists(dir.path() / "joiner" / "window.dat")) << "the joiner's Display row, kept";
  EXPECT_FALSE(fs::exists(dir.path() / "host" / "window.dat"));
  EXPECT_FALSE(fs::exists(dir.path() / "joiner" / "keys.dat")) << "the host's keys.dat stays apart";
}

// The same over IPv6, through the bridge on both sides: the host plays, asks
// to quit and answers Y itself, so it goes back to the title with no word of
// the other leaving, and the joiner ends. Each side plays with its own
// settings.cfg: the joiner's silent master volume leaves its sound silent
// while the host's plays, and each names only its own file's bad entry.
TEST_F(NetworkE2e, TwoComputersPlayOverIPv6WithTheirOwnSettings) {
  if (!vmtest::has_ipv6_loopback()) GTEST_SKIP() << "no IPv6 on this machine's loopback (::1): the IPv6 game cannot run";
  write("host", "settings.cfg", "brightness = 9\n");
  write("joiner", "settings.cfg", "master_volume = 0\ncaptions = 7\n");
  auto host = start("host", {"--host", port},
                    {{30, 33, kDown}, {40, 43, kEnter}, {100, 160, kRight}, {240, 243, kEscape}, {270, 273, kY},
                     {330, 333, kEscape}},
                    "", true);
  auto joiner = start("joiner", {"--join", "[::1]:" + port}, {{100, 150, kLeft}, {180, 183, kShoot}}, "", true);
  EXPECT_EQ(joiner->wait_exit(40), 0) << log("joiner");
  EXPECT_EQ(host->wait_exit(20), 0) << log("host");
  const std::string h = log("host"), j = log("joiner");
  EXPECT_EQ(h.find("The other player left"), std::string::npos) << h;
  EXPECT_NE(h.find("brightness"), std::string::npos) << h;
  EXPECT_EQ(h.find("captions"), std::string::npos) << h;
  EXPECT_NE(j.find("captions"), std::string::npos) << j;
  EXPECT_EQ(j.find("brightness"), std::string::npos) << j;
  EXPECT_TRUE(heard("host"));
  EXPECT_FALSE(heard("joiner"));

  const demo::DigestLog hd = digests("host"), jd = digests("joiner");
  ASSERT_GT(hd.frames.size(), 250U);
  EXPECT_EQ(hd.frames.size(), jd.frames.size());
  EXPECT_EQ(demo::first_difference(hd, jd), "");
  std::set<std::uint32_t> crews;
  for (const demo::Digest& d : hd.frames) crews.insert(d.field[demo::kCrewField]);
  EXPECT_GT(crews.size(), 50U);
  if (const auto at = h.find("round trip "); at != std::string::npos)
    std::printf("over IPv6: %s\n", h.substr(at, h.find('\n', at) - at).c_str());
}

// The host is killed mid-game: the joiner reports the lost link within six
// seconds and ends with 0. A joiner ended by SIGTERM is reported as leaving
// to a host, which goes back to its title.
TEST_F(NetworkE2e, LeavingAndLosingTheOtherIsReportedWithinSixSeconds) {
  {
    auto host = start("host", {"--host", port}, {{30, 33, kDown}, {40, 43, kEnter}});
      auto joiner = start("joiner", {"--join", "127.0.0.1:" + port}, {});
    std::this_thread::sleep_for(std::chrono::seconds(4));
    ::kill(-host->pid(), SIGKILL);
    const auto took = wait_log("joiner", "Lost the connection to the other player", 8);
    ASSERT_TRUE(took.has_value()) << log("joiner");
    EXPECT_LT(*took, 6.0);
    std::printf("lost link reported after %.2f s\n", *took);
    EXPECT_EQ(joiner->wait_exit(10), 0);
    host->wait_exit(5);
  }
  port = std::to_string(vmtest::free_udp_port());
  fs::remove_all(dir.path() / "host");
  fs::remove_all(dir.path() / "joiner");
  auto host = start("host", {"--host", port}, {{30, 33, kDown}, {40, 43, kEnter}, {500, 503, kEscape}});
  auto joiner = start("joiner", {"--join", "127.0.0.1:" + port}, {});
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ::kill(joiner->pid(), SIGTERM);
  EXPECT_EQ(joiner->wait_exit(10), 0);
  const auto took = wait_log("host", "The other player left", 8);
  ASSERT_TRUE(took.has_value()) << log("host");
  EXPECT_LT(*took, 6.0);
  EXPECT_EQ(host->wait_exit(30), 0) << log("host");
}

// One side's random generator nudged after frame 100: the digest exchange
// of frame 120 catches it, both sides name the frame and the areas and write
// their side as a demo (the host's under a fresh name: an earlier game's demo
// is kept), and the host's demo plays back as the host's game, Settings
// opened in play and closed by its Close row in the same frames.
TEST_F(NetworkE2e, AGameOutOfStepIsCaughtNamedAndWrittenAsDemos) {
  write("host", "network-host.vmdemo", "an earlier game");
  auto host = start("host", {"--host", port},
                    {{30, 33, kDown}, {40, 43, kEnter}, {60, 62, kF10}, {70, 72, kUp}, {80, 82, kEnter},
                     {300, 303, kEscape}});
  auto joiner = start("joiner", {"--join", "127.0.0.1:" + port}, {}, "100");
  EXPECT_EQ(joiner->wait_exit(30), 1) << log("joiner");
  EXPECT_EQ(host->wait_exit(30), 0) << log("host");
  for (const std::string side : {"host", "joiner"}) {
    const std::string text = log(side);
    const auto line = text.find("Out of step at frame 120: ");
    ASSERT_NE(line, std::string::npos) << text;
    const std::string file = side == "host" ? "network-host-2.vmdemo" : "network-joiner.vmdemo";
    EXPECT_NE(text.find(" differ; this side's game is in " + (dir.path() / side / file).string(), line),
              std::string::npos)
        << text;
    EXPECT_TRUE(fs::exists(dir.path() / side / file));
  }
  std::ifstream earlier(dir.path() / "host" / "network-host.vmdemo");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), std::istreambuf_iterator<char>()), "an earlier game");
  const fs::path d = dir.path() / "host";
  vme2e::Process play({(d / "vaultmire").string(), "--play", (d / "network-host-2.vmdemo").string(), "--renderer",
                       "software", "--digest", (d / "played").string()},
                      {"ASAN_OPTIONS=detect_leaks=0", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                       "TMPDIR=" + dir.path().string()},
                      d / "play.log");
  EXPECT_EQ(play.wait_exit(60), 0);
  const auto played = demo::DigestLog::load(d / "played");
  ASSERT_TRUE(played.has_value());
  EXPECT_GE(played->frames.size(), 120U);
  EXPECT_EQ(demo::first_difference(digests("host"), *played), "");
  EXPECT_GE(longest_hold(*played, 55), 10U) << "Settings held play";
}

}  // namespace
