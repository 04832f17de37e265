// A private X display for end-to-end tests: Xvfb, a window manager, the game
// binary started like a player starts it, and xdotool to drive it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vme2e {

// A child process with its own environment; killed when dropped.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const std::filesystem::path& out_file = "/dev/null", int stdout_pipe_fd = -1);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  pid_t pid() const { return pid_; }
  // The exit code once it has ended within `seconds`, else nothing.
  std::optional<int> wait_exit(double seconds);

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

class XSession {
 public:
  // Starts Xvfb at 1280 x 1024 (with these extra options) and openbox.
  explicit XSession(const std::vector<std::string>& xvfb_options = {});
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  std::vector<std::string> env(const std::vector<std::string>& extra = {}) const;

  // Runs a shell command with DISPLAY set; returns its exit code.
  int sh(const std::string& command) const;
  std::string sh_out(const std::string& command) const;
  // Waits until a window with exactly this name exists; returns its id.
  std::string wait_window(const std::string& name, double seconds) const;
  // Holds a key, named by its X keysym, for 80 ms.
  void tap_key(const std::string& keysym) const;
  // Moves the mouse to "X Y" in the window and clicks the left button.
  void click(const std::string& window, const std::string& xy) const;
  // A screenshot of the whole screen, RGBA.
  struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool lit(int x, int y) const;
  };
  Shot screenshot(const std::filesystem::path& png) const;

 private:
  std::string display_;
  std::unique_ptr<Process> xvfb_;
  std::unique_ptr<Process> wm_;
};

}  // namespace vme2e
