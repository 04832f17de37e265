#include "common/font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace assetgen {

std::filesystem::path fonts_dir() {
  // This source file lies in tools/assetgen/common/; the fonts beside it.
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  const std::filesystem::path beside = here.parent_path() / "fonts";
  if (std::filesystem::is_directory(beside)) return beside;
  return std::filesystem::path("tools") / "assetgen" / "fonts";
}

namespace {

const cairo_user_data_key_t kFaceKey{};

void done_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

Font::Font(const std::string& file) {
  const std::filesystem::path path = fonts_dir() / file;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    error_ = "FreeType init failed";
    return;
  }
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    error_ = "cannot load font " + path.string();
    return;
  }
  face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
  // cairo owns the FreeType face from here on and frees it with the font face.
  if (cairo_font_face_set_user_data(face_, &kFaceKey, face, done_face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face_);
    face_ = nullptr;
    FT_Done_Face(face);
    error_ = "cairo cannot use font " + path.string();
  }
}

Font::~Font() {
  if (face_ != nullptr) cairo_font_face_destroy(face_);
  // The library stays: cairo may still hold the face in its font cache.
}

bool loaded(const Font& font) {
  if (!font.ok()) std::fprintf(stderr, "assetgen: %s\n", font.error().c_str());
  return font.ok();
}

}  // namespace assetgen
