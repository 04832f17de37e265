/*
 * Loads lines of key holds into a list of frame ranges and answers whether a key is down in a
 * given frame. A bad line drops the whole script and names its line number.
 */
#include "app/net/script.h"

#include <fstream>
#include <sstream>

namespace vaultmire::net {

std::optional<Script> Script::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the input script " + file.string();
    return std::nullopt;
  }
  Script s;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    long from = 0, to = 0, vk = 0;
    if (!(words >> from)) continue;
    std::string rest;
    // The read into rest succeeds when a fourth word is there, so "10 20 65" passes and "10 20 65
    // x" is refused.
    if (!(words >> to >> vk) || (words >> rest) || from < 0 || to < from || vk < 1 || vk > 255) {
      error = file.string() + ":" + std::to_string(number) + ": not FROM TO CODE";
      return std::nullopt;
    }
    s.holds_.push_back({static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to), static_cast<int>(vk)});
  }
  return s;
}

bool Script::held(std::uint32_t frame, int vk) const {
  for (const Hold& h : holds_)
    if (h.vk == vk && frame >= h.from && frame <= h.to) return true;
  return false;
}

}  // namespace vaultmire::net
