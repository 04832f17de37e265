// The scare interlude through whole frames: 60 frames of the big picture
// tinted by the room's light, frozen play, and the paused channels resumed.
#include <gtest/gtest.h>

#include "ending/end_fixture.h"
#include "shell/play_state.h"

using vaultmire::Game;
using vaultmire::ending::kFramesPlayed;
using vaultmire::platform::Rgb;
using vaultmire::platform::SoundEvent;

namespace {

class ScareInterlude : public vmtest::EndTest {
 protected:
  // The scare of painting `picture` as seen from room `room_id`.
  void scare(int picture, int room_id) {
    auto [x, y] = cell_of(room_id);
    game.interlude.painting = picture;
    game.interlude.room_x = x;
    game.interlude.room_y = y;
    game.game_state = 2;
  }
  vaultmire::world::Cell& room(int room_id) {
    auto [x, y] = cell_of(room_id);
    return game.world.map.at(x, y);
  }
  int resumes() const {
    const auto& a = game.assets;
    int n = 0;
    for (const SoundEvent& e : hg.backend.sounds)
      n += e.op == SoundEvent::Op::Resume &&
           (e.channel == a.shot_channel || e.channel == a.big_alarm_channel || e.channel == a.small_alarm_channel);
    return n;
  }
};

TEST_F(ScareInterlude, LastsSixtyPresentedFramesFromTheFrameOfTheScare) {
  // A play frame in which painting 4 scares, as the haunting does it.
  game.blocks.play = [](Game& g) {
    vaultmire::shell::play_frame(g);
    g.game_state = 2;
    g.interlude.painting = 4;
    g.interlude.room_x = g.crew.crew_table[1].room_x;
    g.interlude.room_y = g.crew.crew_table[1].room_y;
  };
  const int picture = game.assets.bigscary_img[4];
  const int played_before = game.game_stats[kFramesPlayed];
  int shown = 0;
  for (int f = 1; f <= 60; ++f) {
    hold(f % 2 == 0 ? std::set<int>{27, 163} : std::set<int>{});  // keys do not reach play
    const auto big = draws_in(picture);
    ASSERT_EQ(big.size(), 1U) << "frame " << f;
    EXPECT_EQ(big[0].dest, (vaultmire::platform::Rect{0, 0, 1024, 768}));
    shown += 1;
    if (f < 60) {
      ASSERT_EQ(game.game_state, 2) << "frame " << f;
      EXPECT_EQ(resumes(), 0);
    }
  }
  EXPECT_EQ(shown, 60);
  EXPECT_EQ(game.game_state, 1);
  EXPECT_EQ(game.interlude.frames, 0);
  EXPECT_EQ(resumes(), 3);
  EXPECT_EQ(game.game_stats[kFramesPlayed], played_before + 1);  // only the frame of the scare was played
  EXPECT_EQ(game.end.end_reason, 0);
  // Play resumes on the next frame with nothing else changed.
  game.blocks = vaultmire::shell::game_blocks();
  hold({});
  EXPECT_EQ(game.game_state, 1);
  EXPECT_TRUE(draws_in(picture).empty());
  EXPECT_EQ(game.game_stats[kFramesPlayed], played_before + 2);
}

TEST_F(ScareInterlude, ThePictureTakesTheLightOfTheRoom) {
  auto& r = room(305);
  const int scheme = r.colour_scheme;
  ASSERT_GE(scheme, 1);
  const auto shade = [&](int s) {
    const auto& c = game.colour_table[scheme][s];
    return Rgb{c[0], c[1], c[2]};
  };
  struct Case {
    int dim, lights_out, flickering, phase;
    Rgb tint;
  };
  const Case cases[] = {
      {0, 0, 0, 0, shade(1)},
      {1, 0, 0, 0, shade(2)},
      {0, 1, 0, 0, Rgb{35, 35, 35}},
      {0, 1, 1, 0, Rgb{35, 35, 35}},  // a flickering room in its dark phase
      {0, 1, 1, 1, shade(2)},         // and in its lit phase
  };
  for (const Case& c : cases) {
    r.dim = c.dim;
    r.lights_out = c.lights_out;
    r.flickering = c.flickering;
    r.flicker_phase = c.phase;
    r.flicker_count = 0;
    r.flicker_length = 1000;  // no phase change during the frame
    scare(2, 305);
    frame();
    const auto big = draws_in(game.assets.bigscary_img[2]);
    ASSERT_EQ(big.size(), 1U);
    EXPECT_EQ(big[0].color, c.tint) << c.dim << c.lights_out << c.flickering << c.phase;
    game.interlude.frames = 0;
  }
}

TEST_F(ScareInterlude, AScareWithoutAPaintingOrRoomDrawsSafely) {
  // Nothing names a painting or a room outside the tables.
  for (const int picture : {0, 6, -1}) {
    game.interlude.painting = picture;
    game.interlude.room_x = 40;
    game.interlude.room_y = -3;
    game.game_state = 2;
    frame();
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(draws_in(game.assets.bigscary_img[n]).empty());
  }
  game.interlude.painting = 1;  // in the cell of no room: no light to take
  game.interlude.room_x = 0;
  game.interlude.room_y = 0;
  frame();
  const auto big = draws_in(game.assets.bigscary_img[1]);
  ASSERT_EQ(big.size(), 1U);
  EXPECT_EQ(big[0].color, (Rgb{255, 255, 255}));
}

TEST_F(ScareInterlude, RoomsGoOnFlickeringWithShortLitPhases) {
  auto& r = room(204);
  r.flickering = 1;
  scare(1, 101);
  int lit_phases = 0, dark_phases = 0;
  for (int i = 0; i < 200; ++i) {
    r.flicker_count = r.flicker_length - 1;  // the phase ends in this frame
    const int phase = r.flicker_phase;
    frame();
    game.game_state = 2;
    game.interlude.frames = 0;
    ASSERT_EQ(r.flicker_count, 0);
    ASSERT_EQ(r.flicker_phase, 1 - phase);
    if (r.flicker_phase == 1) {
      ++lit_phases;
      EXPECT_GE(r.flicker_length, 4);
      EXPECT_LE(r.flicker_length, 30);
    } else {
      ++dark_phases;
      EXPECT_GE(r.flicker_length, 5);
      EXPECT_LE(r.flicker_length, 100);
    }
  }
  EXPECT_EQ(lit_phases, 100);
  EXPECT_EQ(dark_phases, 100);
  // A room that does not flicker keeps its counters.
  auto& still = room(305);
  still.flickering = 0;
  still.flicker_count = 7;
  frame();
  EXPECT_EQ(still.flicker_count, 7);
}

}  // namespace
