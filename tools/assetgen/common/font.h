// Font files of tools/assetgen/fonts/, opened by path through FreeType and
// handed to cairo. No system font lookup takes part.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen {

// The folder of the committed font files.
std::filesystem::path fonts_dir();

class Font {
 public:
  // Loads tools/assetgen/fonts/<file>; ok() tells whether it worked.
  explicit Font(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool ok() const { return face_ != nullptr; }
  cairo_font_face_t* face() const { return face_; }
  const std::string& error() const { return error_; }

 private:
  void* library_ = nullptr;  // FT_Library
  cairo_font_face_t* face_ = nullptr;
  std::string error_;
};

// Whether `font` loaded; when it did not, says why on stderr.
bool loaded(const Font& font);

}  // namespace assetgen
