/*
 * Encodes a frame as an opaque PNG in memory, then writes it to a newly created file.
 * save_screenshot checks the frame's size before encode_png indexes into it, and touches the disk
 * only once encoding has succeeded. The folder choice takes its environment values as arguments,
 * and default_screenshot_dir supplies the real ones.
 */
#include "shell/platform/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vaultmire::platform {

namespace fs = std::filesystem;

namespace {

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::optional<std::vector<unsigned char>> encode_png(const Pixels& frame) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;  // the frame is opaque
  std::vector<unsigned char> rgb(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3);
  // Drops the alpha: pixel 1 goes from bytes 4 to 6 of the frame to bytes 3 to 5 here.
  for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) std::memcpy(&rgb[o], &frame.rgba[i], 3);
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed; the second call writes the data.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0) return std::nullopt;
  std::vector<unsigned char> out(size);
  if (png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr) == 0) return std::nullopt;
  out.resize(size);
  return out;
}

std::string stamp(const std::tm& when) {
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &when);
  return text;
}

bool write_all(int fd, const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal before any byte was written is no failure, and a short write just continues from
    // done.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

fs::path screenshot_dir(const char* xdg_pictures_dir, const char* home, const fs::path& settings_dir) {
  // An unset, empty or relative value falls through to the next choice.
  if (absolute(xdg_pictures_dir)) return fs::path(xdg_pictures_dir) / "Vaultmire";
  if (absolute(home)) return fs::path(home) / "Pictures" / "Vaultmire";
  return settings_dir;
}

fs::path default_screenshot_dir(const fs::path& settings_dir) {
  return screenshot_dir(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), settings_dir);
}

std::optional<fs::path> save_screenshot(const Pixels& frame, const fs::path& dir, const std::tm& when) {
  // Negative sides count as 0, since a cast to size_t would make them huge.
  const std::size_t pixels = static_cast<std::size_t>(std::max(frame.width, 0)) * static_cast<std::size_t>(std::max(frame.height, 0));
  if (pixels == 0 || frame.rgba.size() < pixels * 4) {
    std::fprintf(stderr, "vaultmire: no frame to save as a screenshot\n");
    return std::nullopt;
  }
  const auto png = encode_png(frame);
  if (!png) {
    std::fprintf(stderr, "vaultmire: cannot encode the screenshot\n");
    return std::nullopt;
  }
  std::error_code ec;
  // An error here is not checked, as the open below then fails and is reported.
  fs::create_directories(dir, ec);
  const std::string base = "Vaultmire " + stamp(when);
  for (int n = 1; n < 1000; ++n) {
    const fs::path file = dir / (n == 1 ? base + ".png" : base + " " + std::to_string(n) + ".png");
    // O_EXCL tests for and claims the name in one step, so two savers in the same second get
    // different files.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    // Only a taken name is worth another number; other errors end the search.
    if (fd < 0) break;
    const bool ok = write_all(fd, *png);
    // close runs first, so the descriptor is released even after a failed write, and an error
    // reported only at close also discards the partial file.
    if (::close(fd) != 0 || !ok) {
      ::unlink(file.c_str());
      break;
    }
    return file;
  }
  std::fprintf(stderr, "vaultmire: cannot save a screenshot in %s: %s\n", dir.c_str(), std::strerror(errno));
  return std::nullopt;
}

}  // namespace vaultmire::platform
