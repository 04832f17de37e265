// Settings files and embedded files through the platform.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "shell/embedded.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  vaultmire::platform::Platform& p = hg.platform;

  std::vector<unsigned char> bytes_of(const std::string& name) {
    std::ifstream in(hg.settings.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(Files, IntegersAreLittleEndian32BitAndRoundTrip) {
  const int out = p.open_write("keys.dat");
  ASSERT_NE(out, 0);
  p.write_int(out, 41);
  p.write_int(out, -2);
  p.write_int(out, 0x01020304);
  ASSERT_TRUE(p.close_file(out));
  EXPECT_EQ(bytes_of("keys.dat"),
            (std::vector<unsigned char>{41, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
  const int in = p.open_read("keys.dat");
  EXPECT_EQ(p.read_int(in), 41);
  EXPECT_EQ(p.read_int(in), -2);
  EXPECT_EQ(p.read_int(in), 0x01020304);
  EXPECT_FALSE(p.end_of_stream(in));
  EXPECT_EQ(p.read_int(in), 0);  // past the end
  EXPECT_TRUE(p.end_of_stream(in));
  p.close_file(in);
}

TEST_F(Files, KindsAndDeletion) {
  EXPECT_EQ(p.file_kind("api.dat"), 0);
  EXPECT_EQ(p.open_read("api.dat"), 0);
  std::ofstream(hg.settings.path() / "api.dat") << "x";
  EXPECT_EQ(p.file_kind("api.dat"), 1);
  fs::create_directory(hg.settings.path() / "keys.dat");
  EXPECT_EQ(p.file_kind("keys.dat"), 2);
  EXPECT_EQ(p.open_read("keys.dat"), 0);  // a directory is not a file to read
  EXPECT_FALSE(p.delete_file("keys.dat"));
  EXPECT_TRUE(fs::is_directory(hg.settings.path() / "keys.dat"));
  EXPECT_TRUE(p.delete_file("api.dat"));
  EXPECT_EQ(p.file_kind("api.dat"), 0);
}

TEST_F(Files, AWriteReplacesTheOldFileOnlyWhenClosed) {
  std::ofstream(hg.settings.path() / "keys.dat", std::ios::binary) << "old!";
  const int out = p.open_write("keys.dat");
  p.write_int(out, 7);
  EXPECT_EQ(bytes_of("keys.dat"), (std::vector<unsigned char>{'o', 'l', 'd', '!'}));  // untouched until closed
  ASSERT_TRUE(p.close_file(out));
  EXPECT_EQ(bytes_of("keys.dat"), (std::vector<unsigned char>{7, 0, 0, 0}));
  EXPECT_FALSE(fs::exists(hg.settings.path() / "keys.dat.tmp"));
}

TEST_F(Files, AFailedWriteLeavesTheOldFileAndSaysSo) {
  // A directory standing where the file should go cannot be replaced.
  fs::create_directory(hg.settings.path() / "keys.dat");
  const int out = p.open_write("keys.dat");
  ASSERT_NE(out, 0);
  p.write_int(out, 1);
  EXPECT_FALSE(p.close_file(out));
  EXPECT_TRUE(fs::is_directory(hg.settings.path() / "keys.dat"));
  EXPECT_FALSE(fs::exists(hg.settings.path() / "keys.dat.tmp"));
  if (::geteuid() != 0) {  // root writes anywhere
    fs::permissions(hg.settings.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(p.open_write("api.dat"), 0);
  }
  EXPECT_FALSE(p.close_file(0));
  EXPECT_FALSE(p.close_file(99));
  p.write_int(99, 1);  // unknown streams are ignored
  EXPECT_EQ(p.read_int(99), 0);
}

TEST_F(Files, EmbeddedFilesOpenByTheirPrefixedName) {
  const auto names = vaultmire::shell::embedded_names();
  ASSERT_FALSE(names.empty());
  const std::string name(names.front());
  const auto bytes = vaultmire::shell::embedded_file(name);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(p.file_kind("incbin::" + name), 1);
  EXPECT_EQ(p.file_kind("incbin::no-such-file"), 0);
  EXPECT_EQ(p.open_write("incbin::" + name), 0);  // embedded files are read only
  const int in = p.open_read("incbin::" + name);
  ASSERT_NE(in, 0);
  std::size_t read = 0;
  while (true) {
    p.read_int(in);
    if (p.end_of_stream(in)) break;
    read += 4;
  }
  EXPECT_EQ(read, bytes->size() / 4 * 4);
  p.close_file(in);
  EXPECT_FALSE(vaultmire::shell::embedded_file(name + "x").has_value());
}

TEST(SettingsFolder, BesideTheProgramElseTheUsersConfigFolder) {
  using vaultmire::platform::settings_dir_for;
  EXPECT_EQ(settings_dir_for("/opt/vm", true, "/x", "/home/a"), fs::path("/opt/vm"));
  EXPECT_EQ(settings_dir_for("/opt/vm", false, "/x", "/home/a"), fs::path("/x/vaultmire"));
  EXPECT_EQ(settings_dir_for("/opt/vm", false, "relative", "/home/a"), fs::path("/home/a/.config/vaultmire"));
  EXPECT_EQ(settings_dir_for("/opt/vm", false, nullptr, "/home/a"), fs::path("/home/a/.config/vaultmire"));
  EXPECT_EQ(settings_dir_for("/opt/vm", false, nullptr, nullptr), fs::path("/opt/vm"));
}

}  // namespace
