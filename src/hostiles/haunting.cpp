#include "hostiles/haunting.h"

#include "shell/game.h"
#include "shell/sounds.h"

namespace vaultmire::hostiles {

namespace {

constexpr int kRipe = 8;         // frames in a row on screen before the scare
constexpr int kScared = 30;      // the counter of a painting that has scared
constexpr int kViewWidth = 1024;  // twice the half screen, one or two players

const crew::CrewMember* crew_member(const Game& game, int c) {
  if (!crew::valid_member(c)) return nullptr;
  return &game.crew.crew_table[c];
}

bool lies_with(const world::Painting& painting, const crew::CrewMember* m) {
  return m != nullptr && m->room_x == painting.room_x && m->room_y == painting.room_y;
}

// A painting lying past the seam covers the panel at the other end of the ring.
bool on_slime(const Game& game, const crew::CrewMember& m, const world::Painting& painting) {
  const int panel = world::panel_of(painting.ring_position - world::kPanelCentre);
  return game.world.slime_table.at(m.room_x, m.room_y).slimed[panel] != 0;
}

void scare(Game& game, int n, const crew::CrewMember& m) {
  world::Painting& painting = game.world.painting_table[n];
  painting.seen_frames = kScared;
  painting.scare_done = 1;
  platform::Platform& p = game.platform;
  shell::AssetSlots& a = game.assets;
  p.pause_channel(a.shot_channel);
  p.pause_channel(a.big_alarm_channel);
  p.pause_channel(a.small_alarm_channel);
  shell::play_sound(game, a.moan_wav);
  // Play may have ended earlier in this frame: then the painting is used up
  // but no interlude starts.
  if (game.game_state != 1) return;
  game.game_state = 2;
  p.stop_channel(a.hum_channel);
  game.ambient.hum_playing = 0;
  game.interlude.painting = n;
  game.interlude.room_x = m.room_x;
  game.interlude.room_y = m.room_y;
}

}  // namespace

// Counts the frames in a row the painting's centre is on screen, once per
// view, and scares when it has been there for 8 (never during a climb).
void stare_at_painting(Game& game, int n, int ring_x) {
  const crew::CrewMember* m = crew_member(game, game.crew.current_crew);
  if (m == nullptr) return;
  world::Painting& painting = game.world.painting_table[n];
  if (on_slime(game, *m, painting)) return;
  int& counted = game.stare.counted_in_view[n];
  const int v = m->view_position;
  bool seen = false;
  if (painting.scare_done == 0) {
    for (int edge : {ring_x + 2, ring_x - 2}) {
      if (edge <= v || edge >= v + kViewWidth) continue;
      seen = true;
      if (painting.seen_frames < kRipe && counted == 0) {
        painting.seen_frames += 1;
        counted = 1;
      }
    }
  }
  if (m->climb != 0 && painting.seen_frames == kRipe) painting.seen_frames = kRipe - 1;
  const bool ripe = painting.seen_frames == kRipe && m->climb == 0;
  if (seen && ripe) scare(game, n, *m);
}

// A painting not kept on screen in this view loses its count, and so does one
// that no player's member is with; another player's view of another room does
// not reset it.
void end_of_stare(Game& game, int n) {
  world::Painting& painting = game.world.painting_table[n];
  int& counted = game.stare.counted_in_view[n];
  if (lies_with(painting, crew_member(game, game.crew.current_crew)) && counted == 0 && painting.seen_frames < kRipe)
    painting.seen_frames = 0;
  counted = 0;
  const bool with_player = lies_with(painting, crew_member(game, game.crew.player_crew[1])) ||
                           lies_with(painting, crew_member(game, game.crew.player_crew[2]));
  if (!with_player && painting.seen_frames < kRipe) painting.seen_frames = 0;
}

}  // namespace vaultmire::hostiles
