// keys.dat: the round trip, the exact bytes, and files of every wrong shape,
// none of which may change the bindings.
#include <gtest/gtest.h>

#include <unistd.h>

#include "frontend/key_bindings.h"
#include "frontend/key_names.h"
#include "frontend/screens.h"

namespace fs = std::filesystem;
using vaultmire::frontend::KeyBindings;
using vaultmire::frontend::kDefaultKeyBindings;
using vaultmire::frontend::load_key_bindings;
using vaultmire::frontend::save_key_bindings;

namespace {

class KeyBindingsFile : public vmtest::Screens {
 protected:
  // Valid bindings that are not the defaults, so "unchanged" means unchanged.
  static KeyBindings custom() {
    // Gives 111 to 118 for player 1 and 121 to 128 for player 2. All sixteen differ, so a swapped
    // or shifted code would show. Index 0 is unused in both dimensions.
    KeyBindings b{};
    for (int p = 1; p <= 2; ++p) {
      for (int a = 1; a <= 8; ++a) b[p][a] = 100 + p * 10 + a;
    }
    return b;
  }
};

TEST_F(KeyBindingsFile, DefaultsHaveNames) {
  for (int p = 1; p <= 2; ++p) {
    for (int a = 1; a <= 8; ++a) {
      EXPECT_FALSE(vaultmire::frontend::key_name(game.front.key_names, kDefaultKeyBindings[p][a]).empty()) << p << "," << a;
    }
  }
  EXPECT_EQ(game.front.key_bindings, kDefaultKeyBindings);
}

// The file is 17 four-byte integers, low byte first: the mark 41, then eight codes for player 1
// and eight for player 2. That makes 68 bytes, with the last code starting at byte 64.
TEST_F(KeyBindingsFile, SavedBindingsComeBackIn68Bytes) {
  game.front.key_bindings = custom();
  // 250 is the highest code the loader takes; 251 is refused in the malformed cases.
  game.front.key_bindings[2][8] = 250;
  ASSERT_TRUE(save_key_bindings(game));
  const auto bytes = keys_bytes();
  ASSERT_EQ(bytes.size(), 68U);
  EXPECT_EQ((std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8)),
            (std::vector<unsigned char>{41, 0, 0, 0, 111, 0, 0, 0}));
  EXPECT_EQ(bytes[64], 250);

  // A separate game with its own settings folder, so the bindings can only arrive through the
  // copied file.
  vmtest::HeadlessGame next;  // the next run, same folder
  fs::copy_file(keys_path(), next.settings.path() / "keys.dat");
  ASSERT_TRUE(load_key_bindings(*next.game));
  EXPECT_EQ(next.game->front.key_bindings, game.front.key_bindings);
}

TEST_F(KeyBindingsFile, MalformedFilesLeaveTheBindingsAsTheyWere) {
  const std::vector<int> good = vmtest::keys_file(kDefaultKeyBindings);
  // Works on a copy, so each case has one wrong integer in an otherwise good file. Index 0 is the
  // mark, 1 to 8 are player 1 and 9 to 16 player 2.
  const auto with = [&](std::size_t at, int v) {
    auto ints = good;
    ints[at] = v;
    return ints;
  };
  struct Case {
    const char* what;
    std::vector<int> ints;
  };
  const std::vector<Case> cases{
      {"wrong mark", with(0, 40)},
      {"empty", {}},
      {"mark only", {41}},
      {"one code short", std::vector<int>(good.begin(), good.end() - 1)},
      {"code 0", with(1, 0)},
      {"code 251 in the last place", with(16, 251)},
      {"negative code", with(9, -65)},
  };
  for (const Case& c : cases) {
    write_keys(c.ints);
    // Reset before every load, since the files hold default codes: a loader that stored codes
    // before finding the bad one would leave a mix. The case with 251 in the last place tests this
    // hardest, with fifteen good codes ahead of it.
    game.front.key_bindings = custom();
    EXPECT_FALSE(load_key_bindings(game)) << c.what;
    EXPECT_EQ(game.front.key_bindings, custom()) << c.what;
  }

  // Half an integer short of 68 bytes.
  write_keys(good);
  // Leaves the mark, fifteen whole codes and two bytes of the sixteenth.
  fs::resize_file(keys_path(), 66);
  EXPECT_FALSE(load_key_bindings(game));
  EXPECT_EQ(game.front.key_bindings, custom());

  // No file, and a directory of that name.
  fs::remove(keys_path());
  EXPECT_FALSE(load_key_bindings(game));
  fs::create_directory(keys_path());
  EXPECT_FALSE(load_key_bindings(game));
  EXPECT_EQ(game.front.key_bindings, custom());

  // Extra bytes after the 16 codes are not looked at.
  fs::remove(keys_path());
  auto longer = good;
  longer.push_back(7);
  write_keys(longer);
  EXPECT_TRUE(load_key_bindings(game));
  EXPECT_EQ(game.front.key_bindings, kDefaultKeyBindings);
}

TEST_F(KeyBindingsFile, AFailedSaveSaysSoAndChangesNothing) {
  game.front.key_bindings = custom();
  // A directory under the file's name blocks the save even for root, which permissions would not.
  fs::create_directory(keys_path());
  EXPECT_FALSE(save_key_bindings(game));
  EXPECT_TRUE(fs::is_directory(keys_path()));
  fs::remove(keys_path());

  // Three integers, 12 bytes, stand for an older file that a failed save must leave alone.
  write_keys({41, 1, 2});
  if (::geteuid() != 0) {  // root writes anywhere
    // Only the folder loses its write permission; the file keeps its own. Writing over the file in
    // place would still work, so the expected failure means that saving has to create or replace
    // an entry in the folder.
    fs::permissions(hg.settings.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(save_key_bindings(game));
    // Given back before going on, because the folder's contents could not be removed without it.
    fs::permissions(hg.settings.path(), fs::perms::owner_all);
    EXPECT_EQ(keys_bytes().size(), 12U);
  }
  fs::remove_all(hg.settings.path());  // the folder is gone
  EXPECT_FALSE(save_key_bindings(game));
  EXPECT_EQ(game.front.key_bindings, custom());
}

TEST(KeyNames, EveryNamedCodeOnceAndLatin1Punctuation) {
  const auto names = vaultmire::frontend::make_key_names();
  int named = 0;
  for (const auto name : names) named += name.empty() ? 0 : 1;
  EXPECT_EQ(named, 104);
  EXPECT_EQ(vaultmire::frontend::key_name(names, 0), "");
  EXPECT_EQ(names[16], "");  // the generic Shift has no name
  // Names are single Latin-1 bytes, not UTF-8: \xD6 is Ö in one byte, where UTF-8 needs two.
  EXPECT_EQ(names[186], "\xA8");
  EXPECT_EQ(names[192], "\xD6");
  EXPECT_EQ(names[220], "\xBD");
  EXPECT_EQ(names[221], "\xC5");
  EXPECT_EQ(names[222], "\xC4");
  EXPECT_EQ(names[12], "NUM 5 OFF");
  EXPECT_EQ(names[110], "NUM ,");
  // Codes outside the table go through key_name, which answers with an empty name; indexing the
  // table directly has no such guard to rely on.
  EXPECT_EQ(vaultmire::frontend::key_name(names, 251), "");
  EXPECT_EQ(vaultmire::frontend::key_name(names, -1), "");
}

}  // namespace
