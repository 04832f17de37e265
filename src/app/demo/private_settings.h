// The settings folder of a playback: a fresh folder of our own in the
// temporary folder, so whatever the demo's game writes (keys.dat after a
// rebind, api.dat, window.dat) never reaches the player's own files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vaultmire::demo {

class PrivateSettings {
 public:
  // Makes the folder; null, with `error` set to one line, when it cannot be
  // made (the temporary folder missing, full or not writable).
  static std::unique_ptr<PrivateSettings> make(std::string& error);
  // In the given folder instead of the temporary folder.
  static std::unique_ptr<PrivateSettings> make_in(const std::filesystem::path& temp_dir, std::string& error);
  ~PrivateSettings();
  PrivateSettings(const PrivateSettings&) = delete;
  PrivateSettings& operator=(const PrivateSettings&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  PrivateSettings(std::filesystem::path path, int lock_fd) : path_(std::move(path)), lock_fd_(lock_fd) {}

  std::filesystem::path path_;
  int lock_fd_;  // the folder itself, locked while the playback runs
};

// Removes the private folders that playbacks killed before they could clean
// up left in `temp_dir`: only folders named as ours, owned by this user, not
// locked by a playback still running, and never through a link.
void clear_abandoned_private_settings(const std::filesystem::path& temp_dir);
// The same in the temporary folder, when there is one.
void clear_abandoned_private_settings();

}  // namespace vaultmire::demo
