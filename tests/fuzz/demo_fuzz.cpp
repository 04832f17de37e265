// A demo file of any shape: what the reader takes holds only values the game
// can use (mouse positions in the window, reads per frame and frames within
// their limits), and it is exactly what the same demo written again reads as.
#include "app/demo/demo_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vaultmire::demo;
  const ReadResult got = decode_demo(std::span(data, size));
  vmfuzz::promise(got.demo.has_value() != !got.error.empty(), "a demo, or a reason why not");
  if (!got.demo) return 0;
  const Demo& d = *got.demo;
  vmfuzz::promise(!d.frames.empty() && d.frames.size() <= kMaxFrames, "at least one frame, at most the limit");
  vmfuzz::promise(d.game_version.size() <= kMaxVersionBytes, "a short version");
  vmfuzz::promise(!d.keys_file || d.keys_file->size() <= kMaxSettingsBytes, "a small keys.dat");
  for (const Frame& f : d.frames) {
    vmfuzz::promise(f.mouse_x >= 0 && f.mouse_x < kWindowWidth, "the mouse inside the window (x)");
    vmfuzz::promise(f.mouse_y >= 0 && f.mouse_y < kWindowHeight, "the mouse inside the window (y)");
    vmfuzz::promise(f.clock.size() <= kMaxReadsPerFrame && f.close.size() <= kMaxReadsPerFrame,
                    "reads per frame within the limit");
  }
  const ReadResult again = decode_demo(encode_demo(d));
  vmfuzz::promise(again.demo && *again.demo == d, "written again, it reads the same");
  return 0;
}
