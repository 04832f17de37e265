/*
 * Moves 8-bit RGB or RGBA pixels to and from PNG files through libpng, and lists a file's chunks
 * by walking its bytes directly. Reader and writer follow one pattern: open the file, allocate the
 * libpng structs, set the setjmp recovery point, then stream the rows. Both report failure as
 * false with a short reason in error.
 */
#include "common/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <fstream>

namespace assetgen {

namespace {

// Closes the handle when the scope ends, so the early returns need no fclose of their own. Copying
// one would close the same handle twice.
struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f != nullptr) std::fclose(f);
  }
};

}  // namespace

bool write_png(const std::filesystem::path& file, const Pixels& px, std::string& error) {
  if (px.channels != 3 && px.channels != 4) {
    error = "unsupported channel count";
    return false;
  }
  File out;
  out.f = std::fopen(file.c_str(), "wb");
  if (out.f == nullptr) {
    error = "cannot open for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "libpng allocation failed";
    return false;
  }
  // With no error callbacks given, libpng reports a failure by jumping back here, so the calls
  // below need no checks of their own.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "libpng write error";
    return false;
  }
  png_init_io(png, out.f);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(px.w), static_cast<png_uint_32>(px.h), 8,
               px.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < px.h; ++y) {
    png_write_row(png, const_cast<png_bytep>(px.at(0, y)));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // stdio may still hold the last bytes; flushing here reports a full disk, which the fclose in
  // File would swallow.
  if (std::fflush(out.f) != 0) {
    error = "write failed";
    return false;
  }
  return true;
}

bool read_png(const std::filesystem::path& file, Pixels& px, std::string& error) {
  File in;
  in.f = std::fopen(file.c_str(), "rb");
  if (in.f == nullptr) {
    error = "cannot open for reading";
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "libpng allocation failed";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "not a readable PNG";
    return false;
  }
  png_init_io(png, in.f);
  png_read_info(png, info);
  const png_byte type = png_get_color_type(png, info);
  // Every colour type ends as 8-bit RGB or RGBA: plain grey becomes 3 channels, or 4 when a tRNS
  // chunk supplies transparency.
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // The transforms change the channel count, so it must be asked for after this update.
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  // A failure before this point leaves the caller's px as it was; a later one leaves it resized
  // and perhaps only partly filled.
  px = Pixels(static_cast<int>(png_get_image_width(png, info)),
              static_cast<int>(png_get_image_height(png, info)), channels);
  std::vector<png_bytep> rows(static_cast<std::size_t>(px.h));
  for (int y = 0; y < px.h; ++y) rows[static_cast<std::size_t>(y)] = px.at(0, y);
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::vector<std::string> png_chunk_names(const std::filesystem::path& file) {
  std::vector<std::string> names;
  std::ifstream in(file, std::ios::binary);
  char sig[8];
  if (!in.read(sig, 8)) return names;
  for (;;) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    // Lengths are big-endian: 00 00 00 0D is 13, so the seek skips 13 data bytes plus the 4-byte
    // checksum.
    const std::uint32_t len = (std::uint32_t{head[0]} << 24U) | (std::uint32_t{head[1]} << 16U) |
                              (std::uint32_t{head[2]} << 8U) | std::uint32_t{head[3]};
    names.emplace_back(reinterpret_cast<char*>(head + 4), 4);
    if (!in.seekg(static_cast<std::streamoff>(len) + 4, std::ios::cur)) break;
    if (names.back() == "IEND") break;
  }
  return names;
}

}  // namespace assetgen
