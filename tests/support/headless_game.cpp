/*
 * Sets up a throwaway settings folder and a game wired to the headless backend, and lists the
 * texts that game last drew.
 */
#include "support/headless_game.h"

#include <unistd.h>

#include <cstdlib>

namespace vmtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vaultmire-test-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  path_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
  std::error_code ec;
  // Access is given back first so that a folder made read-only can still be emptied.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

// platform takes backend and the settings path, so both members must be declared before it.
HeadlessGame::HeadlessGame()
    : platform(backend, settings.path()), game(std::make_unique<vaultmire::Game>(platform)) {}

std::vector<std::string> HeadlessGame::texts() const {
  std::vector<std::string> out;
  for (const auto& call : backend.last_frame()) {
    if (call.kind == vaultmire::platform::DrawCall::Kind::Text) out.push_back(call.text);
  }
  return out;
}

}  // namespace vmtest
