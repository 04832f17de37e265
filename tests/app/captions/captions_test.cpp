// Captions as a player meets them, through whole frames on the headless
// backend with the desktop program: each listed sound shows its caption in
// the view of the player it concerns, clear of the crosshair, the facing
// indicator and the minimap, for two seconds; nothing shows with captions off.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "crew/control.h"
#include "crew/paintings.h"
#include "hostiles/enemy_hit.h"
#include "shell/frame_loop.h"
#include "shell/launcher.h"
#include "shell/sounds.h"
#include "shell/startup.h"
#include "support/desktop_game.h"
#include "support/headless_game.h"

using namespace vaultmire;
using platform::DrawCall;
using platform::Rect;

namespace {

constexpr int kLungeFrames = 80;
constexpr int kPauseKey = 19;

// A caption as drawn: its text and which view it lies in (1 or 2).
struct Shown {
  std::string text;
  int view = 0;
  Rect dest;
};

class Captions : public vmtest::DesktopGame {
 public:
  Captions() { desktop.state.settings.player.captions = true; }

  // A frame with the keys as the test left them.
  void frame() { shell::run_frame(game); }
  void new_game(int players) {
    game.players = players;
    click_new_game();
    quiet();
    frame();
  }
  // Nobody to disturb the crew, nothing left to sound.
  void quiet() {
    for (auto& e : game.enemies) e = {};
    for (int i = 1; i <= world::kPaintings; ++i) game.world.painting_table[i].scare_done = 1;
  }
  crew::CrewMember& of_player(int p) { return game.crew.crew_table[game.crew.player_crew[p]]; }
  int unsteered() const {
    int c = 1;
    while (crew::is_controlled(game, c)) ++c;
    return c;
  }
  // A room of the top floor other than the purple room, for player 2 to stand in alone.
  void move_player_2_away() {
    crew::CrewMember& m = of_player(2);
    for (int x = 1; x <= world::kMapWidth; ++x)
      for (int y = 1; y <= world::kMapHeight; ++y) {
        const int id = game.world.map.at(x, y).room_id;
        if (id / 100 == 1 && id != world::kPurpleRoom) {
          m.room_x = x;
          m.room_y = y;
          return;
        }
      }
    FAIL() << "no second room on the top floor";
  }
  // Enemy i in crew member c's room, stalking it, `frames` before its roar.
  void stalk(int i, int c, int timer) {
    hostiles::Enemy& e = game.enemies[i];
    const crew::CrewMember& m = game.crew.crew_table[c];
    e.room_x = m.room_x;
    e.room_y = m.room_y;
    e.ring_x = m.view_position + 400;
    e.target = c;
    e.committed = 1;
    e.attack_delay = 100;
    e.attack_timer = timer;
    e.hit_points = 3;
  }

  // The captions in the frame presented last: white text on a dark strip.
  std::vector<Shown> shown() const {
    std::vector<Shown> out;
    for (const DrawCall& call : hg.backend.last_frame()) {
      if (call.kind != DrawCall::Kind::Text || call.text.empty() || call.text.front() != '[') continue;
      if (call.color != platform::Rgb{255, 255, 255}) continue;
      const int view = game.players == 2 && call.dest.y >= 284 ? 2 : 1;
      out.push_back({call.text, view, call.dest});
    }
    return out;
  }
  std::set<int> views_showing(const std::string& text) const {
    std::set<int> v;
    for (const Shown& s : shown())
      if (s.text == text) v.insert(s.view);
    return v;
  }
  // The dark strips behind the captions.
  std::vector<Rect> strips() const {
    std::vector<Rect> out;
    for (const DrawCall& call : hg.backend.last_frame())
      if (call.image == game.assets.mm_room_png && call.color == platform::Rgb{0, 0, 0}) out.push_back(call.dest);
    return out;
  }
  // What a caption must never cover: every crosshair, facing indicator and
  // the minimap (its backdrop and its "Floor" line) drawn this frame, and
  // "Paused" over a held frame.
  std::vector<Rect> marks() const {
    const std::set<int> images{game.assets.crosshair_img[1], game.assets.crosshair_img[2], game.assets.indicator_png,
                               game.assets.mm_back_png};
    std::vector<Rect> out;
    for (const DrawCall& call : hg.backend.last_frame()) {
      const bool text = call.kind == DrawCall::Kind::Text;
      const bool hud_text = text && (call.text.rfind("Floor ", 0) == 0 || call.text == app::kPausedText);
      const bool image = call.kind == DrawCall::Kind::Image && images.count(call.image) == 1;
      // The other player's crosshair is drawn through the camera in its ring copies; only what lands on screen counts.
      if ((hud_text || image) && call.dest.x < 1024 && call.dest.x + call.dest.w > 0) out.push_back(call.dest);
    }
    return out;
  }
  void expect_clear_of_marks() const {
    const std::vector<Rect> m = marks();
    std::vector<Rect> drawn = strips();
    for (const Shown& s : shown()) drawn.push_back({s.dest.x, s.dest.y, s.dest.w + 1, s.dest.h + 1});  // with its shadow
    ASSERT_FALSE(drawn.empty());
    for (const Rect& d : drawn)
      for (const Rect& k : m)
        EXPECT_TRUE(platform::empty(platform::intersect(d, k)))
            << "caption " << d.x << "," << d.y << " " << d.w << "x" << d.h << " covers " << k.x << "," << k.y << " "
            << k.w << "x" << k.h;
  }
};

// Two players, player 2 alone in another room: each sound's caption lands
// in the view it concerns and only there.
TEST_F(Captions, EachListedSoundShowsInTheViewItConcerns) {
  ASSERT_TRUE(started);
  struct Case {
    const char* text;
    std::set<int> views;
    std::function<void(Captions&)> start;
  };
  const auto name = [](int c) { return std::string(crew::kCrewNames[c]); };
  const std::vector<Case> cases = {
      {"[alien shrieks]", {2}, [](Captions& t) { t.stalk(1, t.game.crew.player_crew[2], 99); }},
      {"[the boss roars]", {2}, [](Captions& t) { t.stalk(hostiles::kBoss, t.game.crew.player_crew[2], 99); }},
      {"[the bull bellows]", {2}, [](Captions& t) { t.stalk(hostiles::kBull, t.game.crew.player_crew[2], 99); }},
      {"[alarm blares]", {1, 2}, [](Captions& t) { t.stalk(1, t.game.crew.player_crew[2], 0); }},
      {"[distant alarm]", {1, 2},
       [](Captions& t) {
         crew::CrewMember& m = t.game.crew.crew_table[t.unsteered()];
         m.room_x = t.of_player(2).room_x;
         m.room_y = t.of_player(2).room_y - 1;
         t.stalk(1, t.unsteered(), 0);
       }},
      {"[a creature dies]", {2},
       [](Captions& t) {
         t.stalk(1, t.game.crew.player_crew[2], 0);
         t.game.enemies[1].hit_points = 1;
         hostiles::hit_enemy(t.game, 1);
       }},
      {"[painting taken]", {1},
       [](Captions& t) {
         crew::CrewMember& m = t.of_player(1);
         world::Painting& p = t.game.world.painting_table[1];
         p.room_x = m.room_x;
         p.room_y = m.room_y;
         p.ring_position = world::panel_centre(world::panel_of(m.view_position + m.aim_x + 16));
         crew::painting_action(t.game, m);
       }},
      {"[painting delivered]", {1, 2},
       [](Captions& t) {
         t.of_player(1).carried_painting = 1;
         t.game.world.painting_table[1] = {};
         crew::painting_action(t.game, t.of_player(1));  // put down in the purple room
       }},
      // Rare random events, started as the rules start them.
      {"[something watches]", {1},
       [](Captions& t) {
         shell::play_sound(t.game, t.game.assets.suspense_wav, {0, 0, t.game.crew.player_crew[1]});
       }},
      {"[the lights die]", {2},
       [](Captions& t) {
         const crew::CrewMember& m = t.of_player(2);
         shell::play_sound(t.game, t.game.assets.shock_wav, {m.room_x, m.room_y, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    new_game(2);
    move_player_2_away();
    frame();
    c.start(*this);
    frame();
    EXPECT_EQ(views_showing(c.text), c.views);
    expect_clear_of_marks();
    quiet();
    game.game_state = 0;  // back to the title: the captions go with play
    frame();
    EXPECT_TRUE(shown().empty());
  }

  // A crew member's death: in the view of the player who steered it, in
  // both when nobody did.
  for (const bool steered : {true, false}) {
    SCOPED_TRACE(steered);
    new_game(2);
    move_player_2_away();
    int c = game.crew.player_crew[2];
    if (!steered) {
      c = unsteered();
      // A room of its own, where nobody sees it die.
      game.crew.crew_table[c].room_x = of_player(2).room_x;
      game.crew.crew_table[c].room_y = of_player(2).room_y - 1;
    }
    stalk(1, c, 100 + kLungeFrames - 1);
    frame();
    EXPECT_EQ(game.crew.crew_table[c].dead, 1);
    EXPECT_EQ(views_showing("[" + name(c) + " is killed]"), (steered ? std::set<int>{2} : std::set<int>{1, 2}));

    quiet();
    game.game_state = 0;
    frame();
  }
}

// The moan starts the scare: no caption over the scare picture; its time
// runs on, and after the interlude it shows until its two seconds are up.
TEST_F(Captions, TheMoanIsNotDrawnOverTheScarePicture) {
  ASSERT_TRUE(started);
  new_game(1);
  crew::CrewMember& m = of_player(1);
  world::Painting& p = game.world.painting_table[1];
  p = {};
  p.room_x = m.room_x;
  p.room_y = m.room_y;
  p.ring_position = m.view_position + 512;
  int frames = 0;
  for (; frames < 30 && game.game_state == 1; ++frames) frame();
  ASSERT_EQ(game.game_state, 2) << "the painting scared";
  for (int k = 0; k < 58 && game.game_state == 2; ++k, ++frames) {
    frame();
    EXPECT_TRUE(shown().empty());
  }
  for (int k = 0; k < 5 && game.game_state == 2; ++k) frame();
  ASSERT_EQ(game.game_state, 1);
  frame();
  EXPECT_EQ(views_showing("[a painting moans]"), (std::set<int>{1}));
  for (int k = 0; k < 60; ++k) frame();
  EXPECT_TRUE(views_showing("[a painting moans]").empty()) << "gone two seconds after the moan";
}

// Two seconds each; the same caption again restarts its time in place; at
// most three a view, the newest at the bottom and the oldest pushed out.
TEST_F(Captions, CaptionsLastTwoSecondsStackThreeAndRestartWhenRepeated) {
  ASSERT_TRUE(started);
  new_game(1);
  const auto play = [this](int sound) { shell::play_sound(game, sound); };
  play(game.assets.success_wav);
  frame();
  for (int k = 0; k < 60; ++k) frame();
  play(game.assets.bigalarm_wav);
  play(game.assets.moan_wav);
  frame();
  std::vector<Shown> s = shown();
  ASSERT_EQ(s.size(), 3U);
  EXPECT_EQ(s[0].text, "[painting delivered]");
  EXPECT_EQ(s[2].text, "[a painting moans]");
  EXPECT_LT(s[0].dest.y, s[1].dest.y);
  EXPECT_LT(s[1].dest.y, s[2].dest.y);

  play(game.assets.success_wav);  // again: its time starts over, its place kept
  frame();
  s = shown();
  ASSERT_EQ(s.size(), 3U);
  EXPECT_EQ(s[0].text, "[painting delivered]");
  play(game.assets.suspense_wav);  // a fourth: the one nearest its end goes
  frame();
  s = shown();
  ASSERT_EQ(s.size(), 3U);
  EXPECT_EQ(s[0].text, "[painting delivered]");
  EXPECT_EQ(s[1].text, "[a painting moans]");
  EXPECT_EQ(s[2].text, "[something watches]");

  // Each is shown in 120 frames, counted from the frame it started in.
  for (int k = 0; k < 116; ++k) frame();
  EXPECT_EQ(shown().size(), 3U);
  frame();
  EXPECT_EQ(shown().size(), 3U) << "the moan's 120th frame";
  frame();
  EXPECT_EQ(shown().size(), 2U) << "the restarted delivery's 120th frame";
  frame();
  s = shown();
  ASSERT_EQ(s.size(), 1U);
  EXPECT_EQ(s[0].text, "[something watches]");
  frame();
  EXPECT_TRUE(shown().empty());
}

// Wherever the crosshairs are, in one view or two, three captions cover
// neither crosshair, indicator nor minimap. With two players in one room
// each view shows both crosshairs: here one high and one low, over the
// middle of the view.
TEST_F(Captions, NoPlaceOfTheCrosshairIsCovered) {
  ASSERT_TRUE(started);
  for (const int players : {1, 2}) {
    SCOPED_TRACE(players);
    new_game(players);
    if (players == 2) of_player(2).view_position = of_player(1).view_position;
    for (int y = 38; y <= 291; y += 23) {
      for (const int x : {0, 430, 496, 993}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        for (int p = 1; p <= players; ++p) {
          of_player(p).aim_x = x;
          of_player(p).aim_y = p == 1 ? y : 38 + 291 - y;
        }
        shell::play_sound(game, game.assets.bigalarm_wav);
        shell::play_sound(game, game.assets.smallalarm_wav);
        shell::play_sound(game, game.assets.success_wav);
        frame();
        ASSERT_EQ(shown().size(), players * 3U);
        expect_clear_of_marks();
      }
    }
    hg.backend.keys_held = {kPauseKey};  // "Paused" over the frame too
    frame();
    hg.backend.keys_held = {};
    ASSERT_EQ(shown().size(), players * 3U);
    expect_clear_of_marks();
    frame();
    hg.backend.keys_held = {kPauseKey};
    frame();
    hg.backend.keys_held = {};
    frame();
    ASSERT_FALSE(desktop.state.holding);
    game.game_state = 0;
    frame();
  }
}

// With captions off not one caption or strip is drawn.
TEST_F(Captions, NothingIsDrawnWithCaptionsOff) {
  ASSERT_TRUE(started);
  desktop.state.settings.player.captions = false;
  new_game(2);
  stalk(1, game.crew.player_crew[1], 99);
  shell::play_sound(game, game.assets.success_wav);
  frame();
  frame();
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(strips().empty());
  desktop.state.settings.player.captions = true;  // and turning them on shows only what starts from then
  frame();
  EXPECT_TRUE(shown().empty());
}

// The laugh greets the player in the launcher: its caption lies between the
// heading and the first button.
TEST_F(Captions, TheLaughIsCaptionedInTheLauncher) {
  vmtest::HeadlessGame fresh;
  app::Desktop d;
  d.state.settings.player.captions = true;
  fresh.game->program = &d;
  std::vector<Shown> first;
  bool later_gone = false;
  fresh.backend.script = [&](platform::HeadlessBackend& b, int n) {
    if (n == 1)
      for (const DrawCall& call : b.last_frame())
        if (call.kind == DrawCall::Kind::Text && call.color == platform::Rgb{255, 255, 255})
          first.push_back({call.text, 1, call.dest});
    if (n == 125) {
      later_gone = true;
      for (const DrawCall& call : b.last_frame()) later_gone = later_gone && call.kind != DrawCall::Kind::Text;
    }
    b.buttons_held[1] = n == 130;  // Play
    b.mouse_at_x = 240;
    b.mouse_at_y = 125;
    if (n > 400) b.close_request = true;
  };
  EXPECT_EQ(shell::run_launcher(*fresh.game), shell::kPlayOpenGL);
  ASSERT_EQ(first.size(), 1U);
  EXPECT_EQ(first[0].text, "[cruel laughter]");
  EXPECT_GE(first[0].dest.y, 66);
  EXPECT_LE(first[0].dest.y + first[0].dest.h, 101) << "above the Play button";
  EXPECT_TRUE(later_gone);
}

}  // namespace
