/*
 * Checks the text form of the player's settings in both directions: what format_settings writes
 * must parse back equal, and hand-written or damaged text must still give usable settings plus a
 * list of the lines ignored. Most cases need only parse_settings and compare a whole
 * PlayerSettings with a default one changed in the expected fields, so an entry that moved by
 * mistake fails as well. The later cases use a HeadlessGame: one loads and saves a real file in
 * its settings folder, and the last applies settings and looks at what reached the backend.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "app/settings/apply_settings.h"
#include "app/settings/settings_cfg.h"
#include "shell/assets.h"
#include "support/headless_game.h"

namespace {

using vaultmire::app::load_settings;
using vaultmire::app::parse_settings;
using vaultmire::app::PlayerSettings;
using vaultmire::app::save_settings;
using vaultmire::platform::PadLayout;

// Pad 1 takes buttons beyond the four letters, and pad 2 holds the letters in the reverse of its
// default order A, B, X, Y, so an entry written for the wrong pad or action shows up. Zero effects
// volume checks that 0 survives as a value of its own.
PlayerSettings changed() {
  PlayerSettings s;
  s.master_volume = 50;
  s.effects_volume = 0;
  s.ambience_volume = 90;
  s.brightness = 3;
  s.sharp = true;
  s.captions = true;
  s.pad_buttons[0] = {PadLayout::RightTrigger, PadLayout::LeftShoulder, PadLayout::Touchpad, PadLayout::Paddle3};
  s.pad_buttons[1] = {PadLayout::Y, PadLayout::X, PadLayout::B, PadLayout::A};
  return s;
}

TEST(SettingsCfg, WrittenTextReadsBackTheSame) {
  // The defaults go through as well, since the text written for untouched settings must also parse
  // without an ignored line.
  for (const PlayerSettings& s : {PlayerSettings{}, changed()}) {
    const auto read = parse_settings(vaultmire::app::format_settings(s));
    EXPECT_TRUE(read.ignored.empty());
    EXPECT_EQ(read.settings, s);
  }
}

TEST(SettingsCfg, HandWrittenLinesAreRead) {
  // One text mixes what a person may type: whole-line and trailing comments, CRLF and LF endings,
  // a blank line, a leading tab, and an equals sign with or without spaces. The empty ignored list
  // shows that comments and blank lines are not reported as errors.
  const auto read = parse_settings(
      "# mine\r\n\n  master_volume=50   # half\r\n\tscaling =  sharp\ncaptions = 1\npad2_shoot = Y\n");
  EXPECT_TRUE(read.ignored.empty());
  EXPECT_EQ(read.settings.master_volume, 50);
  EXPECT_TRUE(read.settings.sharp);
  EXPECT_TRUE(read.settings.captions);
  EXPECT_EQ(read.settings.pad_buttons[1][vaultmire::app::kPadShoot], PadLayout::Y);
}

// Every button an action may take is written and read back as itself; Start
// and the directions are none of them.
TEST(SettingsCfg, EveryBindableButtonReadsBack) {
  int bindable = 0;
  for (int b = 0; b < PadLayout::kButtons; ++b) {
    const auto button = static_cast<PadLayout::Button>(b);
    if (!vaultmire::app::pad_bindable(button)) continue;
    ++bindable;
    PlayerSettings s;
    // The other actions keep their defaults, so some rounds give pad 2 the same button twice, such
    // as A for both Shoot and Change. The parser must keep such a duplicate as it stands.
    s.pad_buttons[1][vaultmire::app::kPadChange] = button;
    const auto read = parse_settings(vaultmire::app::format_settings(s));
    EXPECT_TRUE(read.ignored.empty()) << b;
    EXPECT_EQ(read.settings, s) << b;
  }
  // The count and the list below work together: five buttons are refused, and they are these five.
  EXPECT_EQ(bindable, PadLayout::kButtons - 5);
  for (const auto b : {PadLayout::Start, PadLayout::Left, PadLayout::Up, PadLayout::Right, PadLayout::Down})
    EXPECT_FALSE(vaultmire::app::pad_bindable(b)) << b;
}

// The pad entries' values: the face buttons' letters files of the first
// Settings screen hold (in either case), SDL's names for the other buttons,
// and what no action may take or nothing names.
TEST(SettingsCfg, PadEntriesOldAndNewValues) {
  struct Case {
    const char* value;
    std::optional<PadLayout::Button> read;  // none: ignored and named
  };
  const Case cases[] = {
      {"a", PadLayout::A},
      {"B", PadLayout::B},
      {"x", PadLayout::X},
      {"Y", PadLayout::Y},
      {"righttrigger", PadLayout::RightTrigger},
      {"LeftShoulder", PadLayout::LeftShoulder},
      {"rightstick", PadLayout::RightStick},
      {"back", PadLayout::Back},
      {"misc1", PadLayout::Misc},
      {"paddle4", PadLayout::Paddle4},
      {"touchpad", PadLayout::Touchpad},
      {"start", std::nullopt},
      {"guide", std::nullopt},
      {"dpup", std::nullopt},
      {"trigger", std::nullopt},
      {"right trigger", std::nullopt},
      {"aa", std::nullopt},
      {"1", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto read = parse_settings(std::string("pad2_ladder = ") + c.value + "\npad1_shoot = y\n");
    EXPECT_EQ(read.settings.pad_buttons[0][vaultmire::app::kPadShoot], PadLayout::Y) << "the line beside it is kept";
    const auto got = read.settings.pad_buttons[1][vaultmire::app::kPadLadder];
    // X is the ladder's default, so for the case "x" only the empty ignored list tells an accepted
    // value from a refused one.
    if (c.read) {
      EXPECT_TRUE(read.ignored.empty());
      EXPECT_EQ(got, *c.read);
    } else {
      ASSERT_EQ(read.ignored.size(), 1U);
      EXPECT_EQ(read.ignored[0], "pad2_ladder = \"" + std::string(c.value) + "\" on line 1");
      EXPECT_EQ(got, PadLayout::X) << "the default";
    }
  }
}

// A settings.cfg as the first Settings screen wrote it reads as it did then.
TEST(SettingsCfg, AFileOfTheFaceButtonsReadsTheSame) {
  const auto read = parse_settings(
      "# the face button (a, b, x or y) for each action of each pad\n"
      "pad1_shoot = b\npad1_action = a\npad1_ladder = x\npad1_change = y\n"
      "pad2_shoot = y\npad2_action = x\npad2_ladder = b\npad2_change = a\n");
  EXPECT_TRUE(read.ignored.empty());
  // The text names pad entries alone, so the whole comparison also shows that entries absent from
  // a file keep their defaults.
  PlayerSettings expected;
  expected.pad_buttons[0] = {PadLayout::B, PadLayout::A, PadLayout::X, PadLayout::Y};
  expected.pad_buttons[1] = {PadLayout::Y, PadLayout::X, PadLayout::B, PadLayout::A};
  EXPECT_EQ(read.settings, expected);
}

// Every wrong shape: the line is named, its entry keeps the default, the
// good line beside it is kept.
TEST(SettingsCfg, WrongLinesAreNamedAndTheRestKept) {
  struct Case {
    const char* line;
    const char* named;
  };
  // Near misses sit beside values accepted elsewhere: volume 55 fails where 50 passes, and
  // brightness 4 where 3 passes. "Sharp" fails because this value is case-sensitive, unlike the
  // button names. Bytes that cannot be printed are named as question marks.
  const Case cases[] = {
      {"volume = 50", "unknown name \"volume\" on line 1"},
      {"master_volume = 55", "master_volume = \"55\""},
      {"master_volume = 110", "master_volume = \"110\""},
      {"master_volume = -10", "master_volume = \"-10\""},
      {"master_volume = 5O", "master_volume = \"5O\""},
      {"master_volume =", "master_volume = \"\""},
      {"master_volume = 99999999999999999999", "master_volume = \"99999999999999999999\""},
      {"brightness = 4", "brightness = \"4\""},
      {"scaling = Sharp", "scaling = \"Sharp\""},
      {"captions = yes", "captions = \"yes\""},
      {"pad1_shoot = start", "pad1_shoot = \"start\""},
      {"pad3_shoot = a", "unknown name \"pad3_shoot\""},
      {"just words", "\"just words\" on line 1"},
      {"= 50", "unknown name \"\""},
      {std::string_view("\x01\xff\x00junk", 7).data(), "\"??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto read = parse_settings(std::string(c.line) + "\neffects_volume = 30\n");
    ASSERT_EQ(read.ignored.size(), 1U);
    EXPECT_NE(read.ignored[0].find(c.named), std::string::npos) << read.ignored[0];
    PlayerSettings expected;
    expected.effects_volume = 30;
    EXPECT_EQ(read.settings, expected);
  }
}

TEST(SettingsCfg, DamagedFilesGiveDefaultsForWhatIsLost) {
  // Cut short in the middle of a value, binary noise, endless lines.
  EXPECT_EQ(parse_settings("master_volume = 40\nbrightness = ").settings.master_volume, 40);
  EXPECT_EQ(parse_settings(std::string(5000, '\0')).settings, PlayerSettings{});
  // The entry behind the hundred thousand newlines is not reached: captions stays off, and the
  // loss gives exactly one ignored entry.
  const auto many = parse_settings(std::string(100000, '\n') + "captions = 1\n");
  EXPECT_FALSE(many.settings.captions);
  EXPECT_EQ(many.ignored.size(), 1U);
  // The player is told in one line, however much was wrong.
  std::string bad;
  for (int i = 0; i < 50; ++i) bad += "nonsense\n";
  const std::string line = vaultmire::app::ignored_line(parse_settings(bad).ignored);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // Three of the 50 bad lines are named and the rest counted: 50 - 3 = 47.
  EXPECT_NE(line.find("and 47 more"), std::string::npos) << line;
  EXPECT_TRUE(vaultmire::app::ignored_line({}).empty());
}

TEST(SettingsCfg, KeptInTheSettingsFolder) {
  vmtest::HeadlessGame h;
  auto& p = h.platform;
  const auto file = h.settings.path() / "settings.cfg";
  EXPECT_EQ(load_settings(p), PlayerSettings{});  // missing: the defaults
  ASSERT_TRUE(save_settings(p, changed()));
  EXPECT_EQ(load_settings(p), changed());
  { std::ofstream(file) << "captions = 1\nbrightness = 9\n"; }
  // load_settings reports ignored lines on stderr. GoogleTest allows one stderr capture at a time,
  // so each capture must be collected before the next begins.
  testing::internal::CaptureStderr();
  PlayerSettings expected;
  expected.captions = true;
  EXPECT_EQ(load_settings(p), expected);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("brightness = \"9\" on line 2"), std::string::npos) << said;
  // A directory or a FIFO at the name: defaults, no hang, and nothing replaced.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_settings(p), PlayerSettings{});
  EXPECT_FALSE(save_settings(p, changed()));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_directory(file));
  std::filesystem::remove(file);
  // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
  // here. The assertion matters because, without the FIFO, the load would meet a missing file and
  // pass for the wrong reason.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(load_settings(p), PlayerSettings{});
  testing::internal::GetCapturedStderr();
}

}  // namespace

namespace {

// The sounds' classes are decided where they are loaded: the hums and both
// alarms are ambience, everything else an effect; the settings reach the mix.
TEST(SettingsCfg, HumsAndAlarmsAreAmbienceAndVolumesReachTheMix) {
  vmtest::HeadlessGame h;
  // The sound ids in assets are filled in by this load, so it has to come before they are read
  // below.
  vaultmire::shell::load_game_assets(*h.game);
  const auto& a = h.game->assets;
  std::vector<int> expected = {a.bigalarm_wav, a.smallalarm_wav};
  for (int i = 0; i <= 5; ++i) {
    expected.push_back(a.hum_loop_snd[i]);
    expected.push_back(a.hum_snd[i]);
  }
  auto got = h.backend.ambience_sounds;
  // Both lists are sorted because load order does not matter. They stay vectors, so a sound
  // registered twice still fails: 2 alarms and 6 pairs of hums make 14 entries.
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
  vaultmire::app::PlayerSettings settings;
  settings.master_volume = 70;
  settings.ambience_volume = 0;
  vaultmire::app::apply_settings(*h.game, settings);
  // The three levels arrive separately, not multiplied together: master 70, effects at the
  // untouched default of 100, ambience 0.
  EXPECT_EQ(h.backend.volumes, (vaultmire::platform::Volumes{70, 100, 0}));
}

}  // namespace
