// A contact sheet of the generated pictures: every PNG of a folder laid out
// on a dark background, strips split into their frames, each labelled.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct ContactSheetOptions {
  int width = 1600;                  // sheet width in pixels
  int zoom = 1;                      // every picture drawn this many times larger
  std::vector<std::string> only;     // file names to include; empty = all
};

// Returns false (after printing why) when the folder cannot be read or the
// sheet cannot be written.
bool write_contact_sheet(const std::filesystem::path& assets_dir, const std::filesystem::path& out_png);
bool write_contact_sheet(const std::filesystem::path& assets_dir, const std::filesystem::path& out_png,
                         const ContactSheetOptions& options);

}  // namespace assetgen
