// The demo file: what the game read from the outside world, frame by frame.
//
// Layout (little-endian):
//   mark "VMDEMO\x1a\n", format version (u32),
//   frame count (u32, kUnfinished while recording), header CRC-32 (u32),
//   seed (i32), game version (u16 length + bytes),
//   keys.dat as the game found it (u32 length, kNoFile when there was none, + bytes),
//   then one zlib stream of frame records, flushed after every frame so that
//   a file cut short keeps every whole frame; a clean end adds an end record.
// A frame is what was read between two presents: the keys 1..250, the mouse,
// every `millisecs` value and every close-request answer, in order.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/new_file.h"

namespace vaultmire::demo {

inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::uint32_t kUnfinished = 0xFFFFFFFFU;
inline constexpr std::uint32_t kNoFile = 0xFFFFFFFFU;
inline constexpr int kMaxKey = 250;
// Limits that keep a hostile file from asking for absurd amounts of memory.
inline constexpr std::size_t kMaxSettingsBytes = 4096;
inline constexpr std::size_t kMaxVersionBytes = 64;
inline constexpr std::size_t kMaxReadsPerFrame = 255;
inline constexpr std::size_t kMaxBodyBytes = std::size_t{256} << 20U;
// Eight hours at 60 frames a second: far longer than any game.
inline constexpr std::size_t kMaxFrames = std::size_t{60} * 60 * 60 * 8;
// The most a frame record takes, as stored (every read at its limit) and as
// deflated with its flush.
inline constexpr std::size_t kMaxFrameBytes = 1 + 32 + 4 + 4 + 1 + 1 + 4 * kMaxReadsPerFrame + 1 + 32 + 4;
inline constexpr std::size_t kMaxPackedFrameBytes = kMaxFrameBytes + 52;
// The game window a demo is recorded in: mouse positions are kept inside it.
inline constexpr int kWindowWidth = 1024;
inline constexpr int kWindowHeight = 768;

// A mouse position as a demo keeps it: inside the game window, so no value
// of a file can take the game's hit tests past the range of an int.
std::int32_t clamp_mouse_x(std::int64_t x);
std::int32_t clamp_mouse_y(std::int64_t y);

struct Frame {
  std::array<std::uint8_t, 32> keys{};  // bit k: virtual-key code k held
  std::int32_t mouse_x = 0, mouse_y = 0;
  std::uint8_t buttons = 0;             // bit 1 left, bit 2 right; bit 7: the window had no focus
  std::vector<std::int32_t> clock;      // the `millisecs` values read, in order
  std::vector<bool> close;              // the close-request answers, in order

  bool key(int vk) const;
  void set_key(int vk, bool down);
  bool button(int b) const { return b >= 1 && b <= 2 && (buttons & (1U << b)) != 0; }
  void set_button(int b, bool down);
  bool focused() const { return (buttons & kUnfocused) == 0; }
  void set_focused(bool focused) {
    buttons = static_cast<std::uint8_t>(focused ? buttons & ~kUnfocused : buttons | kUnfocused);
  }
  static constexpr std::uint8_t kUnfocused = 0x80;
  bool operator==(const Frame&) const = default;
};

struct Demo {
  std::string game_version;
  std::int32_t seed = 0;  // the start-up `millisecs` read, given to seed_random
  std::optional<std::vector<std::uint8_t>> keys_file;
  std::vector<Frame> frames;
  bool finished = false;  // false: the recording was cut short
  bool operator==(const Demo&) const = default;
};

// The whole file, as the recorder writes it once it has ended cleanly.
std::vector<std::uint8_t> encode_demo(const Demo& demo);

struct ReadResult {
  std::optional<Demo> demo;
  std::string error;  // why the bytes are refused, when demo is empty
};
// Reads a demo from bytes and nothing else: a pure function, safe on any input.
ReadResult decode_demo(std::span<const std::uint8_t> bytes);
// Reads FILE and refuses a demo of another game version, naming both. The
// mark and header are checked first, and a file larger than its header can
// explain is refused before its body is read; the body is read in pieces.
ReadResult load_demo(const std::filesystem::path& file, std::string_view game_version);

// Writes a demo as it is recorded. Every frame reaches the file at once, so a
// crash or a kill leaves a file that plays up to its last whole frame. The
// file is written beside the target under a name of our own and takes the
// target's name once its first whole frame is there.
class Writer {
 public:
  Writer();
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Checks the target and creates the file beside it; false, with error()
  // set, when it cannot. A file already at the name is refused unless
  // `replace`; a directory, FIFO or device always is.
  bool open(const std::filesystem::path& file, bool replace = false);
  // The header, before the first frame.
  void begin(std::int32_t seed, std::string_view game_version,
             const std::optional<std::vector<std::uint8_t>>& keys_file);
  void add_frame(const Frame& frame);
  // Ends the stream and writes the frame count. Returns false when any write
  // failed (error() says why).
  bool finish();

  bool is_open() const;
  bool begun() const { return begun_; }
  std::uint32_t frames() const { return frames_; }
  const std::string& error() const;

 private:
  struct Deflater;
  void deflate_out(std::span<const std::uint8_t> bytes, int flush);

  std::unique_ptr<platform::NewFile> file_;
  bool begun_ = false;
  bool finished_ = false;
  std::uint32_t frames_ = 0;
  std::vector<std::uint8_t> header_;
  std::unique_ptr<Deflater> deflater_;
};

}  // namespace vaultmire::demo
