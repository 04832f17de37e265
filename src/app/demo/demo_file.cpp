/*
 * Turns a recorded demo into bytes and back, and writes one to disk while it is being recorded.
 * Writing runs through header_bytes and encode_frame into a zlib stream, either in one go in
 * encode_demo or frame by frame in Writer, whose calls go open, begin, add_frame, finish. Reading
 * passes read_header and check_size first, then BodyDecoder inflates the rest and appends the
 * frames to a Demo; decode_demo feeds it from memory, load_from from a descriptor. The reading
 * steps report trouble as a string, and an empty one means success.
 */
#include "app/demo/demo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vaultmire::demo {

namespace {

constexpr std::array<std::uint8_t, 8> kMark{'V', 'M', 'D', 'E', 'M', 'O', 0x1A, '\n'};
// Eight mark bytes and four of format version come first, so 8 + 4 = 12, and the CRC follows at
// 16. header_crc, set_frame_count and Writer::finish rely on the two fields lying side by side.
constexpr std::size_t kCountOffset = 12;  // frame count, then the header CRC
// The largest header header_bytes can produce: 30 fixed bytes + 64 + 4096 = 4190. load_from asks
// for this much in its first read, so a valid header is whole before it is parsed.
constexpr std::size_t kMaxHeaderBytes = 8 + 4 + 4 + 4 + 4 + 2 + kMaxVersionBytes + 4 + kMaxSettingsBytes;
constexpr std::size_t kReadChunk = 65536;
constexpr std::uint8_t kFrameTag = 0xF5;
constexpr std::uint8_t kEndTag = 0xE0;

// --- Little-endian bytes ---------------------------------------------------------

void put_u8(std::vector<std::uint8_t>& out, std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v & 0xFFU)); }
// Low byte first: 0x1234 goes out as 34 12. put_u8 masks off the higher bits, so the shift needs
// no mask here.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put_u8(out, v);
  put_u8(out, v >> 8U);
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put_u16(out, v);
  put_u16(out, v >> 16U);
}
void put_i32(std::vector<std::uint8_t>& out, std::int32_t v) { put_u32(out, static_cast<std::uint32_t>(v)); }
// Overwrites four bytes already in place, for fields whose value is settled only after the bytes
// around them. `at` must hold at least four.
void set_u32(std::span<std::uint8_t> at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((v >> (8U * i)) & 0xFFU);
}

// Passing an earlier result as `crc` continues that checksum, so a range with a gap can be summed
// in two calls, as header_crc does.
std::uint32_t crc_of(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0) {
  return static_cast<std::uint32_t>(crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

// A cursor that refuses to read past the end of its bytes.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - pos_; }
  std::size_t pos() const { return pos_; }
  // On failure neither the cursor nor `out` changes. The span handed out is a view, not a copy,
  // and lasts only as long as the bytes under the reader.
  bool take(std::size_t n, std::span<const std::uint8_t>& out) {
    if (left() < n) return false;
    out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  bool u8(std::uint32_t& v) { return uint(1, v); }
  bool u16(std::uint32_t& v) { return uint(2, v); }
  bool u32(std::uint32_t& v) { return uint(4, v); }
  bool i32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }

 private:
  // Puts the bytes together lowest first: 34 12 gives 0x34 | 0x12 << 8 = 0x1234. `v` keeps its old
  // value when too few bytes are left.
  bool uint(std::size_t n, std::uint32_t& v) {
    std::span<const std::uint8_t> b;
    if (!take(n, b)) return false;
    v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(b[i]) << (8U * i);
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// --- Header ----------------------------------------------------------------------

// The header CRC covers every header byte but its own four.
std::uint32_t header_crc(std::span<const std::uint8_t> header) {
  // Sums bytes 0 to 15, then goes on from byte 20, stepping over 16 to 19. The header must hold at
  // least 20 bytes; the shortest one, with an empty version and no keys file, has 30.
  return crc_of(header.subspan(kCountOffset + 8), crc_of(header.first(kCountOffset + 4)));
}

// Version and keys file are cut to the limits that read_header enforces, so the result is not
// refused for its lengths. An absent keys file is stored as kNoFile and an empty one as length 0,
// which keeps the two apart on reading.
std::vector<std::uint8_t> header_bytes(std::int32_t seed, std::string_view version,
                                       const std::optional<std::vector<std::uint8_t>>& keys_file,
                                       std::uint32_t frame_count) {
  std::vector<std::uint8_t> out(kMark.begin(), kMark.end());
  put_u32(out, kFormatVersion);
  put_u32(out, frame_count);
  put_u32(out, 0);  // the CRC, filled in below
  put_i32(out, seed);
  const std::string_view v = version.substr(0, kMaxVersionBytes);
  put_u16(out, static_cast<std::uint32_t>(v.size()));
  out.insert(out.end(), v.begin(), v.end());
  if (keys_file) {
    const std::size_t n = std::min(keys_file->size(), kMaxSettingsBytes);
    put_u32(out, static_cast<std::uint32_t>(n));
    out.insert(out.end(), keys_file->begin(), keys_file->begin() + static_cast<std::ptrdiff_t>(n));
  } else {
    put_u32(out, kNoFile);
  }
  // Has to come last, since the checksum covers the seed, version and keys bytes appended above.
  set_u32(std::span(out).subspan(kCountOffset + 4, 4), header_crc(out));
  return out;
}

// The count goes in before the CRC is taken, because the checksum covers it. The header keeps its
// length, so the same bytes can be overwritten in the file.
void set_frame_count(std::vector<std::uint8_t>& header, std::uint32_t count) {
  set_u32(std::span(header).subspan(kCountOffset, 4), count);
  set_u32(std::span(header).subspan(kCountOffset + 4, 4), header_crc(header));
}

struct Header {
  std::uint32_t frame_count = 0;
  std::int32_t seed = 0;
  std::string version;
  std::optional<std::vector<std::uint8_t>> keys_file;
  // Bytes from the mark to the end of the keys file, which is where the compressed body starts.
  std::size_t length = 0;
};

// Returns an empty string on success, otherwise the reason for refusal, with `h` perhaps partly
// filled. The format number is judged before the checksum, so a demo of another format is named as
// such even if its header is laid out differently.
std::string read_header(std::span<const std::uint8_t> bytes, Header& h) {
  if (bytes.empty()) return "the file is empty";
  if (bytes.size() < kMark.size() || !std::equal(kMark.begin(), kMark.end(), bytes.begin()))
    return "not a Vaultmire demo";
  Reader r(bytes.subspan(kMark.size()));
  std::uint32_t format = 0, crc = 0, version_len = 0, keys_len = 0;
  if (!r.u32(format)) return "cut short inside its header";
  if (format != kFormatVersion)
    return "demo format " + std::to_string(format) + ", this game reads format " + std::to_string(kFormatVersion);
  std::span<const std::uint8_t> version, keys;
  // The chain reads the fields in file order and stops at the first failure. Each length is held
  // against its limit before its bytes are taken; kNoFile is let through first, because as a
  // length it would break the limit.
  if (!r.u32(h.frame_count) || !r.u32(crc) || !r.i32(h.seed) || !r.u16(version_len) ||
      version_len > kMaxVersionBytes || !r.take(version_len, version) || !r.u32(keys_len) ||
      (keys_len != kNoFile && (keys_len > kMaxSettingsBytes || !r.take(keys_len, keys))))
    return "cut short or damaged inside its header";
  // `r` began after the mark, so the mark's size is added back. A 5-byte version without a keys
  // file gives 8 + 27 = 35.
  h.length = kMark.size() + r.pos();
  if (header_crc(bytes.first(h.length)) != crc) return "damaged header (checksum mismatch)";
  h.version.assign(version.begin(), version.end());
  if (keys_len != kNoFile) h.keys_file.emplace(keys.begin(), keys.end());
  return {};
}

// --- Frame records ---------------------------------------------------------------

void encode_frame(const Frame& f, std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  put_u8(out, kFrameTag);
  out.insert(out.end(), f.keys.begin(), f.keys.end());
  put_i32(out, f.mouse_x);
  put_i32(out, f.mouse_y);
  put_u8(out, f.buttons);
  // The count is stored in one byte, so at most 255 reads are kept and later ones are dropped.
  const std::size_t clocks = std::min(f.clock.size(), kMaxReadsPerFrame);
  put_u8(out, static_cast<std::uint32_t>(clocks));
  for (std::size_t i = 0; i < clocks; ++i) put_i32(out, f.clock[i]);
  const std::size_t closes = std::min(f.close.size(), kMaxReadsPerFrame);
  put_u8(out, static_cast<std::uint32_t>(closes));
  // Eight answers to a byte, the earliest in the lowest bit: 10 answers take two bytes, and the
  // one at index 9 sits in bit 1 of the second.
  for (std::size_t i = 0; i < closes; i += 8) {
    std::uint32_t bits = 0;
    for (std::size_t j = i; j < std::min(closes, i + 8); ++j) bits |= (f.close[j] ? 1U : 0U) << (j - i);
    put_u8(out, bits);
  }
  // Starts at this record's own tag, so the checksum stays right when `out` already holds other
  // bytes.
  put_u32(out, crc_of(std::span(out).subspan(start)));
}

// Tag, count and CRC make 1 + 4 + 4 = 9 bytes, the kEndRecordBytes that BodyDecoder allows on top
// of the frames.
void encode_end(std::uint32_t frames, std::vector<std::uint8_t>& out) {
  const std::size_t start = out.size();
  put_u8(out, kEndTag);
  put_u32(out, frames);
  put_u32(out, crc_of(std::span(out).subspan(start)));
}

// Incomplete means that the bytes ran out and the record is to be parsed again from its start once
// more have arrived. Damaged is final.
enum class Parsed { Frame, End, Incomplete, Damaged };

// Reads what follows the tag, up to but not including the CRC. On Incomplete `f` is partly filled;
// take_records drops it and starts over with a fresh one.
Parsed parse_frame(Reader& r, Frame& f) {
  std::span<const std::uint8_t> keys;
  std::uint32_t buttons = 0, clocks = 0, closes = 0;
  if (!r.take(f.keys.size(), keys) || !r.i32(f.mouse_x) || !r.i32(f.mouse_y) || !r.u8(buttons) || !r.u8(clocks))
    return Parsed::Incomplete;
  std::copy(keys.begin(), keys.end(), f.keys.begin());
  // Clamping changes the frame alone. The checksum is taken over the stored bytes, so a position
  // outside the window does not count as damage.
  f.mouse_x = clamp_mouse_x(f.mouse_x);
  f.mouse_y = clamp_mouse_y(f.mouse_y);
  f.buttons = static_cast<std::uint8_t>(buttons);
  // The count came from a single byte, so at most 255 values are allocated before the checksum has
  // been tested.
  f.clock.resize(clocks);
  for (std::int32_t& v : f.clock)
    if (!r.i32(v)) return Parsed::Incomplete;
  if (!r.u8(closes)) return Parsed::Incomplete;
  f.close.assign(closes, false);
  for (std::size_t i = 0; i < closes; i += 8) {
    std::uint32_t bits = 0;
    if (!r.u8(bits)) return Parsed::Incomplete;
    for (std::size_t j = i; j < std::min<std::size_t>(closes, i + 8); ++j) f.close[j] = ((bits >> (j - i)) & 1U) != 0;
  }
  return Parsed::Frame;
}

// One record at the reader; `end_count` takes the end record's frame count.
Parsed parse_record(Reader& r, std::span<const std::uint8_t> body, Frame& f, std::uint32_t& end_count) {
  // `body` must be the very bytes that `r` was built on, because reader positions are used to cut
  // the record out of it.
  const std::size_t start = r.pos();
  std::uint32_t tag = 0, crc = 0;
  if (!r.u8(tag)) return Parsed::Incomplete;
  Parsed kind = Parsed::Damaged;
  if (tag == kFrameTag) kind = parse_frame(r, f);
  if (tag == kEndTag) kind = r.u32(end_count) ? Parsed::End : Parsed::Incomplete;
  if (kind == Parsed::Incomplete || kind == Parsed::Damaged) return kind;
  // Taken before the stored CRC is read, while r.pos() still marks the end of the bytes it covers.
  const std::uint32_t actual = crc_of(body.subspan(start, r.pos() - start));
  if (!r.u32(crc)) return Parsed::Incomplete;
  return crc == actual ? kind : Parsed::Damaged;
}

// Inflates the body as it arrives and takes every whole record out of it, so
// neither the file nor its inflated body is ever held whole. What the body
// may inflate to is capped by the frames its header promises.
class BodyDecoder {
 public:
  // `packed_bytes`: the size of the compressed body.
  BodyDecoder(std::uint32_t header_count, std::uint64_t packed_bytes, Demo& demo)
      : header_count_(header_count), demo_(demo) {
    live_ = inflateInit(&z_) == Z_OK;
    // With 100 frames promised the body may inflate to 100 * 1100 + 9 = 110009 bytes; an
    // unfinished header gets the general 256 MiB limit. check_size has to run first, as it bounds
    // the count in this product.
    raw_cap_ = header_count == kUnfinished ? kMaxBodyBytes : header_count * kMaxFrameBytes + kEndRecordBytes;
    // Every frame ends in a flush of its own, at least four bytes: a body
    // cannot hold more frames than that, however well it compresses.
    max_frames_ = static_cast<std::size_t>(std::min<std::uint64_t>(kMaxFrames, packed_bytes / kMinPackedFrameBytes));
  }
  ~BodyDecoder() {
    if (live_) inflateEnd(&z_);
  }
  BodyDecoder(const BodyDecoder&) = delete;
  BodyDecoder& operator=(const BodyDecoder&) = delete;

  // The next compressed bytes; an error ends the reading.
  std::string feed(std::span<const std::uint8_t> in) {
    if (!live_) return "cannot start zlib";
    if (stream_end_) return in.empty() ? "" : "damaged (bytes after the end of the demo)";
    z_.next_in = const_cast<Bytef*>(in.data());
    z_.avail_in = static_cast<uInt>(in.size());
    std::array<std::uint8_t, 65536> chunk{};
    // Each round yields at most 64 KiB, and whole records are taken out before the next, so
    // pending_ holds little more than one chunk and a partial record.
    for (;;) {
      z_.next_out = chunk.data();
      z_.avail_out = static_cast<uInt>(chunk.size());
      const int rc = inflate(&z_, Z_NO_FLUSH);
      const std::size_t out = chunk.size() - z_.avail_out;
      raw_total_ += out;
      // Tested before the chunk is stored, so output beyond the cap does not reach pending_.
      if (raw_total_ > raw_cap_) return too_large();
      pending_.insert(pending_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(out));
      if (std::string e = take_records(); !e.empty()) return e;
      if (rc == Z_STREAM_END) {
        stream_end_ = true;
        return z_.avail_in == 0 ? "" : "damaged (bytes after the end of the demo)";
      }
      // A chunk filled to the brim may leave output inside zlib, so the loop goes on even when the
      // input is used up. If nothing was left after all, inflate answers Z_BUF_ERROR, which means
      // no progress rather than damage.
      if (rc == Z_BUF_ERROR || (rc == Z_OK && z_.avail_in == 0 && z_.avail_out != 0)) return {};  // wants more
      if (rc != Z_OK) return "damaged (compressed data does not decode)";
    }
  }

  // After the last byte of the file.
  std::string finish() {
    // A recording cut short stops anywhere; a whole stream must not.
    if (stream_end_ && !ended_ && !pending_.empty()) return "damaged (a frame is cut off)";
    if (demo_.frames.empty()) return "holds no frames";
    // An unfinished header is accepted with or without an end record, since a recorder may stop
    // after writing that record but before rewriting the header. A finished header needs both the
    // end record and the exact number of frames.
    if (header_count_ == kUnfinished || (demo_.finished && header_count_ == demo_.frames.size())) return {};
    if (demo_.frames.size() == header_count_)
      return "truncated: its end record is missing (all " + std::to_string(header_count_) +
             " frames of its header are there)";
    return "truncated: its header says " + std::to_string(header_count_) + " frames, it holds " +
           std::to_string(demo_.frames.size());
  }

 private:
  static constexpr std::size_t kEndRecordBytes = 9;
  static constexpr std::size_t kMinPackedFrameBytes = 4;

  std::string too_many_frames() const {
    if (max_frames_ == kMaxFrames) return "too large to be a demo (more than 8 hours of frames)";
    return "damaged: more frames than its size can hold";
  }

  std::string too_large() const {
    if (header_count_ == kUnfinished) return "too large to be a demo";
    return "damaged: it holds more than its header's " + std::to_string(header_count_) + " frames";
  }

  // Takes whole records from the front of pending_ and leaves an incomplete tail for the next
  // call. The reader is a view of pending_, so pending_ must not change until the loop is over.
  std::string take_records() {
    Reader r(pending_);
    std::size_t consumed = 0;
    std::string error;
    while (error.empty()) {
      // Nothing may follow the end record, whether in the same chunk or in a later one.
      if (ended_) {
        if (r.left() != 0) error = "damaged (its end does not match its frames)";
        break;
      }
      Frame f;
      std::uint32_t end_count = 0;
      const Parsed kind = parse_record(r, pending_, f, end_count);
      if (kind == Parsed::Incomplete) break;  // the rest comes with the next bytes
      // Not reached for an incomplete record, whose bytes therefore stay in pending_ and are
      // parsed anew, tag included.
      consumed = r.pos();
      if (kind == Parsed::Damaged) error = "damaged at frame " + std::to_string(demo_.frames.size() + 1);
      if (kind == Parsed::End) {
        ended_ = true;
        demo_.finished = end_count == demo_.frames.size();
        if (!demo_.finished) error = "damaged (its end does not match its frames)";
      }
      if (kind == Parsed::Frame) {
        // Compared before adding, so exactly max_frames_ frames are accepted and the next is
        // refused. A packed body of 4000 bytes gives a limit of 4000 / 4 = 1000.
        if (demo_.frames.size() >= max_frames_) error = too_many_frames();
        else if (header_count_ != kUnfinished && demo_.frames.size() >= header_count_) error = too_large();
        else demo_.frames.push_back(std::move(f));
      }
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
    return error;
  }

  z_stream z_{};
  // Set once inflateInit has succeeded; without it neither inflate nor inflateEnd is called.
  bool live_ = false;
  // The zlib stream itself has ended. ended_ is separate: it marks an end record found among the
  // inflated bytes.
  bool stream_end_ = false;
  bool ended_ = false;
  std::uint32_t header_count_;
  std::size_t raw_cap_ = 0, raw_total_ = 0;
  std::size_t max_frames_ = 0;
  std::vector<std::uint8_t> pending_;  // inflated bytes not yet a whole record
  // Belongs to the caller and must outlive the calls to feed() and finish().
  Demo& demo_;
};

// The header's promise against the file's size: a finished demo cannot be
// much larger than its frames take at their largest.
std::string check_size(const Header& h, std::uint64_t file_size) {
  if (h.frame_count != kUnfinished && h.frame_count > kMaxFrames)
    return "damaged header (it says " + std::to_string(h.frame_count) + " frames, more than 8 hours)";
  // An unfinished header gives no count, so the longest demo allowed is assumed. A 30-byte header
  // with 10 frames gives a limit of 30 + 10 * 1152 + 64 = 11614 bytes.
  const std::uint64_t frames = h.frame_count == kUnfinished ? kMaxFrames : h.frame_count;
  const std::uint64_t most = h.length + frames * kMaxPackedFrameBytes + 64;
  if (file_size <= most) return {};
  if (h.frame_count == kUnfinished) return "too large to be a demo";
  return "damaged: " + std::to_string(file_size) + " bytes, far more than its header's " +
         std::to_string(h.frame_count) + " frames can take";
}

// Leaves `frames` empty and `finished` false; BodyDecoder sets both as records arrive.
Demo demo_of(const Header& h) {
  Demo demo;
  demo.game_version = h.version;
  demo.seed = h.seed;
  demo.keys_file = h.keys_file;
  return demo;
}

// What stands at a name given as a demo, when it is not a file to read.
std::string why_not_a_demo_file(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "it is a directory, not a demo file";
  if (S_ISFIFO(st.st_mode)) return "it is a FIFO, not a demo file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device, not a demo file";
  if (!S_ISREG(st.st_mode)) return "it is not a plain file";
  return {};
}

// Reads up to `size` bytes; fewer only at the end of the file.
std::string read_some(int fd, std::vector<std::uint8_t>& out, std::size_t size) {
  out.resize(size);
  std::size_t done = 0;
  // One read may return less than asked for, and a signal may interrupt it, so it is repeated
  // until `size` is reached or it returns 0. At the end of the file `out` comes back empty, which
  // load_from takes as its sign to stop.
  while (done < size) {
    const ssize_t n = ::read(fd, out.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string("cannot read the file: ") + std::strerror(errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return {};
}

ReadResult load_from(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {std::nullopt, std::string("cannot read the file: ") + std::strerror(errno)};
  if (std::string why = why_not_a_demo_file(st); !why.empty()) return {std::nullopt, why};
  // The file may block no longer: it is a plain file.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const auto file_size = static_cast<std::uint64_t>(st.st_size);
  std::vector<std::uint8_t> bytes;
  if (std::string e = read_some(fd, bytes, std::min<std::uint64_t>(file_size, kMaxHeaderBytes)); !e.empty())
    return {std::nullopt, e};
  Header h;
  if (std::string e = read_header(bytes, h); !e.empty()) return {std::nullopt, e};
  if (std::string e = check_size(h, file_size); !e.empty()) return {std::nullopt, e};
  Demo demo = demo_of(h);
  BodyDecoder body(h.frame_count, file_size - h.length, demo);
  // The first read can reach past the header into the body. Those bytes are fed here, and the loop
  // below goes on where that read stopped.
  if (std::string e = body.feed(std::span(bytes).subspan(h.length)); !e.empty()) return {std::nullopt, e};
  for (;;) {
    if (std::string e = read_some(fd, bytes, kReadChunk); !e.empty()) return {std::nullopt, e};
    if (bytes.empty()) break;
    if (std::string e = body.feed(bytes); !e.empty()) return {std::nullopt, e};
  }
  if (std::string e = body.finish(); !e.empty()) return {std::nullopt, e};
  return {std::move(demo), {}};
}

}  // namespace

// Key k is bit k % 8 of byte k / 8, so code 65 is bit 1 of byte 8. Codes outside 1 to 250 read as
// not held, though the array has room for 256 bits.
bool Frame::key(int vk) const {
  if (vk < 1 || vk > kMaxKey) return false;
  const auto k = static_cast<std::size_t>(vk);
  return (keys[k / 8] & (1U << (k % 8))) != 0;
}

void Frame::set_key(int vk, bool down) {
  if (vk < 1 || vk > kMaxKey) return;
  const auto k = static_cast<std::size_t>(vk);
  const auto bit = static_cast<std::uint8_t>(1U << (k % 8));
  keys[k / 8] = static_cast<std::uint8_t>(down ? keys[k / 8] | bit : keys[k / 8] & ~bit);
}

// Button 1 is 0x02 and button 2 is 0x04. Other numbers are ignored, which keeps a 7 from touching
// the focus bit.
void Frame::set_button(int b, bool down) {
  if (b < 1 || b > 2) return;
  const auto bit = static_cast<std::uint8_t>(1U << b);
  buttons = static_cast<std::uint8_t>(down ? buttons | bit : buttons & ~bit);
}

namespace {

// Deflates `bytes` with `flush`, handing each finished chunk of output to
// `sink`, until zlib has nothing more to give for them.
template <typename Sink>
void deflate_chunks(z_stream& z, std::span<const std::uint8_t> bytes, int flush, Sink&& sink) {
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  std::array<std::uint8_t, 16384> chunk{};
  int rc = Z_OK;
  // A full chunk may mean that zlib holds more, so deflate is called again with the same flush
  // until a chunk is left partly empty. With Z_FINISH the end shows as Z_STREAM_END, which stops
  // the loop too.
  do {
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    rc = deflate(&z, flush);
    // `chunk` is reused in the next round, so the sink must be done with the bytes when it
    // returns.
    sink(std::span<const std::uint8_t>(chunk).first(chunk.size() - z.avail_out));
  } while (z.avail_out == 0 && rc == Z_OK);
}

}  // namespace

std::vector<std::uint8_t> encode_demo(const Demo& demo) {
  const auto count = static_cast<std::uint32_t>(demo.frames.size());
  std::vector<std::uint8_t> out =
      header_bytes(demo.seed, demo.game_version, demo.keys_file, demo.finished ? count : kUnfinished);
  // Deflated as the recorder deflates it, flushed after every frame; a demo
  // not finished stops after its last frame, as a recording cut short does.
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return out;
  std::vector<std::uint8_t> record;
  const auto deflate_record = [&](int flush) {
    deflate_chunks(z, record, flush, [&](std::span<const std::uint8_t> chunk) {
      out.insert(out.end(), chunk.begin(), chunk.end());
    });
    // Without this the next call would deflate the earlier records again.
    record.clear();
  };
  for (const Frame& f : demo.frames) {
    encode_frame(f, record);
    deflate_record(Z_SYNC_FLUSH);
  }
  // Z_FINISH closes the zlib stream. Without it the bytes end at a flush point, where BodyDecoder
  // has each frame whole and merely waits for more.
  if (demo.finished) {
    encode_end(count, record);
    deflate_record(Z_FINISH);
  }
  deflateEnd(&z);
  return out;
}

// Takes the same steps as load_from, with the body fed in one piece.
ReadResult decode_demo(std::span<const std::uint8_t> bytes) {
  Header h;
  if (std::string e = read_header(bytes, h); !e.empty()) return {std::nullopt, e};
  if (std::string e = check_size(h, bytes.size()); !e.empty()) return {std::nullopt, e};
  Demo demo = demo_of(h);
  BodyDecoder body(h.frame_count, bytes.size() - h.length, demo);
  if (std::string e = body.feed(bytes.subspan(h.length)); !e.empty()) return {std::nullopt, e};
  if (std::string e = body.finish(); !e.empty()) return {std::nullopt, e};
  return {std::move(demo), {}};
}

ReadResult load_demo(const std::filesystem::path& file, std::string_view game_version) {
  // Non-blocking, so that a FIFO at the name is told apart, never waited on.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, errno == ENOENT ? "no such demo file" : std::strerror(errno)};
  ReadResult result = load_from(fd);
  ::close(fd);
  // Compared after a full read, so a damaged file is reported as damaged whichever game version
  // its header names.
  if (result.demo && result.demo->game_version != game_version) {
    return {std::nullopt, "recorded by game version " + result.demo->game_version + ", this is version " +
                              std::string(game_version)};
  }
  return result;
}

// The 64-bit parameter admits values beyond an int32_t. 5000 becomes 1023 and -3 becomes 0.
std::int32_t clamp_mouse_x(std::int64_t x) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, 0, kWindowWidth - 1)); }
std::int32_t clamp_mouse_y(std::int64_t y) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(y, 0, kWindowHeight - 1)); }

// --- Writer ----------------------------------------------------------------------

struct Writer::Deflater {
  z_stream z{};
  bool live = false;
};

Writer::Writer() : file_(std::make_unique<platform::NewFile>()) {}

// Ends a recording that was not ended explicitly; after an earlier finish() this call changes
// nothing.
Writer::~Writer() { finish(); }

bool Writer::is_open() const { return file_->is_open(); }
const std::string& Writer::error() const { return file_->error(); }

bool Writer::open(const std::filesystem::path& file, bool replace) { return file_->create(file, replace); }

void Writer::deflate_out(std::span<const std::uint8_t> bytes, int flush) {
  deflate_chunks(deflater_->z, bytes, flush, [&](std::span<const std::uint8_t> chunk) { file_->write(chunk); });
}

void Writer::begin(std::int32_t seed, std::string_view game_version,
                   const std::optional<std::vector<std::uint8_t>>& keys_file) {
  if (!file_->is_open() || begun_) return;
  begun_ = true;
  // Written as unfinished, so a recording that stops early is read as one. header_ is kept because
  // finish() puts the real count into it.
  header_ = header_bytes(seed, game_version, keys_file, kUnfinished);
  file_->write(header_);
  deflater_ = std::make_unique<Deflater>();
  deflater_->live = deflateInit(&deflater_->z, Z_BEST_COMPRESSION) == Z_OK;
}

void Writer::add_frame(const Frame& frame) {
  // begun_ is tested before deflater_ is followed, because begin() creates it. finish() releases
  // it again, so frames belong between those two calls.
  if (!file_->is_open() || !begun_ || !deflater_->live || !file_->error().empty()) return;
  std::vector<std::uint8_t> record;
  encode_frame(frame, record);
  // Flushed to the file at once: a kill keeps every frame written so far.
  deflate_out(record, Z_SYNC_FLUSH);
  // This count goes into the end record and the header, and the reader compares both with the
  // frames it finds.
  ++frames_;
  // With its first whole frame the file is a demo: from now on it stands
  // at the name asked for.
  file_->publish();
}

bool Writer::finish() {
  if (finished_) return file_->error().empty();
  finished_ = true;
  // The end record goes out before the header count. If the process dies in between, the header
  // still says unfinished and the demo stays readable.
  if (begun_ && deflater_->live && file_->published()) {
    std::vector<std::uint8_t> record;
    encode_end(frames_, record);
    deflate_out(record, Z_FINISH);
    set_frame_count(header_, frames_);
    // Frame count and CRC sit side by side: one small write in place.
    file_->write_at(std::span(header_).subspan(kCountOffset, 8), kCountOffset);
  }
  // deflater_ is null when begin() was never called, and not live when deflateInit failed.
  if (deflater_ && deflater_->live) deflateEnd(&deflater_->z);
  deflater_.reset();
  // Nothing recorded (the launcher was left): no file is left behind, and
  // whatever stood at the name stays.
  return file_->close();
}

}  // namespace vaultmire::demo
