/*
 * Turns synthesised audio into the bytes of a WAV file, saves them, and parses such a file back
 * into integer samples. Encoding finds one gain for all channels, marks where each channel is
 * audible, then writes a fixed 44-byte header followed by interleaved samples. Reading expects
 * that same layout at the same offsets and rejects anything else, so a change to the header must
 * be made on both sides. The small put and get helpers keep every number little-endian whatever
 * the host's byte order.
 */
#include "sounds/wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace assetgen::snd {

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFFu));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  put16(b, v & 0xFFFFu);
  put16(b, v >> 16);
}
void put_tag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Does no bounds check: the caller must know that at + 1 lies inside the buffer.
std::uint32_t get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t get32(const std::vector<std::uint8_t>& b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
bool tag_is(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag) {
  return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<std::uint8_t> encode_wav(const Audio& audio, int bits, double peak, std::uint64_t dither_seed,
                                     bool dither) {
  const std::size_t frames = audio.frames();
  const auto channels = static_cast<std::uint32_t>(audio.channels.size());
  // 127 rather than 128 keeps the range symmetric, so 8-bit output spans bytes 1 to 255 around the
  // midpoint 128.
  const double full = bits == 8 ? 127.0 : 32767.0;

  double loudest = 0.0;
  for (const Samples& ch : audio.channels)
    for (double x : ch) loudest = std::max(loudest, std::abs(x));
  // One gain for all channels preserves their balance. With peak 0.5, 8 bits and a loudest sample
  // of 2.0 it is 0.5 * 127 / 2 = 31.75; all-zero audio gets 0 instead of a division by zero.
  const double gain = loudest > 0.0 ? peak * full / loudest : 0.0;

  // Exact zeros, and leading and trailing runs that would quantise to zero,
  // stay exact silence.
  std::vector<std::pair<std::size_t, std::size_t>> sound(channels, {frames, 0});
  for (std::uint32_t c = 0; c < channels; ++c) {
    const Samples& ch = audio.channels[c];
    for (std::size_t i = 0; i < frames; ++i) {
      // Half a step is where lround first leaves zero. A channel that never gets there keeps the
      // empty range {frames, 0} and is written as silence.
      if (std::abs(ch[i] * gain) >= 0.5) {
        sound[c].first = std::min(sound[c].first, i);
        sound[c].second = i + 1;
      }
    }
  }

  const std::uint32_t block = channels * static_cast<std::uint32_t>(bits / 8);
  const auto data_size = static_cast<std::uint32_t>(frames) * block;
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_size);
  put_tag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
  put32(out, 36 + data_size);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // integer PCM
  put16(out, channels);
  put32(out, static_cast<std::uint32_t>(audio.rate));
  put32(out, static_cast<std::uint32_t>(audio.rate) * block);
  put16(out, block);
  put16(out, static_cast<std::uint32_t>(bits));
  put_tag(out, "data");
  put32(out, data_size);

  Rng rng(dither_seed);
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::uint32_t c = 0; c < channels; ++c) {
      long v = 0;
      const double x = audio.channels[c][i];
      if (x != 0.0 && i >= sound[c].first && i < sound[c].second) {
        // Two separate statements fix the order of the draws, so a seed gives the same bytes with
        // any compiler.
        const double d1 = rng.uniform();
        const double d2 = rng.uniform();
        v = std::lround(x * gain + (dither ? d1 - d2 : 0.0));
        // Dither can push a full-scale sample over the top: 127 rounded up to 128 would become 128
        // + 128 = 256 and wrap to byte 0, a loud click.
        v = std::clamp(v, static_cast<long>(-full), static_cast<long>(full));
      }
      if (bits == 8) {
        out.push_back(static_cast<std::uint8_t>(128 + v));
      } else {
        put16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
      }
    }
  }
  return out;
}

bool write_file(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a late write error still shows in the state returned below.
  f.close();
  return static_cast<bool>(f);
}

std::optional<WavData> read_wav(const std::filesystem::path& file, std::string& error) {
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    error = "cannot open";
    return std::nullopt;
  }
  const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
  // The size test must come first, as the tag checks and header reads index up to byte 43
  // unchecked.
  if (b.size() < 44 || !tag_is(b, 0, "RIFF") || !tag_is(b, 8, "WAVE") || !tag_is(b, 12, "fmt ") ||
      !tag_is(b, 36, "data")) {
    error = "not a plain RIFF/WAVE file with fmt and data chunks";
    return std::nullopt;
  }
  WavData w;
  w.channels = static_cast<int>(get16(b, 22));
  w.rate = static_cast<int>(get32(b, 24));
  w.bits = static_cast<int>(get16(b, 34));
  const std::uint32_t block = get16(b, 32);
  const std::uint32_t data = get32(b, 40);
  if (get32(b, 16) != 16 || get16(b, 20) != 1 || (w.bits != 8 && w.bits != 16) ||
      block != static_cast<std::uint32_t>(w.channels * w.bits / 8) ||
      get32(b, 28) != static_cast<std::uint32_t>(w.rate) * block) {
    error = "fmt chunk is not consistent integer PCM";
    return std::nullopt;
  }
  if (get32(b, 4) != b.size() - 8 || data != b.size() - 44 || data % block != 0) {
    error = "chunk sizes do not match the file (extra chunks or padding?)";
    return std::nullopt;
  }
  w.frames = data / block;
  const std::size_t count = data / static_cast<std::uint32_t>(w.bits / 8);
  w.samples.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (w.bits == 8) {
      w.samples.push_back(static_cast<int>(b[44 + i]) - 128);
    } else {
      // The cast restores the sign: bytes FE FF read as 65534 and become -2.
      w.samples.push_back(static_cast<std::int16_t>(get16(b, 44 + 2 * i)));
    }
  }
  return w;
}

}  // namespace assetgen::snd
