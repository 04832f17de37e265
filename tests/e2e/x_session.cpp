/*
 * Runs programs as child processes and builds a private X display out of two of them, Xvfb and
 * then openbox. The constructor learns the display number through a pipe and keeps it in display_,
 * which stays empty if Xvfb reports nothing. Every later shell command, window search, key, click
 * and screenshot reaches the X server through that string, so ok() has to hold before they mean
 * anything. Input and capture go through external tools run by the shell, and waiting is done by
 * polling with short sleeps.
 */
#include "e2e/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/png_decode.h"

extern char** environ;

namespace vme2e {

namespace {

// The pointers borrow from v, so v must outlive the result unchanged. The closing nullptr is the
// end mark execve needs.
std::vector<char*> c_strings(const std::vector<std::string>& v) {
  std::vector<char*> out;
  for (const std::string& s : v) out.push_back(const_cast<char*>(s.c_str()));
  out.push_back(nullptr);
  return out;
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::filesystem::path& out_file, int stdout_pipe_fd) {
  // Both arrays are built before the fork, so the child allocates nothing between fork and execve.
  auto args = c_strings(argv);
  auto envp = c_strings(env);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 2);
      ::dup2(stdout_pipe_fd >= 0 ? stdout_pipe_fd : out, 1);
    }
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
}

Process::~Process() {
  // Once reaped, the pid may belong to another process, so it must not be signalled. The negative
  // pid kills the whole group the child made with setpgid, including its own children.
  if (pid_ > 0 && !reaped_) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> Process::wait_exit(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      // A death by signal is reported as a shell does it: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pause_ms(20);
  }
  return std::nullopt;
}

XSession::XSession(const std::vector<std::string>& xvfb_options) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // -displayfd picks a free display and writes its number to the pipe.
  std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-nolisten", "tcp",
                                "-screen", "0", "1280x1024x24"};
  argv.insert(argv.end(), xvfb_options.begin(), xvfb_options.end());
  xvfb_ = std::make_unique<Process>(argv, std::vector<std::string>{"PATH=/usr/bin:/bin"},
                                    "/tmp/vaultmire-e2e-xvfb.log", -1);
  ::close(fds[1]);
  // With the parent's write end closed, an Xvfb that dies early ends the read loop at end of file
  // instead of blocking it.
  std::string number;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) return;
  display_ = ":" + number;
  wm_ = std::make_unique<Process>(std::vector<std::string>{"/usr/bin/openbox"}, env());
  // Up to 100 tries, 50 ms apart, let openbox start answering; the session goes on even if it
  // never does.
  for (int i = 0; i < 100 && sh("wmctrl -m >/dev/null 2>&1") != 0; ++i) pause_ms(50);
}

XSession::~XSession() {
  // The window manager goes first, while its display still exists.
  wm_.reset();
  xvfb_.reset();
}

std::vector<std::string> XSession::env(const std::vector<std::string>& extra) const {
  std::vector<std::string> out{"DISPLAY=" + display_, "PATH=/usr/bin:/bin", "HOME=/tmp"};
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

int XSession::sh(const std::string& command) const {
  // The assignment applies to the first simple command only; later ones in a pipeline or list do
  // not get it.
  const std::string full = "DISPLAY=" + display_ + " " + command;
  const int rc = std::system(full.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string XSession::sh_out(const std::string& command) const {
  const std::string full = "DISPLAY=" + display_ + " " + command;
  std::string out;
  if (FILE* f = ::popen(full.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, f) != nullptr) out += buf;
    ::pclose(f);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

std::string XSession::wait_window(const std::string& name, double seconds) const {
  // Ten tries a second: 2.5 seconds gives 25, and anything under 0.1 gives none.
  const int tries = static_cast<int>(seconds * 10);
  for (int i = 0; i < tries; ++i) {
    std::string id = sh_out("xdotool search --name '^" + name + "$' 2>/dev/null | head -n 1");
    if (!id.empty()) return id;
    pause_ms(100);
  }
  return {};
}

void XSession::tap_key(const std::string& keysym) const {
  // A press held across several frames, as a player holds one: a loaded
  // machine may run the sanitized game at a few frames a second. (Quick taps
  // count too; the tests that need them use xdotool key or click.)
  sh("xdotool keydown " + keysym + " sleep 0.3 keyup " + keysym + " sleep 0.2");
}

void XSession::click(const std::string& window, const std::string& xy) const {
  // xy is left unquoted so that the shell splits "512 266" into two arguments.
  sh("xdotool mousemove --window " + window + " " + xy + " sleep 0.2 mousedown 1 sleep 0.3 mouseup 1 sleep 0.2");
}

bool XSession::Shot::lit(int x, int y) const {
  // Four bytes a pixel, row by row: at width 1280, (1, 2) starts at byte 10244. The caller must
  // keep x and y inside the picture.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return rgba[i] > 40 || rgba[i + 1] > 40 || rgba[i + 2] > 40;
}

XSession::Shot XSession::screenshot(const std::filesystem::path& png) const {
  Shot shot;
  sh("import -window root png24:" + png.string() + " 2>/dev/null");
  FILE* f = std::fopen(png.c_str(), "rb");
  // A file that can't be opened or decoded yields a Shot of size 0 x 0.
  if (f == nullptr) return shot;
  std::vector<unsigned char> bytes;
  unsigned char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  if (auto decoded = vaultmire::platform::decode_png(bytes)) {
    shot.width = decoded->pixels.width;
    shot.height = decoded->pixels.height;
    shot.rgba = std::move(decoded->pixels.rgba);
  }
  return shot;
}

}  // namespace vme2e
