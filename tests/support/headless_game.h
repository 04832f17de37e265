// A game on the headless backend with its settings folder in a fresh
// temporary directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_backend.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace vmtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct HeadlessGame {
  HeadlessGame();

  TempDir settings;
  vaultmire::platform::HeadlessBackend backend;
  vaultmire::platform::Platform platform;
  std::unique_ptr<vaultmire::Game> game;

  // Texts drawn in the frame presented last.
  std::vector<std::string> texts() const;
};

}  // namespace vmtest
