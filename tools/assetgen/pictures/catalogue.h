// Every picture the game loads: file name, exact size, how it is made
// transparent and how its strip is split into frames.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/image.h"
#include "common/png_io.h"

namespace assetgen {

enum class Transparency {
  Keyed,  // RGB, pixels of exactly the key colour are transparent
  Alpha,  // RGBA with soft alpha of its own
};

struct PictureEntry {
  std::string name;
  int w = 0;
  int h = 0;
  Transparency mode = Transparency::Keyed;
  Key key = Key::White;
  int frames_across = 1;  // strip layout: frames side by side
  int frames_down = 1;    // frames stacked vertically
};

const std::vector<PictureEntry>& picture_catalogue();
const PictureEntry* find_picture(const std::string& name);

// Checks one decoded picture against its entry; an empty result means it is fine.
std::string check_picture(const PictureEntry& entry, const Pixels& px);

// Writes pictures into the output folder, refusing any that break their entry.
class PictureWriter {
 public:
  explicit PictureWriter(std::filesystem::path out) : out_(std::move(out)) {}
  bool save(const std::string& name, const Pixels& px);
  bool ok() const { return ok_; }
  const std::filesystem::path& out() const { return out_; }

 private:
  std::filesystem::path out_;
  bool ok_ = true;
};

// Re-reads every catalogue picture from `dir` and checks size, channel
// layout, key colour rule and the chunks of the file. Prints each fault.
bool self_check_pictures(const std::filesystem::path& dir);

}  // namespace assetgen
