// The demo file: what is written reads back the same, a recording cut short
// plays up to its last whole frame, and every kind of bad file is refused
// with a message, never read past its end.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <zlib.h>

#include "app/demo/demo_file.h"
#include "app/demo/state_digest.h"
#include "support/headless_game.h"

namespace {

using namespace vaultmire::demo;

Demo sample_demo(int frames) {
  Demo d;
  d.game_version = "1.0";
  d.seed = 123456;
  d.keys_file = std::vector<std::uint8_t>{41, 0, 0, 0, 37, 0, 0, 0};
  for (int i = 0; i < frames; ++i) {
    Frame f;
    f.set_key(37 + i % 4, true);
    f.set_key(250, i % 7 == 0);
    f.mouse_x = i * 37 % 1024;
    f.mouse_y = 700 - i;
    f.set_button(1, i % 5 == 0);
    f.clock = {1000 + 16 * i};
    if (i % 11 == 0) f.clock.push_back(1001 + 16 * i);
    f.close = {false};
    d.frames.push_back(f);
  }
  d.frames.back().close = {true};
  d.finished = true;
  return d;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(DemoFile, WhatTheWriterWritesReadsBackTheSame) {
  vmtest::TempDir dir;
  const Demo want = sample_demo(300);
  Writer w;
  ASSERT_TRUE(w.open(dir.path() / "a.vmdemo"));
  w.begin(want.seed, want.game_version, want.keys_file);
  for (const Frame& f : want.frames) w.add_frame(f);
  ASSERT_TRUE(w.finish());
  const ReadResult got = load_demo(dir.path() / "a.vmdemo", "1.0");
  ASSERT_TRUE(got.demo) << got.error;
  EXPECT_EQ(*got.demo, want);
  // The same demo encoded in one go reads the same too, also with no keys.dat.
  Demo no_keys = want;
  no_keys.keys_file.reset();
  EXPECT_EQ(*decode_demo(encode_demo(no_keys)).demo, no_keys);
}

// A kill leaves the file as the last frame written left it; any cut inside
// the last frame's bytes loses that frame only.
TEST(DemoFile, ARecordingCutShortPlaysUpToItsLastWholeFrame) {
  vmtest::TempDir dir;
  const Demo want = sample_demo(40);
  const auto file = dir.path() / "cut.vmdemo";
  Writer w;
  ASSERT_TRUE(w.open(file));
  w.begin(want.seed, want.game_version, want.keys_file);
  std::vector<std::size_t> size_after;  // file size after each frame
  for (const Frame& f : want.frames) {
    w.add_frame(f);
    size_after.push_back(file_bytes(file).size());
  }
  const std::vector<std::uint8_t> killed = file_bytes(file);  // before finish: as a kill leaves it
  for (std::size_t n : {std::size_t{1}, std::size_t{17}, std::size_t{40}}) {
    const auto bytes = std::span(killed).first(size_after[n - 1]);
    const ReadResult got = decode_demo(bytes);
    ASSERT_TRUE(got.demo) << n << ": " << got.error;
    EXPECT_FALSE(got.demo->finished);
    ASSERT_EQ(got.demo->frames.size(), n);
    EXPECT_EQ(got.demo->frames.back(), want.frames[n - 1]);
  }
  // Every shorter cut reads as the frames written whole before it (the last
  // may be whole before its flush marker is) or is refused inside the
  // header; never past the end: the sanitizers watch.
  for (std::size_t cut = 0; cut < killed.size(); ++cut) {
    const ReadResult got = decode_demo(std::span(killed).first(cut));
    if (!got.demo) continue;
    std::size_t whole = 0;
    while (whole < size_after.size() && size_after[whole] <= cut) ++whole;
    EXPECT_GE(got.demo->frames.size(), whole) << cut;
    EXPECT_LE(got.demo->frames.size(), whole + 1) << cut;
    EXPECT_TRUE(std::equal(got.demo->frames.begin(), got.demo->frames.end(), want.frames.begin())) << cut;
  }
  w.finish();
}

TEST(DemoFile, BadFilesAreRefusedWithAMessage) {
  const std::vector<std::uint8_t> good = encode_demo(sample_demo(50));
  const std::size_t header = 8 + 4 + 4 + 4 + 4 + 2 + 3 + 4 + 8;
  auto changed = [&](std::size_t at, std::uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.end() - static_cast<std::ptrdiff_t>(n)); };
  auto longer = good;
  longer.push_back(0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", {}, "empty"},
      {"foreign (a PNG)", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}, "not a Vaultmire demo"},
      {"mark only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "cut short"},
      {"another format", changed(8, 9), "format 9"},
      {"cut inside the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), "header"},
      {"damaged header", changed(27, 'X'), "damaged header"},
      {"damaged frame data", changed(header + 40, static_cast<std::uint8_t>(good[header + 40] ^ 0x55)), "damaged"},
      {"finished but truncated", cut(9), "truncated"},
      {"bytes after the end", longer, "after the end"},
  };
  for (const Case& c : cases) {
    const ReadResult got = decode_demo(c.bytes);
    EXPECT_FALSE(got.demo) << c.what;
    EXPECT_NE(got.error.find(c.says), std::string::npos) << c.what << ": " << got.error;
  }
  // Flipping any single byte is either caught or changes nothing.
  const Demo want = sample_demo(50);
  for (std::size_t i = 0; i < good.size(); ++i) {
    const ReadResult got = decode_demo(changed(i, static_cast<std::uint8_t>(good[i] ^ 0xFF)));
    if (got.demo) {
      EXPECT_EQ(*got.demo, want) << "byte " << i;
    }
  }
}

// The header of `d` as encode_demo writes it, and the body of `body`: a demo
// whose header promises other frames than it holds.
std::vector<std::uint8_t> header_with_body(const Demo& d, const Demo& body) {
  const std::size_t header = 8 + 4 + 4 + 4 + 4 + 2 + d.game_version.size() + 4 + d.keys_file->size();
  std::vector<std::uint8_t> out = encode_demo(d);
  out.resize(header);
  const std::vector<std::uint8_t> other = encode_demo(body);
  out.insert(out.end(), other.begin() + static_cast<std::ptrdiff_t>(header), other.end());
  return out;
}

// The same demo with its body deflated in one go, with no flush after each
// frame: identical frames then pack far tighter than any recording's.
std::vector<std::uint8_t> packed_tight(const Demo& d) {
  const std::size_t header = 8 + 4 + 4 + 4 + 4 + 2 + d.game_version.size() + 4 + d.keys_file->size();
  std::vector<std::uint8_t> file = encode_demo(d);
  std::vector<std::uint8_t> raw(file.size() * 20);
  z_stream z{};
  inflateInit(&z);
  z.next_in = file.data() + header;
  z.avail_in = static_cast<uInt>(file.size() - header);
  z.next_out = raw.data();
  z.avail_out = static_cast<uInt>(raw.size());
  inflate(&z, Z_SYNC_FLUSH);
  raw.resize(z.total_out);
  inflateEnd(&z);
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(size);
  compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  file.resize(header);
  file.insert(file.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size) - 4);  // cut short
  return file;
}

// The mark and the header are read first; a file or a body larger than the
// header's frames can explain is refused before it is read or inflated whole.
TEST(DemoFile, ADemoIsCheckedBeforeItIsReadWhole) {
  namespace fs = std::filesystem;
  vmtest::TempDir dir;
  const auto sparse = [&](const char* name, const std::vector<std::uint8_t>& start) {
    write_bytes(dir.path() / name, start);
    fs::resize_file(dir.path() / name, std::uintmax_t{2} << 30U);  // 2 GB, sparse: nothing on disk
    return dir.path() / name;
  };
  Demo five = sample_demo(5);
  Demo many = sample_demo(2000);
  many.finished = false;
  Demo idle = sample_demo(1);
  idle.frames.resize(20000, idle.frames[0]);
  idle.finished = false;
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  struct Case {
    const char* what;
    ReadResult got;
    const char* says;
  };
  const Case cases[] = {
      {"2 GB without the mark", load_demo(sparse("zeros.vmdemo", {}), "1.0"), "not a Vaultmire demo"},
      {"2 GB behind a header of 5 frames", load_demo(sparse("big.vmdemo", encode_demo(five)), "1.0"),
       "far more than its header's 5 frames"},
      {"5 frames promised, 2000 inflated", decode_demo(header_with_body(five, many)),
       "more than its header's 5 frames"},
      {"20000 frames packed into too few bytes", decode_demo(packed_tight(idle)), "more frames than its size can hold"},
      {"a directory", load_demo(dir.path(), "1.0"), "is a directory"},
      {"a FIFO", load_demo(dir.path() / "fifo", "1.0"), "is a FIFO"},
      {"a device", load_demo("/dev/zero", "1.0"), "is a device"},
      {"missing", load_demo(dir.path() / "missing.vmdemo", "1.0"), "no such demo file"},
      {"only the end record missing", decode_demo(header_with_body(five, [] {
         Demo d = sample_demo(5);
         d.finished = false;
         return d;
       }())),
       "its end record is missing (all 5 frames"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.got.demo) << c.what;
    EXPECT_NE(c.got.error.find(c.says), std::string::npos) << c.what << ": " << c.got.error;
  }
}

// Values no recording holds are brought into range as a frame is read: a
// mouse position stays in the window, whatever the file says.
TEST(DemoFile, HostileMousePositionsAreKeptInTheWindow) {
  Demo d = sample_demo(4);
  const std::int32_t xs[] = {INT32_MIN, INT32_MAX, -1, 2000};
  const std::int32_t ys[] = {INT32_MAX, INT32_MIN, 768, -7};
  for (std::size_t i = 0; i < 4; ++i) {
    d.frames[i].mouse_x = xs[i];
    d.frames[i].mouse_y = ys[i];
  }
  const ReadResult got = decode_demo(encode_demo(d));
  ASSERT_TRUE(got.demo) << got.error;
  const std::pair<int, int> want[] = {{0, 767}, {1023, 0}, {0, 767}, {1023, 0}};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(std::make_pair(got.demo->frames[i].mouse_x, got.demo->frames[i].mouse_y), want[i]) << i;
}

TEST(DemoFile, ADemoOfAnotherVersionIsRefusedNamingBoth) {
  vmtest::TempDir dir;
  Demo old = sample_demo(5);
  old.game_version = "0.9";
  write_bytes(dir.path() / "old.vmdemo", encode_demo(old));
  const ReadResult got = load_demo(dir.path() / "old.vmdemo", "1.0");
  EXPECT_FALSE(got.demo);
  EXPECT_NE(got.error.find("0.9"), std::string::npos) << got.error;
  EXPECT_NE(got.error.find("1.0"), std::string::npos) << got.error;
  EXPECT_NE(load_demo(dir.path() / "missing.vmdemo", "1.0").error.find("no such"), std::string::npos);
  EXPECT_FALSE(load_demo(dir.path(), "1.0").demo);  // a directory
}

TEST(DemoFile, NothingRecordedLeavesNoFileAndAnOldDemoStands) {
  vmtest::TempDir dir;
  {
    Writer w;
    ASSERT_TRUE(w.open(dir.path() / "new.vmdemo"));
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.vmdemo"));
  const auto old = encode_demo(sample_demo(3));
  write_bytes(dir.path() / "old.vmdemo", old);
  {
    Writer w;
    ASSERT_TRUE(w.open(dir.path() / "old.vmdemo", true));
  }
  EXPECT_EQ(file_bytes(dir.path() / "old.vmdemo"), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";
}

// What stands at the name given to --record or --digest: nothing is written
// through a link, into a FIFO or a device, or over a file unasked; with
// --force a file or a link (not what it points to) is replaced, and only
// once the recording holds a whole frame.
TEST(DemoFile, ATargetIsNeverFollowedNorDestroyedUnasked) {
  namespace fs = std::filesystem;
  vmtest::TempDir dir;
  const fs::path secret = dir.path() / "secret";
  write_bytes(secret, {1, 2, 3});
  fs::create_symlink(secret, dir.path() / "link.vmdemo");
  write_bytes(dir.path() / "reference.vmdemo", {4, 5, 6});
  fs::create_directory(dir.path() / "folder.vmdemo");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo.vmdemo").c_str(), 0644), 0);
  struct Case {
    fs::path target;
    bool force;
    const char* says;  // "" when it may be written
  };
  const Case cases[] = {
      {dir.path() / "link.vmdemo", false, "exists (a symbolic link); --force"},
      {dir.path() / "reference.vmdemo", false, "exists; --force replaces it"},
      {dir.path() / "folder.vmdemo", true, "is a directory"},
      {dir.path() / "fifo.vmdemo", true, "is a FIFO"},  // at once: a FIFO is never opened
      {"/dev/full", true, "is a device"},
      {dir.path() / "missing" / "x.vmdemo", false, "No such file"},
      {dir.path() / "link.vmdemo", true, ""},
      {dir.path() / "reference.vmdemo", true, ""},
  };
  const Demo d = sample_demo(3);
  for (const Case& c : cases) {
    Writer w;
    const bool opened = w.open(c.target, c.force);
    EXPECT_EQ(opened, c.says[0] == '\0') << c.target;
    if (!opened) {
      EXPECT_NE(w.error().find(c.says), std::string::npos) << c.target << ": " << w.error();
      continue;
    }
    w.begin(d.seed, d.game_version, d.keys_file);
    EXPECT_EQ(file_bytes(c.target), file_bytes(c.target == dir.path() / "link.vmdemo" ? secret : c.target))
        << "nothing replaced before the first frame";
    w.add_frame(d.frames[0]);
    EXPECT_FALSE(fs::is_symlink(c.target));
    ASSERT_TRUE(w.finish()) << w.error();
    EXPECT_TRUE(decode_demo(file_bytes(c.target)).demo) << c.target;
  }
  EXPECT_EQ(file_bytes(secret), (std::vector<std::uint8_t>{1, 2, 3})) << "the link's target is untouched";
  // The digests follow the same rules, at the end of the run.
  DigestLog log;
  log.frames.resize(3);
  EXPECT_NE(log.save(dir.path() / "link.vmdemo").find("--force"), std::string::npos);
  EXPECT_NE(log.save(dir.path() / "fifo.vmdemo", true).find("FIFO"), std::string::npos);
  EXPECT_NE(log.save("/dev/full", true).find("device"), std::string::npos);
  EXPECT_EQ(log.save(dir.path() / "a.digest"), "");
  EXPECT_NE(log.save(dir.path() / "a.digest").find("exists"), std::string::npos);
  EXPECT_EQ(log.save(dir.path() / "a.digest", true), "");
  EXPECT_TRUE(DigestLog::load(dir.path() / "a.digest"));
  std::size_t temps = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) temps += e.path().string().find(".tmp.") != std::string::npos;
  EXPECT_EQ(temps, 0U);
}

}  // namespace
