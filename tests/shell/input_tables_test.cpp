// Polled key and mouse tables.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "frontend/key_names.h"
#include "platform/sdl_keymap.h"
#include "shell/input.h"
#include "support/headless_game.h"

using namespace vaultmire::shell;

namespace {

// GoogleTest builds a new fixture for each test, so no key state carries over. hg must be declared
// before game, which is a reference into it.
class InputTables : public ::testing::Test {
 protected:
  vmtest::HeadlessGame hg;
  vaultmire::Game& game = *hg.game;

  // Polls once with `keys` held and returns whether `code` was hit.
  int poll(std::set<int> keys, int code) {
    // The set replaces what was held before, so a key left out of it is released; poll({}, code)
    // releases everything.
    hg.backend.keys_held = std::move(keys);
    input_update(game);
    return key_hit(game, code);
  }
};

// A hit is the change from up to down between two polls. It lasts until the next poll, however
// often it is read.
TEST_F(InputTables, AHeldKeyHitsOnceAndAgainOnlyAfterRelease) {
  EXPECT_EQ(poll({}, 65), 0);
  EXPECT_EQ(poll({65}, 65), 1);
  EXPECT_EQ(key_hit(game, 65), 1);  // asking twice consumes nothing
  EXPECT_EQ(poll({65}, 65), 0);
  EXPECT_EQ(poll({65}, 65), 0);
  EXPECT_EQ(poll({}, 65), 0);
  EXPECT_EQ(poll({65}, 65), 1);
}

// A key gives a hit only once a poll has seen it up. Escape still held from an earlier screen
// therefore does nothing until it is let go.
TEST_F(InputTables, AKeyHeldAtStartHitsOnlyAfterRelease) {
  EXPECT_EQ(poll({27}, 27), 0);
  EXPECT_EQ(poll({27}, 27), 0);
  EXPECT_EQ(poll({}, 27), 0);
  EXPECT_EQ(poll({27}, 27), 1);
}

// After a flush a key that is still down counts like one held at the start: polls at 13 held give
// 0 until one has seen it released.
TEST_F(InputTables, FlushDropsTheHitAndKeepsTheKeyUnarmed) {
  poll({}, 13);
  ASSERT_EQ(poll({13}, 13), 1);
  input_flush(game);
  EXPECT_EQ(key_hit(game, 13), 0);
  EXPECT_EQ(poll({13}, 13), 0);
  EXPECT_EQ(poll({}, 13), 0);
  EXPECT_EQ(poll({13}, 13), 1);
}

TEST_F(InputTables, MouseButtonsFollowTheSameRules) {
  // This poll with no button down arms the buttons. Without it the press below would count as held
  // from the start.
  input_update(game);
  hg.backend.buttons_held[1] = true;
  input_update(game);
  EXPECT_EQ(mouse_hit(game, 1), 1);
  EXPECT_EQ(mouse_hit(game, 2), 0);
  input_update(game);
  EXPECT_EQ(mouse_hit(game, 1), 0);
  // From here on the numbers lie outside the tables' useful range, and each must read as no hit.
  EXPECT_EQ(mouse_hit(game, 0), 0);
  EXPECT_EQ(mouse_hit(game, 3), 0);
  EXPECT_EQ(key_hit(game, 0), 0);
  EXPECT_EQ(key_hit(game, 251), 0);
  EXPECT_EQ(key_hit(game, -1), 0);
}

TEST(RectsOverlap, EdgesCountAsOverlapping) {
  struct Case {
    int x2, y2, expected;
  };
  const Case cases[] = {
      {255, 241, 1}, {254, 241, 0}, {255, 240, 0}, {768, 290, 1}, {769, 290, 0}, {768, 291, 0}, {500, 260, 1},
  };
  // The fixed rectangle spans x 256 to 768 and y 242 to 290. A 1 by 1 rectangle at (255, 241) ends
  // at (256, 242) and touches the corner, giving 1; at x 254 it ends at 255 and misses. On the far
  // side 768 still touches and 769 does not.
  for (const Case& c : cases) {
    EXPECT_EQ(rects_overlap(256, 242, 512, 48, c.x2, c.y2, 1, 1), c.expected) << c.x2 << "," << c.y2;
  }
}

TEST_F(InputTables, GlobalActionsWhileAGameRuns) {
  // Escape must be seen up once before its press can count as a hit.
  poll({}, 27);
  hg.backend.keys_held = {27, 112};
  input_update(game);
  refresh_action_table(game);
  EXPECT_EQ(game.input.action_table[0][kEscapeHit], 1);
  EXPECT_EQ(game.input.action_table[0][kF1Held], 1);
  input_update(game);
  refresh_action_table(game);
  // Row 0 mixes both kinds of entry: Escape is taken from the hits and clears on the second poll,
  // F1 from the held keys and stays set.
  EXPECT_EQ(game.input.action_table[0][kEscapeHit], 0);  // held Escape does not repeat
  EXPECT_EQ(game.input.action_table[0][kF1Held], 1);
}

// Players' rows: held keys for the four directions, hits for the rest.
class PlayerRows : public InputTables {
 protected:
  PlayerRows() {
    game.crew.player_crew = {1, 3};
    game.game_in_progress = 1;
    game.game_state = 1;
    // An empty poll arms the keys, so the first refresh of a test can already produce hits. The
    // returned value is of no interest.
    poll({}, 0);
  }
  // The poll has to come before the table is rebuilt, because the rows are made from the key state
  // it records.
  void refresh(std::set<int> keys) {
    hg.backend.keys_held = std::move(keys);
    input_update(game);
    refresh_action_table(game);
  }
  using Row = vaultmire::Table<int, 8>;
  const Row& row(int p) const { return game.input.action_table[p]; }
};

TEST_F(PlayerRows, DirectionsWhileHeldTheOthersOncePerPress) {
  // Player 1: Left and Shoot; player 2: Right and Change char.
  const std::set<int> keys{37, 163, 68, 20};
  refresh(keys);
  // Columns 0 to 3 are the directions, with left at 0 and right at 2; shoot is column 4 and change
  // char column 7. On the second refresh, with the same keys down, only the directions remain.
  EXPECT_EQ(row(1), (Row{1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(row(2), (Row{0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(game.crew.current_crew, 3);
  refresh(keys);
  EXPECT_EQ(row(1), (Row{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(2), (Row{0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(PlayerRows, ComeFromTheBindingsAndOneKeyMayDriveTwoActions) {
  game.front.key_bindings[1][kShoot] = 32;
  game.front.key_bindings[1][kAction] = 32;
  game.front.key_bindings[2][kUp] = 32;
  refresh({32, 163});
  // One press of key 32 shows in three cells: shoot and action of player 1, and up of player 2.
  EXPECT_EQ(row(1), (Row{0, 0, 0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(row(2), (Row{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PlayerRows, AMemberOnOrAtALadderTakesNoInputTheOtherPlayerStillDoes) {
  struct Case {
    int player, approach, climb;
  };
  const Case cases[] = {{1, 1, 0}, {1, 2, 0}, {1, 0, 1}, {1, 0, 2}, {2, 2, 0}, {2, 0, 1}};
  // Every action of both players, hit in one frame.
  const std::set<int> all{37, 38, 39, 40, 163, 161, 13, 189, 65, 87, 68, 83, 81, 220, 9, 20};
  const Row full{1, 1, 1, 1, 1, 1, 1, 1};
  const Row empty{};
  for (const Case& c : cases) {
    auto& member = game.crew.crew_table[game.crew.player_crew[c.player]];
    member.ladder_approach = c.approach;
    member.climb = c.climb;
    // Releases the keys between cases. Otherwise they would still be held from the case before,
    // and the hit columns of the full row would stay 0.
    refresh({});
    refresh(all);
    EXPECT_EQ(row(c.player), empty) << c.player << c.approach << c.climb;
    // 3 - player turns 1 into 2 and 2 into 1.
    EXPECT_EQ(row(3 - c.player), full) << c.player << c.approach << c.climb;
    // Clears the ladder state, or this member would go on blocking its player in later cases that
    // expect a full row.
    member = {};
  }
}

// A crew number of 0 or 9 must not be mistaken for a member on a ladder, which would block the
// row.
TEST_F(PlayerRows, PlayersWithoutAMemberStillReadTheirKeys) {
  game.crew.player_crew = {0, 9};  // before the crew is set up; and a bad number
  refresh({37});
  EXPECT_EQ(row(1)[kLeft], 1);
  EXPECT_EQ(row(2)[kLeft], 0);
}

// The SDL keyboard map is a pure function of the key-state array.
std::vector<int> codes_down(const std::vector<SDL_Scancode>& held, bool num_lock) {
  std::array<Uint8, SDL_NUM_SCANCODES> keys{};
  for (const SDL_Scancode s : held) keys[s] = 1;
  const auto mods = num_lock ? KMOD_NUM : KMOD_NONE;
  std::vector<int> down;
  // The range runs past both ends of 1 to 250, so a code wrongly reported outside it shows up in
  // the result. Codes come out in rising order.
  for (int vk = -1; vk <= 256; ++vk) {
    if (vaultmire::platform::vk_down(keys.data(), mods, vk)) down.push_back(vk);
  }
  return down;
}

TEST(SdlKeymap, EachPhysicalKeyGivesItsOwnCode) {
  struct Case {
    SDL_Scancode key;
    bool num_lock;
    std::vector<int> codes;
  };
  const std::vector<Case> cases{
      {SDL_SCANCODE_A, false, {65}},          {SDL_SCANCODE_Z, false, {90}},
      {SDL_SCANCODE_0, false, {48}},          {SDL_SCANCODE_9, false, {57}},
      {SDL_SCANCODE_F1, false, {112}},        {SDL_SCANCODE_F12, false, {123}},
      {SDL_SCANCODE_LEFT, true, {37}},        {SDL_SCANCODE_DOWN, false, {40}},
      {SDL_SCANCODE_KP_4, true, {100}},       {SDL_SCANCODE_KP_4, false, {37}},
      {SDL_SCANCODE_KP_5, true, {101}},       {SDL_SCANCODE_KP_5, false, {12}},
      {SDL_SCANCODE_KP_0, false, {45}},       {SDL_SCANCODE_KP_PERIOD, true, {110}},
      {SDL_SCANCODE_KP_PERIOD, false, {46}},  {SDL_SCANCODE_KP_ENTER, true, {13}},
      {SDL_SCANCODE_KP_MULTIPLY, false, {106}}, {SDL_SCANCODE_KP_DIVIDE, true, {111}},
      {SDL_SCANCODE_LSHIFT, false, {160}},    {SDL_SCANCODE_RSHIFT, false, {161}},
      {SDL_SCANCODE_LCTRL, false, {162}},     {SDL_SCANCODE_RCTRL, false, {163}},
      {SDL_SCANCODE_LALT, false, {164}},      {SDL_SCANCODE_RALT, false, {165}},
      {SDL_SCANCODE_LGUI, false, {91}},       {SDL_SCANCODE_RGUI, false, {92}},
      {SDL_SCANCODE_APPLICATION, false, {93}}, {SDL_SCANCODE_PAUSE, false, {19}},
      {SDL_SCANCODE_CAPSLOCK, false, {20}},   {SDL_SCANCODE_NUMLOCKCLEAR, false, {144}},
      {SDL_SCANCODE_SCROLLLOCK, false, {145}}, {SDL_SCANCODE_PAGEUP, false, {33}},
      {SDL_SCANCODE_HOME, true, {36}},        {SDL_SCANCODE_INSERT, false, {45}},
      {SDL_SCANCODE_RETURN, false, {13}},     {SDL_SCANCODE_TAB, false, {9}},
      {SDL_SCANCODE_BACKSPACE, false, {8}},   {SDL_SCANCODE_SPACE, false, {32}},
      {SDL_SCANCODE_ESCAPE, false, {27}},
      // The punctuation keys by where they sit.
      {SDL_SCANCODE_RIGHTBRACKET, false, {186}}, {SDL_SCANCODE_MINUS, false, {187}},
      {SDL_SCANCODE_COMMA, false, {188}},     {SDL_SCANCODE_SLASH, false, {189}},
      {SDL_SCANCODE_PERIOD, false, {190}},    {SDL_SCANCODE_BACKSLASH, false, {191}},
      {SDL_SCANCODE_SEMICOLON, false, {192}}, {SDL_SCANCODE_EQUALS, false, {219}},
      {SDL_SCANCODE_GRAVE, false, {220}},     {SDL_SCANCODE_LEFTBRACKET, false, {221}},
      {SDL_SCANCODE_APOSTROPHE, false, {222}}, {SDL_SCANCODE_NONUSBACKSLASH, false, {226}},
  };
  for (const Case& c : cases) {
    // The whole list is compared, so a key that gave a second code would fail too. Keypad 4 gives
    // 100 with num lock and 37, the left arrow's code, without it.
    EXPECT_EQ(codes_down({c.key}, c.num_lock), c.codes) << SDL_GetScancodeName(c.key) << " num lock " << c.num_lock;
  }
}

TEST(SdlKeymap, EveryNamedKeyHasAPhysicalKeyAndTheGenericModifiersNone) {
  const auto names = vaultmire::frontend::make_key_names();
  vaultmire::Table<bool, vaultmire::shell::kLastKey> reachable{};
  // Starts at 1 because scancode 0 is SDL_SCANCODE_UNKNOWN. Both num lock states are tried, as
  // some codes, such as 100, come from the keypad only when it is on.
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
    for (const bool num_lock : {false, true}) {
      for (const int vk : codes_down({static_cast<SDL_Scancode>(s)}, num_lock)) {
        if (reachable.has_row(vk)) reachable[vk] = true;
      }
    }
  }
  for (int vk = 1; vk <= 250; ++vk) {
    // Codes without a name are not required to be reachable.
    if (!names[vk].empty()) {
      EXPECT_TRUE(reachable[vk]) << vk;
    }
  }
  // With every key down at once, a code that is still absent cannot be produced by any key. 16, 17
  // and 18 are the side-neutral Shift, Ctrl and Alt; only the left and right codes 160 to 165 may
  // appear.
  std::vector<SDL_Scancode> every;
  for (int s = 1; s < SDL_NUM_SCANCODES; ++s) every.push_back(static_cast<SDL_Scancode>(s));
  for (const bool num_lock : {false, true}) {
    const auto down = codes_down(every, num_lock);
    for (const int generic : {16, 17, 18, 0, -1, 251}) {
      EXPECT_EQ(std::count(down.begin(), down.end(), generic), 0) << generic;
    }
  }
}

}  // namespace
