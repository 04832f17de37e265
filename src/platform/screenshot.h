// Screenshots: the 1024 x 768 frame saved as a PNG named by date and time.
#pragma once

#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/backend.h"

namespace vaultmire::platform {

// The pictures folder as desktop programs find it: $XDG_PICTURES_DIR when it
// is an absolute path, else the XDG_PICTURES_DIR line of user-dirs.dirs (its
// text given), else ~/Pictures; Vaultmire inside it. Without an absolute
// HOME either, the settings folder. Relative paths are ignored.
std::filesystem::path screenshot_dir(const char* xdg_pictures_dir, std::string_view user_dirs, const char* home,
                                     const std::filesystem::path& settings_dir);

// The pictures folder a user-dirs.dirs names ("$HOME/Bilder" or an absolute
// path), or nothing.
std::optional<std::filesystem::path> pictures_dir_of_user_dirs(std::string_view user_dirs, const char* home);

// The same from the environment: $XDG_PICTURES_DIR, then
// $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs), $HOME.
std::filesystem::path default_screenshot_dir(const std::filesystem::path& settings_dir);

// The frame as a PNG file's bytes (opaque RGB), or nothing when libpng fails.
std::optional<std::vector<unsigned char>> encode_png(const Pixels& frame);

// Writes `frame` into `dir` (made if missing) as "Vaultmire YYYY-MM-DD
// HH-MM-SS.png", `copies` times, with " 2", " 3" ... added when a name is
// taken: a file is never overwritten, nor a link followed. The frame is
// encoded once. Returns the files written; says why on standard error when
// one could not be.
std::vector<std::filesystem::path> save_screenshots(const Pixels& frame, const std::filesystem::path& dir,
                                                    const std::tm& when, int copies = 1);

// Saves screenshots on a thread of its own, so the frame loop only copies the
// frame, and keeps every press: each is a file, one line on standard output
// names it. Whatever is queued is saved before it is destroyed.
class ScreenshotSaver {
 public:
  ScreenshotSaver() = default;
  ~ScreenshotSaver();
  ScreenshotSaver(const ScreenshotSaver&) = delete;
  ScreenshotSaver& operator=(const ScreenshotSaver&) = delete;

  // Queues `copies` shots of `frame`; waits while kMaxQueued frames wait
  // already, so a long burst costs time, never memory without end.
  void save(Pixels frame, int copies, std::filesystem::path dir, const std::tm& when);
  // Returns once everything queued is saved.
  void wait();

  static constexpr std::size_t kMaxQueued = 8;

 private:
  struct Job {
    Pixels frame;
    int copies = 1;
    std::filesystem::path dir;
    std::tm when{};
  };
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  bool saving_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vaultmire::platform
