// Scripted local input, a test hook: a network test drives each side's
// local player from a small text file instead of a keyboard. Each line is
// "FROM TO CODE": the key with virtual-key code CODE held from frame FROM to
// frame TO of the network game, both included; '#' starts a comment.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vaultmire::net {

class Script {
 public:
  // Null, with `error` set, when the file cannot be read or a line is not
  // three numbers.
  static std::optional<Script> load(const std::filesystem::path& file, std::string& error);
  bool held(std::uint32_t frame, int vk) const;

 private:
  struct Hold {
    std::uint32_t from, to;
    int vk;
  };
  std::vector<Hold> holds_;
};

}  // namespace vaultmire::net
