// The idle title as a player meets it: the real game binary on the software
// driver, offscreen, left on the title menu; the share of one core the whole
// process uses (every thread, from the kernel's own accounting) once start-up
// is over. With VAULTMIRE_BASELINE naming another build of the game, the two
// run in turn, pair by pair, and the ratio of their shares is reported too:
// on a shared machine only a ratio measured in one run means much.
//
// Each run is a copy of the binary in a folder of its own, where it keeps its
// settings: a first start, which opens the how-to-play card over the menu, or
// a later one (an api.dat beside it), which shows the menu alone. The folder
// the build left the binary in, and what a player saved there, change neither.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// User plus system seconds of every thread of process `pid` so far.
double cpu_seconds_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end_of_name = text.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  std::istringstream fields(text.substr(end_of_name + 2));
  std::string field;
  double utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

enum class Start { First, Later };

// Percent of a core `binary` uses on the idle title over `seconds`, after
// two seconds of start-up; negative when it could not be measured.
double idle_title_share(const std::string& binary, double seconds, Start start) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / ("vaultmire-idle-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  const std::filesystem::path copy = home / "vaultmire";
  std::error_code copied;
  std::filesystem::copy_file(binary, copy, copied);
  if (copied) return -1;
  if (start == Start::Later) {
    // The launcher's choice as it saves it: the mark, then the driver.
    const std::int32_t api[] = {2232, 1};
    std::ofstream(home / "api.dat", std::ios::binary).write(reinterpret_cast<const char*>(api), sizeof api);
  }
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    if (v.rfind("SDL_VIDEODRIVER=", 0) != 0 && v.rfind("SDL_AUDIODRIVER=", 0) != 0 && v.rfind("HOME=", 0) != 0 &&
        v.rfind("XDG_CONFIG_HOME=", 0) != 0)
      env_text.push_back(v);
  }
  // Its settings go to a folder of its own, not the player's.
  env_text.insert(env_text.end(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "HOME=" + home.string(),
                                   "XDG_CONFIG_HOME=" + home.string()});
  std::vector<char*> env;
  for (std::string& v : env_text) env.push_back(v.data());
  env.push_back(nullptr);
  std::string renderer = "--renderer", software = "software", program = copy.string();
  char* argv[] = {program.data(), renderer.data(), software.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, env.data()) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  double share = -1;
  if (started) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu0 = cpu_seconds_of(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu1 = cpu_seconds_of(pid);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    if (cpu0 >= 0 && cpu1 >= cpu0) share = 100.0 * (cpu1 - cpu0) / wall;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  std::filesystem::remove_all(home);
  return share;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Argument 0: a first start (the card over the menu); 1: a later one.
void BM_IdleTitleProcess(benchmark::State& state) {
  const Start start = state.range(0) == 0 ? Start::First : Start::Later;
  const char* baseline = std::getenv("VAULTMIRE_BASELINE");
  std::vector<double> ours, theirs, ratios;
  for (auto _ : state) {
    for (int pair = 0; pair < 3; ++pair) {
      const double a = idle_title_share(VAULTMIRE_BINARY, 5, start);
      if (a < 0) {
        state.SkipWithError("the game did not start");
        return;
      }
      ours.push_back(a);
      if (baseline == nullptr) continue;
      const double b = idle_title_share(baseline, 5, start);
      if (b <= 0) {
        state.SkipWithError("the baseline did not start");
        return;
      }
      theirs.push_back(b);
      ratios.push_back(a / b);
    }
  }
  state.counters["process_cpu_pct"] = median(ours);
  if (baseline != nullptr) {
    state.counters["baseline_cpu_pct"] = median(theirs);
    state.counters["ratio"] = median(ratios);
  }
  state.SetLabel(start == Start::First ? "software, offscreen, first start: the card over the menu"
                                        : "software, offscreen, the menu");
}
BENCHMARK(BM_IdleTitleProcess)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
