// The ending text and the two statistics screens: what they show, and how
// Escape and the exit button leave them.
#include <gtest/gtest.h>

#include "ending/end_fixture.h"
#include "shell/input.h"
#include "ending/statistics.h"

namespace ending = vaultmire::ending;
using vaultmire::ending::game_length_text;
using vaultmire::platform::Blend;
using vaultmire::platform::DrawCall;

namespace {

using vaultmire::shell::kEscapeKey;

// Each test picks a screen by setting game_state (112 for the ending text, 33 or 34 for the
// statistics), runs whole frames through the base fixture and reads back what the last frame drew.
// The base constructor sets up a game in play, so this one only clears game_in_progress, putting
// the screens in the condition they meet after play. States are set directly, without playing to
// an ending, so a test must also set the crew, paintings and counters whose values it checks.
class AfterPlay : public vmtest::EndTest {
 protected:
  AfterPlay() { game.game_in_progress = 0; }

  // Looks only in the last presented frame and takes the first text that matches in full, so a
  // frame must have run before it. The ASSERT keeps a missing text from being dereferenced, but it
  // ends just this helper and the calling test goes on.
  void expect_text(const std::string& text, float x, float y) const {
    const DrawCall* c = text_at(text);
    ASSERT_NE(c, nullptr) << text;
    EXPECT_EQ(c->x, x) << text;
    EXPECT_EQ(c->y, y) << text;
    EXPECT_EQ(c->color, (vaultmire::platform::Rgb{255, 255, 255})) << text;
  }
  // The button is down for exactly one frame. No frame follows the release, so the game first sees
  // the button up in whatever frame the caller runs next.
  void click_at(int x, int y) {
    move_to(x, y);
    hg.backend.buttons_held[1] = true;
    frame();
    hg.backend.buttons_held[1] = false;
  }
};

// A started second counts as a whole one: 10000 frames are 133.33 seconds, shown as 134, or 02:14.
// Hence 269999 frames still give 60:00, while 270000, exactly 3600 seconds, switch to the wording
// without digits.
TEST(GameLength, CountsSeventyFiveFramesToTheSecond) {
  struct Case {
    int frames;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00"},     {74, "00:01"},    {4425, "00:59"},         {4500, "01:00"},
      {10000, "02:14"}, {45000, "10:00"}, {269999, "60:00"},       {270000, "Over an hour"},
      {2000000000, "Over an hour"},
  };
  for (const Case& c : cases) EXPECT_EQ(game_length_text(c.frames), c.text) << c.frames;
}

// Room 101 is the one shown as "Recovered", whatever the panel: paintings 1 and 4 hang there on
// panels 0 and 3. Any other painting shows its room number.
TEST_F(AfterPlay, StatisticsShowTheGameAsItEnded) {
  game.game_state = 33;
  auto& stats = game.game_stats;
  stats[ending::kAliensKilled] = 17;
  stats[ending::kBossesKilled] = 2;
  stats[ending::kFramesPlayed] = 10000;
  member(1).dead = 1;
  member(2).dead = 0;
  member(3).dead = 1;
  member(4).dead = 0;
  put_painting(1, 101);  // brought home before the crew was lost
  put_painting(2, 305);
  put_painting(3, 555);
  put_painting(4, 101, 3);
  // A zeroed entry has cell 0, 0, which belongs to no room, and so reads "Room 0".
  game.world.painting_table[5] = {};  // carried: in no room
  frame();
  EXPECT_EQ(draws_in(game.assets.failed_png).size(), 1U);
  EXPECT_TRUE(draws_in(game.assets.complete_png).empty());
  expect_text("Game Length.....", 414, 300);
  expect_text("02:14", 546, 300);
  expect_text("Aliens Killed...", 290, 330);
  expect_text("17", 422, 330);
  expect_text("Bosses Killed...", 290, 350);
  expect_text("2", 422, 350);
  expect_text("Harry...........", 290, 430);
  expect_text("Painting 5......", 522, 410);
  std::vector<std::string> fates, places;
  for (const DrawCall& c : hg.backend.last_frame()) {
    if (c.kind != DrawCall::Kind::Text) continue;
    // The kill counts share column 422 at heights 330 and 350, so the height limit leaves just the
    // four crew fates. Both lists keep drawing order, which must therefore follow the crew and
    // painting numbers.
    if (c.x == 422 && c.y >= 370) fates.push_back(c.text);
    if (c.x == 654) places.push_back(c.text);
  }
  EXPECT_EQ(fates, (std::vector<std::string>{"Dead", "Survived", "Dead", "Survived"}));
  EXPECT_EQ(places, (std::vector<std::string>{"Recovered", "Room 305", "Room 555", "Recovered", "Room 0"}));
  EXPECT_EQ(game.game_state, 33);
}

TEST_F(AfterPlay, EveryScreenHasTheMenuFrame) {
  for (const int state : {112, 33, 34}) {
    game.game_state = state;
    // Any value but 0 would do; it proves that the screen's frame itself resets the hum.
    game.ambient.hum_playing = 3;
    // Keeps the mouse off the exit button, so that its glow must be absent below.
    move_to(0, 0);
    frame();
    EXPECT_EQ(game.ambient.hum_playing, 0) << state;
    const auto box = draws_in(game.assets.minimeny_png);
    ASSERT_EQ(box.size(), 1U) << state;
    EXPECT_EQ(box[0].x, 256);
    EXPECT_EQ(box[0].y, 192);
    ASSERT_EQ(draws_in(game.assets.exit_png).size(), 1U) << state;
    EXPECT_EQ(draws_in(game.assets.exit_png)[0].y, 530);
    EXPECT_TRUE(draws_in(game.assets.splish_png).empty()) << state;
    EXPECT_EQ(draws_in(game.assets.title_png).size(), 1U) << state;
    EXPECT_NE(text_at("Version 1.02"), nullptr) << state;
    // Only state 33 follows a lost game; 112 and 34 both carry the completion heading.
    const auto heading = draws_in(state == 33 ? game.assets.failed_png : game.assets.complete_png);
    ASSERT_EQ(heading.size(), 1U) << state;
    EXPECT_EQ(heading[0].y, 240);
  }
}

TEST_F(AfterPlay, TheEndingTextReadsAtItsPlace) {
  game.game_state = 112;
  frame();
  expect_text("After the remaining members of your crew return", 321, 300);
  expect_text("glad to get away from the haunted outpost.", 321, 400);
  expect_text("Congratulations, you have completed this game!", 321, 440);
  EXPECT_EQ(text_at("Game Length....."), nullptr);
}

// The accepted mouse positions run from 255 to 768 across and from 505 to 554 down, both ends
// included. Each outside case misses by a single pixel on one side.
TEST_F(AfterPlay, TheExitButtonAnswersInsideItsEdgesOnly) {
  struct Case {
    int x, y;
    bool over;
  };
  const Case cases[] = {
      {255, 505, true}, {768, 554, true}, {512, 530, true},
      {254, 530, false}, {769, 530, false}, {512, 504, false}, {512, 555, false},
  };
  for (const int state : {33, 34}) {
    for (const Case& c : cases) {
      // Set anew for each case, because a click inside the button has already moved the state to
      // 0.
      game.game_state = state;
      move_to(c.x, c.y);
      // This frame has no button down: it shows that hovering alone lights the glow, and it lets
      // the game see the release of the previous click.
      frame();
      const auto glow = draws_in(game.assets.splish_png);
      ASSERT_EQ(glow.size(), c.over ? 1U : 0U) << c.x << "," << c.y;
      if (c.over) {
        EXPECT_EQ(glow[0].blend, Blend::Alpha);
      }
      click_at(c.x, c.y);
      EXPECT_EQ(game.game_state, c.over ? 0 : state) << state << " " << c.x << "," << c.y;
    }
  }
}

TEST_F(AfterPlay, EscapeOrAClickLeavesTheEndingTextForTheStatisticsOnly) {
  // The leaving press is flushed, so the statistics drawn in the same frame
  // do not take it as well; nor does a key or button still held later.
  for (const bool by_click : {false, true}) {
    game.game_state = 112;
    // The statistics have their exit button at this same place, so a click that was not used up
    // would close them at once.
    move_to(512, 530);
    hg.backend.keys_held = by_click ? std::set<int>{} : std::set<int>{kEscapeKey};
    hg.backend.buttons_held[1] = by_click;
    frame();
    EXPECT_EQ(game.game_state, 34);
    EXPECT_NE(text_at("Game Length....."), nullptr);
    frame();
    frame();
    EXPECT_EQ(game.game_state, 34);
    hg.backend.keys_held.clear();
    hg.backend.buttons_held[1] = false;
    // A frame with nothing held must come first, or the Escape below would count as the old press
    // continuing.
    frame();
    tap({kEscapeKey});
    EXPECT_EQ(game.game_state, 0);
  }
}

TEST_F(AfterPlay, EscapeLeavesTheStatisticsForTheTitleMenu) {
  for (const int state : {33, 34}) {
    game.game_state = state;
    hold({kEscapeKey});
    EXPECT_EQ(game.game_state, 0);
    // That frame still shows the screen in full.
    EXPECT_NE(text_at("Game Length....."), nullptr);
    hold({kEscapeKey}, 2);  // the title menu's own Escape would end the program
    EXPECT_EQ(game.game_state, 0);
    // Lets the game see Escape released, so the next state's Escape is a new press.
    hold({});
  }
}

}  // namespace
