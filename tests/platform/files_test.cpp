// Settings files and embedded files through the platform.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/embedded.h"
#include "shell/launcher.h"
#include "support/headless_game.h"

namespace fs = std::filesystem;

namespace {

// Drives a headless Platform over a temporary settings folder and compares what its handle-based
// calls report with what lies on disk. Handles are plain ints, and 0 means the open was refused. A
// write goes through open_write, write_int and close_file in that order, and only the close puts
// the new bytes under the real name. The cases that need other folder layouts build their own game
// or Platform instead of using this fixture's.
class Files : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  vaultmire::platform::Platform& p = hg.platform;

  // Reads the raw bytes without the platform, so a mistake shared by write_int and read_int cannot
  // cancel itself out. A file that cannot be opened gives an empty vector.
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
  // Four different bytes show the order: the lowest, 4, must come first in the file. Likewise -2
  // is 0xFFFFFFFE and is stored as FE FF FF FF.
  p.write_int(out, 0x01020304);
  ASSERT_TRUE(p.close_file(out));
  EXPECT_EQ(bytes_of("keys.dat"),
            (std::vector<unsigned char>{41, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
  const int in = p.open_read("keys.dat");
  EXPECT_EQ(p.read_int(in), 41);
  EXPECT_EQ(p.read_int(in), -2);
  EXPECT_EQ(p.read_int(in), 0x01020304);
  // All 12 bytes are consumed here, yet the end is not reported until a read has gone past it. A
  // reading loop must therefore read first and test afterwards.
  EXPECT_FALSE(p.end_of_stream(in));
  EXPECT_EQ(p.read_int(in), 0);  // past the end
  EXPECT_TRUE(p.end_of_stream(in));
  p.close_file(in);
}

// The kinds are 0 for nothing there, 1 for a file and 2 for a directory.
TEST_F(Files, KindsAndDeletion) {
  EXPECT_EQ(p.file_kind("api.dat"), 0);
  EXPECT_EQ(p.open_read("api.dat"), 0);
  std::ofstream(hg.settings.path() / "api.dat") << "x";
  EXPECT_EQ(p.file_kind("api.dat"), 1);
  fs::create_directory(hg.settings.path() / "keys.dat");
  EXPECT_EQ(p.file_kind("keys.dat"), 2);
  EXPECT_EQ(p.open_read("keys.dat"), 0);  // a directory is not a file to read
  // The directory is empty, so a plain std::filesystem::remove would delete it; delete_file has to
  // refuse by kind.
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

TEST_F(Files, AWriteToAnUnwritableFolderIsRefusedAndBadHandlesAreIgnored) {
  // Root passes the permission checks, so the refusal can only be seen as another user.
  if (::geteuid() != 0) {  // root writes anywhere
    fs::permissions(hg.settings.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(p.open_write("api.dat"), 0);
    // Write permission has to come back, because entries cannot be removed from a folder without
    // it.
    fs::permissions(hg.settings.path(), fs::perms::owner_all);
  }
  EXPECT_FALSE(p.close_file(0));
  EXPECT_FALSE(p.close_file(99));
  p.write_int(99, 1);  // unknown streams are ignored
  EXPECT_EQ(p.read_int(99), 0);
}

// What a player, a crash or someone else may leave at the names a save uses:
// the temporary file's old fixed name and the settings file itself.
enum class Planted { LinkToVictim, DanglingLink, Fifo, Directory, ReadOnlyFile };

struct PlantCase {
  const char* what;
  // An empty tail plants the thing at the settings file itself, while ".tmp" with keys.dat gives
  // keys.dat.tmp.
  const char* tail;  // where it sits: the settings file's name and this
  Planted thing;
  bool keys_saved;  // keys.dat (and window.dat): only a plain writable file is replaced
  bool api_saved;   // api.dat, as the launcher saves it: a read-only file and a link too
};

// Returns void because ASSERT_EQ leaves the function with a bare return. A failed mkfifo therefore
// ends only this helper, and the calling test runs on.
void plant(const fs::path& at, Planted thing, const fs::path& victim) {
  switch (thing) {
    case Planted::LinkToVictim: fs::create_symlink(victim, at); break;
    // The target is never created by the test, so a save that followed the link would make a new
    // file called "nowhere" and leave the link standing.
    case Planted::DanglingLink: fs::create_symlink(at.parent_path() / "nowhere", at); break;
    // Opening a FIFO normally blocks until the other end is opened too, and nobody opens it here.
    case Planted::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
    case Planted::Directory: fs::create_directory(at); break;
    case Planted::ReadOnlyFile:
      std::ofstream(at, std::ios::binary) << "RO!!";
      fs::permissions(at, fs::perms::owner_read);
      break;
  }
}

// keys.dat through the platform, as the options screen writes it, or api.dat
// as the launcher saves it; returns the bytes the saved file must hold.
std::string save(vmtest::HeadlessGame& g, const std::string& file) {
  if (file == "api.dat") {
    vaultmire::shell::save_api_settings(*g.game, 1);
    // The length is given because the bytes contain zeros, at which a string built from the
    // literal alone would stop. They are two little-endian integers, 0x08B8 (2232) and 1.
    return std::string("\xB8\x08\0\0\x01\0\0\0", 8);
  }
  // The handle is not checked: in the refused cases it is 0, and the write and close then rely on
  // unknown handles being ignored.
  const int out = g.platform.open_write(file);
  g.platform.write_int(out, 7);
  g.platform.close_file(out);
  return std::string("\x07\0\0\0", 4);
}

// Runs every planted case for both file names, each in a fresh game folder, so nothing left by one
// case can affect the next. The victim lies in a separate folder, outside anything a save may
// touch.
TEST_F(Files, ASaveNeverWritesThroughALinkNorWaitsOnAFifoAndKeepsTheOldFile) {
  const PlantCase cases[] = {
      {"link at the temp name", ".tmp", Planted::LinkToVictim, true, true},
      {"dangling link at the temp name", ".tmp", Planted::DanglingLink, true, true},
      {"FIFO at the temp name", ".tmp", Planted::Fifo, true, true},
      {"stale temp file of a killed save", ".tmp.Ab12Cd", Planted::ReadOnlyFile, true, true},
      {"directory at the temp name", ".tmp", Planted::Directory, true, true},
      {"link at the file", "", Planted::LinkToVictim, false, true},
      {"dangling link at the file", "", Planted::DanglingLink, false, true},
      {"FIFO at the file", "", Planted::Fifo, false, false},
      {"directory at the file", "", Planted::Directory, false, false},
      {"read-only file", "", Planted::ReadOnlyFile, false, true},
  };
  for (const std::string file : {"keys.dat", "api.dat"}) {
    for (const PlantCase& c : cases) {
      SCOPED_TRACE(file + ": " + c.what);
      vmtest::HeadlessGame g;
      const fs::path dir = g.settings.path();
      vmtest::TempDir elsewhere;
      const fs::path victim = elsewhere.path() / "victim";
      std::ofstream(victim, std::ios::binary) << "precious";
      const fs::path planted = dir / (file + c.tail);
      // True only for an empty tail. In the other cases an ordinary old file is put at the
      // settings name, so the save has something to replace.
      const bool at_file = planted.filename() == file;
      if (!at_file) std::ofstream(dir / file, std::ios::binary) << "old!";
      plant(planted, c.thing, victim);
      // symlink_status looks at the link itself. The plain status would follow it and report the
      // victim's type, or nothing found for a dangling link.
      const auto kind_before = fs::symlink_status(planted).type();
      const bool saved = file == "api.dat" ? c.api_saved : c.keys_saved;

      ::alarm(20);  // a save that waits on the FIFO fails the test instead of hanging it
      ::testing::internal::CaptureStderr();
      // Both the save and the reading back run while stderr is captured, so the message checks
      // below cover the two together.
      const std::string expected = save(g, file);
      const int in = g.platform.open_read(file);  // nor does reading wait
      g.platform.close_file(in);
      const std::string said = ::testing::internal::GetCapturedStderr();
      ::alarm(0);

      std::ifstream victim_in(victim, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim_in), {}), "precious");
      std::string now;
      // The bytes are read only if the name itself is a plain file. A link leading to the right
      // bytes leaves the string empty and fails the comparison for a successful save.
      if (fs::is_regular_file(fs::symlink_status(dir / file))) {
        std::ifstream kept(dir / file, std::ios::binary);
        now.assign(std::istreambuf_iterator<char>(kept), {});
      }
      if (saved) {
        EXPECT_EQ(now, expected) << "a plain file with the new bytes stands at the name";
        EXPECT_TRUE(said.empty()) << said;
        // Stale temp files are removed; a directory is left alone.
        if (!at_file) {
          // Going through symlink_status makes a leftover dangling link count as existing;
          // fs::exists on the path would follow it and miss it.
          EXPECT_EQ(fs::exists(fs::symlink_status(planted)), c.thing == Planted::Directory);
        }
      } else {
        EXPECT_EQ(fs::symlink_status(planted).type(), kind_before) << "what stood there is untouched";
        // The type alone would not show that a read-only file had been rewritten, so its contents
        // are compared as well.
        if (c.thing == Planted::ReadOnlyFile) {
          EXPECT_EQ(now, "RO!!");
        }
        // A refused save reports itself in exactly one line that names the file.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(file + " not saved"), std::string::npos) << said;
      }
      for (const auto& entry : fs::directory_iterator(dir)) {
        // The dot after "tmp" matters: it matches names like keys.dat.tmp.Ab12Cd but not the
        // directory planted at keys.dat.tmp, which is meant to stay.
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
            << "left behind: " << entry.path();
      }
    }
  }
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
    // The test follows the read, so the read that fails at the end is not counted.
    if (p.end_of_stream(in)) break;
    read += 4;
  }
  // Only whole integers count: a file of 10 bytes would give 8, as its last 2 bytes cannot fill an
  // integer.
  EXPECT_EQ(read, bytes->size() / 4 * 4);
  p.close_file(in);
  EXPECT_FALSE(vaultmire::shell::embedded_file(name + "x").has_value());
}

TEST(SettingsFolder, SettingsBesideAReadOnlyProgramAreReadAndTheNewOnesWrittenToTheConfigFolder) {
  vmtest::TempDir beside, config;
  std::ofstream(beside.path() / "keys.dat", std::ios::binary) << std::string("\x29\0\0\0", 4);
  vaultmire::platform::HeadlessBackend backend;
  // The first folder is the one written to and read first; the second is only a fallback for
  // reading.
  vaultmire::platform::Platform p(backend, vaultmire::platform::SettingsFolders{config.path(), beside.path()});
  EXPECT_EQ(p.file_kind("keys.dat"), 1);
  EXPECT_EQ(p.file_kind("api.dat"), 0);
  int in = p.open_read("keys.dat");
  EXPECT_EQ(p.read_int(in), 41) << "read from beside the program";
  p.close_file(in);
  const int out = p.open_write("keys.dat");
  p.write_int(out, 42);
  ASSERT_TRUE(p.close_file(out));
  EXPECT_TRUE(fs::exists(config.path() / "keys.dat"));
  in = p.open_read("keys.dat");
  EXPECT_EQ(p.read_int(in), 42) << "once written, the config folder's copy is the one read";
  p.close_file(in);
  std::ifstream old(beside.path() / "keys.dat", std::ios::binary);
  EXPECT_EQ(old.get(), 0x29) << "the file beside the program is never written";

  using vaultmire::platform::settings_folders_for;
  // With false the program's folder is still read as a second place. With true it is itself the
  // settings folder, so no second one is needed.
  EXPECT_EQ(settings_folders_for("/opt/vm", false, "/x", nullptr).read_also, fs::path("/opt/vm"));
  EXPECT_EQ(settings_folders_for("/opt/vm", true, "/x", nullptr).read_also, fs::path());
}

// A network game's joiner: the host's keys.dat apart, in a folder of its
// own (never the player's, nor the one beside the program), every other
// file the player's own.
TEST(SettingsFolder, TheFileApartIsReadAndWrittenInItsOwnFolderAlone) {
  vmtest::TempDir own, beside, apart;
  // The player's copy holds 41 and the one beside the program 42. A leak from either would show as
  // a file of kind 1 before anything has been written.
  std::ofstream(own.path() / "keys.dat", std::ios::binary) << std::string("\x29\0\0\0", 4);
  std::ofstream(beside.path() / "keys.dat", std::ios::binary) << std::string("\x2a\0\0\0", 4);
  vaultmire::platform::HeadlessBackend backend;
  vaultmire::platform::SettingsFolders folders{own.path(), beside.path()};
  folders.apart = "keys.dat";
  folders.apart_folder = apart.path();
  vaultmire::platform::Platform p(backend, folders);
  EXPECT_EQ(p.file_kind("keys.dat"), 0) << "neither the player's keys.dat nor the one beside the program";
  // window.dat is the counterpart: it goes through the same calls but is not the file set apart,
  // so it must land in the player's own folder.
  for (const char* name : {"keys.dat", "window.dat"}) {
    const int out = p.open_write(name);
    p.write_int(out, 7);
    ASSERT_TRUE(p.close_file(out)) << name;
  }
  const int in = p.open_read("keys.dat");
  EXPECT_EQ(p.read_int(in), 7);
  p.close_file(in);
  EXPECT_TRUE(fs::exists(apart.path() / "keys.dat"));
  EXPECT_TRUE(fs::exists(own.path() / "window.dat"));
  EXPECT_FALSE(fs::exists(apart.path() / "window.dat"));
  std::ifstream kept(own.path() / "keys.dat", std::ios::binary);
  EXPECT_EQ(kept.get(), 0x29) << "the player's own keys.dat is never written";
}

TEST(SettingsFolder, AnInstalledCopyIsToldByItsAppStreamEntryWhereverItsBinaryLies) {
  vmtest::TempDir prefix;
  fs::create_directories(prefix.path() / "bin");
  fs::create_directories(prefix.path() / "games");
  EXPECT_FALSE(vaultmire::platform::is_installed_copy(prefix.path() / "bin"));
  fs::create_directories(prefix.path() / "share" / "metainfo");
  std::ofstream(prefix.path() / "share" / "metainfo" / "org.vaultmire.vaultmire.metainfo.xml") << "<component/>";
  EXPECT_TRUE(vaultmire::platform::is_installed_copy(prefix.path() / "bin"));
  EXPECT_TRUE(vaultmire::platform::is_installed_copy(prefix.path() / "games")) << "Debian's /usr/games";
  // The entry sits under share in the prefix, one level above bin and games. From games/build, one
  // level up is games, which has no share folder.
  EXPECT_FALSE(vaultmire::platform::is_installed_copy(prefix.path() / "games" / "build"))
      << "a build folder inside the tree is not installed";
}

TEST(SettingsFolder, BesideTheProgramElseTheUsersConfigFolder) {
  using vaultmire::platform::settings_dir_for;
  EXPECT_EQ(settings_dir_for("/opt/vm", true, "/x", "/home/a"), fs::path("/opt/vm"));
  EXPECT_EQ(settings_dir_for("/opt/vm", false, "/x", "/home/a"), fs::path("/x/vaultmire"));
  // A relative XDG_CONFIG_HOME counts as unset, so the choice falls to .config under HOME.
  EXPECT_EQ(settings_dir_for("/opt/vm", false, "relative", "/home/a"), fs::path("/home/a/.config/vaultmire"));
  EXPECT_EQ(settings_dir_for("/opt/vm", false, nullptr, "/home/a"), fs::path("/home/a/.config/vaultmire"));
  // With neither variable usable, the program's folder is the last resort even though the flag is
  // false.
  EXPECT_EQ(settings_dir_for("/opt/vm", false, nullptr, nullptr), fs::path("/opt/vm"));
  // A relative HOME is ignored as a relative XDG_CONFIG_HOME is.
  EXPECT_EQ(settings_dir_for("/opt/vm", false, nullptr, "home/a"), fs::path("/opt/vm"));
  EXPECT_EQ(settings_dir_for("/opt/vm", false, "rel", "."), fs::path("/opt/vm"));
}

// No settings folder means no settings files: never those of the folder the
// game was started from.
TEST(SettingsFolder, NoFolderReadsAndWritesNothing) {
  vmtest::TempDir cwd;
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, so it must be put back before the
  // temporary folder goes. The checks in between are EXPECTs, which let the case run on to the
  // line that restores it.
  fs::current_path(cwd.path());
  std::ofstream("keys.dat", std::ios::binary) << "\x29\0\0\0";
  vaultmire::platform::HeadlessBackend backend;
  vaultmire::platform::Platform p(backend, fs::path());
  EXPECT_EQ(p.open_read("keys.dat"), 0);
  EXPECT_EQ(p.file_kind("keys.dat"), 0);
  EXPECT_EQ(p.open_write("api.dat"), 0);
  EXPECT_FALSE(p.delete_file("keys.dat"));
  EXPECT_NE(p.open_read("incbin::game.map"), 0) << "embedded files still open";
  fs::current_path(before);
  // Looks in the temporary folder by its full path, since the working directory has already been
  // changed back.
  EXPECT_FALSE(fs::exists(cwd.path() / "api.dat"));
  EXPECT_TRUE(fs::exists(cwd.path() / "keys.dat"));
}

}  // namespace
