// Screenshots for software centres: whole frames of the reference demos as a
// player sees them, drawn by the real game on the software renderer
// offscreen. The metainfo names each file with its caption.
//
//   storeshots OUTPUT_DIR              the screenshots the metainfo names
//   storeshots --every N DEMO OUTDIR   every Nth frame of a demo, to choose from
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/demo/demo_backends.h"
#include "app/demo/demo_file.h"
#include "app/session.h"
#include "platform/screenshot.h"
#include "platform/sdl_backend.h"
#include "shell/version.h"

namespace {

namespace fs = std::filesystem;
using vaultmire::platform::Pixels;

// Keeps the frame about to be presented at each present count asked for.
class FrameGrab final : public vaultmire::demo::ForwardingBackend {
 public:
  FrameGrab(vaultmire::platform::Backend& inner, std::vector<std::size_t> presents)
      : ForwardingBackend(inner), presents_(std::move(presents)) {}
  void present(int hertz) override {
    if (next_ < presents_.size() && count_ == presents_[next_]) {
      frames_.push_back(inner().read_frame());
      ++next_;
    }
    ++count_;
    ForwardingBackend::present(hertz);
  }
  const std::vector<Pixels>& frames() const { return frames_; }
  std::size_t last() const { return presents_.empty() ? 0 : presents_.back(); }

 private:
  std::vector<std::size_t> presents_;
  std::size_t next_ = 0, count_ = 0;
  std::vector<Pixels> frames_;
};

bool write_png(const fs::path& file, const Pixels& frame) {
  const auto png = vaultmire::platform::encode_png(frame);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (png) out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  if (png && out) return true;
  std::fprintf(stderr, "storeshots: cannot write %s\n", file.c_str());
  return false;
}

// The frames of `demo` at the present counts asked for (ascending).
std::vector<Pixels> frames_of(const fs::path& demo_file, std::vector<std::size_t> presents) {
  const vaultmire::demo::ReadResult read = vaultmire::demo::load_demo(demo_file, vaultmire::shell::kGameVersion);
  if (!read.demo) {
    std::fprintf(stderr, "storeshots: %s: %s\n", demo_file.c_str(), read.error.c_str());
    return {};
  }
  vaultmire::platform::SdlBackend real;
  FrameGrab grab(real, std::move(presents));
  vaultmire::app::replay(grab, *read.demo, vaultmire::platform::Driver::Direct3D7, grab.last() + 1);
  return grab.frames();
}

struct Shot {
  const char* demo;       // in tests/demos/
  std::size_t present;    // which frame
  const char* file;       // in the output folder
};

// The screenshots the metainfo names (dist/release.cmake gives their captions).
constexpr Shot kShots[] = {
    {"five_paintings.vmdemo", 19800, "alien.png"},
    {"two_players.vmdemo", 1200, "two-players.png"},
    {"five_paintings.vmdemo", 3000, "painting.png"},
    {"lost_to_aliens.vmdemo", 600, "dark-room.png"},
    {"two_players.vmdemo", 30, "title.png"},
};

int write_store_shots(const fs::path& source, const fs::path& out) {
  fs::create_directories(out);
  int failures = 0;
  for (const Shot& shot : kShots) {
    const std::vector<Pixels> frames = frames_of(source / "tests" / "demos" / shot.demo, {shot.present});
    if (frames.size() != 1 || !write_png(out / shot.file, frames[0])) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

int write_every(std::size_t step, const fs::path& demo, const fs::path& out) {
  fs::create_directories(out);
  std::vector<std::size_t> presents;
  for (std::size_t p = step; p < 200'000; p += step) presents.push_back(p);
  const std::vector<Pixels> frames = frames_of(demo, presents);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (!write_png(out / ("frame-" + std::to_string(presents[i]) + ".png"), frames[i])) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (argc == 5 && std::string(argv[1]) == "--every") {
    return write_every(static_cast<std::size_t>(std::atoi(argv[2])), argv[3], argv[4]);
  }
  if (argc == 2) return write_store_shots(VAULTMIRE_SOURCE_DIR, argv[1]);
  std::fprintf(stderr, "usage: storeshots OUTPUT_DIR\n       storeshots --every N DEMO OUTPUT_DIR\n");
  return 2;
}
