/*
 * Keeps the minimap's shared fade state and draws the map, the static view of a dead member, and
 * the painting hint. minimap_key steps minimap_level once per call, and draw_minimap turns that
 * level into an alpha for whichever player it draws, so both players' maps fade together. Each map
 * is nine calls of draw_minimap_cell around the member's room. The drawing functions change the
 * platform's blend, alpha, colour, origin and rotation, and put most of these back before they
 * return, since later draws share them.
 */
#include "hud/minimap.h"

#include <string>

#include "frontend/backdrop.h"
#include "hud/hud_common.h"
#include "shell/game.h"
#include "shell/input.h"
#include "shell/lighting.h"
#include "shell/table.h"
#include "view/screen_layout.h"
#include "shell/sounds.h"

namespace vaultmire::hud {

namespace {

using platform::Blend;

constexpr int kMinimapKey = 77;  // M
// Two pixels more than kRoom, which leaves a gap between neighbouring marks.
constexpr int kCell = 22;   // room spacing on the minimap
constexpr int kRoom = 20;   // room mark size

// Rotation in degrees with the pixel shift that belongs to it: a quarter turn swings the mark to
// the left of its corner, and dx 20, one room mark, brings it back.
struct YouMark {
  int rotation = 0, dx = 0, dy = 0;
};
// The crew mark turns about its top-left corner, shifted to stay in its cell.
constexpr Table<YouMark, world::kSouth> kYouMarks{{0, 0, 0}, {90, 20, 0}, {180, 20, 20}, {270, 0, 20}};  // [view wall]

// A wall without a row in the table falls back to wall 1's mark, so the lookup stays in range.
YouMark you_mark(int view_wall) {
  return kYouMarks.has_row(view_wall) ? kYouMarks[view_wall] : kYouMarks[1];
}

// The result is the top edge of the middle room mark, not its midpoint: with 83 the backdrop
// starts at 54 and the floor text at 40.
int minimap_centre_y(const Game& game, int player) {
  if (!two_players(game)) return 83;
  return player == 2 ? 333 : 45;
}

void draw_minimap_cell(Game& game, const crew::CrewMember& m, int cx, int cy, int dx, int dy) {
  platform::Platform& p = game.platform;
  const world::WorldMap& map = game.world.map;
  const int x = m.room_x + dx;
  const int y = m.room_y + dy;
  // Must come before the map lookups below, as a member in an edge room has neighbours outside the
  // map.
  if (x <= 0 || x > world::kMapWidth || y <= 0 || y > world::kMapHeight) return;
  if (world::floor_of(map.at(x, y).room_id) != world::floor_of(map.at(m.room_x, m.room_y).room_id)) return;
  const world::Cell& cell = map.at(x, y);
  const float px = static_cast<float>(cx + dx * kCell);
  const float py = static_cast<float>(cy + dy * kCell);
  set_colour(game, shell::scheme_colour(game, x, y));
  p.draw_image(game.assets.mm_room_png, px, py, 0);
  // Drops the room's tint so that the door and ladder marks don't take it.
  set_colour(game, {});
  // A cell draws just its east and south doors, so a door between two rooms is drawn once; the
  // last column and row skip theirs, which would stick out of the 3x3 block.
  if (dx < 1 && cell.door_east == 1) p.draw_image(game.assets.mm_hori_png, px + kRoom, py + 3, 0);
  if (dy < 1 && cell.door_south == 1) p.draw_image(game.assets.mm_vert_png, px + 3, py + kRoom, 0);
  if (cell.ladder_kind == 1) p.draw_image(game.assets.mm_down_png, px, py, 0);
  else if (cell.ladder_kind == 2) p.draw_image(game.assets.mm_up_png, px, py, 0);
  if (dx == 0 && dy == 0) {
    const YouMark mark = you_mark(m.view_wall);
    p.set_rotation(static_cast<float>(mark.rotation));
    p.draw_image(game.assets.mm_you_png, px + static_cast<float>(mark.dx), py + static_cast<float>(mark.dy), 0);
    p.set_rotation(0);
  }
}

// The first painting in the painting order that waits below floor 1, or 0.
int floor_of_waiting_painting(const Game& game) {
  for (int i = 1; i <= world::kPaintings; ++i) {
    const int n = game.world.painting_order[i];
    if (!world::valid_painting(n)) continue;
    const world::Painting& painting = game.world.painting_table[n];
    const int f = world::floor_of(game.world.map.at(painting.room_x, painting.room_y).room_id);
    if (f > 1) return f;
  }
  return 0;
}

}  // namespace

void minimap_key(Game& game) {
  AmbientState& a = game.ambient;
  // A press during a fade starts nothing, so a fade runs to its end before the direction can
  // change.
  if (shell::key_hit(game, kMinimapKey) != 0 && a.minimap_fade == 0) {
    shell::play_sound(game, game.assets.snap_wav);
    if (a.minimap_visible == 0) {
      a.minimap_fade = 1;
      a.minimap_visible = 1;
    } else if (a.minimap_visible == 1) {
      a.minimap_fade = 2;
    }
  }
  if (a.minimap_fade == 1) {
    a.minimap_level += 1;
    // The end tests are for equality, so the level has to start within 0..kMinimapFull and move by
    // one: closing from 25 reaches 0 on the 25th call, counting the one with the key press.
    if (a.minimap_level == kMinimapFull) a.minimap_fade = 0;
  } else if (a.minimap_fade == 2) {
    a.minimap_level -= 1;
    if (a.minimap_level == 0) {
      a.minimap_fade = 0;
      a.minimap_visible = 0;
    }
  }
}

void draw_minimap(Game& game, int player) {
  const int c = game.crew.player_crew[player];
  if (!crew::valid_member(c)) return;
  const crew::CrewMember& m = member(game, c);
  platform::Platform& p = game.platform;
  const int cx = 959;
  const int cy = minimap_centre_y(game, player);
  p.set_blend(Blend::Alpha);
  // Even fully shown the map stays translucent, 25 / 33 or about 0.76; at level 0 it is still
  // drawn, with alpha 0.
  p.set_alpha(static_cast<float>(game.ambient.minimap_level) / 33.0F);
  set_colour(game, {});
  const int floor = world::floor_of(game.world.map.at(m.room_x, m.room_y).room_id);
  p.draw_text("Floor " + std::to_string(floor), static_cast<float>(cx - 19), static_cast<float>(cy - 43));
  p.draw_image(game.assets.mm_back_png, static_cast<float>(cx - 29), static_cast<float>(cy - 29), 0);
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) draw_minimap_cell(game, m, cx, cy, dx, dy);
  }
  p.set_blend(Blend::Mask);
  p.set_alpha(1);
  set_colour(game, {});
}

void draw_dead_view(Game& game, int player) {
  platform::Platform& p = game.platform;
  // Player 2's static view is shifted by its band's offset, player 1's is not;
  // the splitter meets the line between the bands either way.
  const int origin_y = player == 2 ? view::view_band(game.players, player).offset : 0;
  p.set_origin(0, origin_y);
  // No enemy is drawn in this view, and a flag left set would keep update_alarms from stopping the
  // big alarm.
  game.ambient.enemy_in_view[player] = 0;
  view::clip_to_band(game, player);
  frontend::draw_specks(game, 336);
  p.set_blend(Blend::Mask);
  p.set_alpha(1);
  p.set_rotation(0);
  if (!two_players(game)) p.draw_image(game.assets.topbar_png, 0, 0, 0);
  else p.draw_image(game.assets.splitter_png, 0, static_cast<float>(view::kBandLine - origin_y), 0);
  p.set_origin(0, 0);
}

void draw_f1_hint(Game& game) {
  if (!game.platform.key_down(shell::kF1Key)) return;
  platform::Platform& p = game.platform;
  // Widens drawing to the whole frame, since a view may have left it clipped to its band.
  p.set_viewport(0, 0, 1024, 768);
  p.set_origin(0, 0);
  set_colour(game, {});
  const int f = floor_of_waiting_painting(game);
  const std::string message = f > 1 ? "There is a painting on floor " + std::to_string(f)
                                    : "All paintings are on the top floor! Now just get them to the purple room!";
  p.draw_text(message, 60, 200);
}

}  // namespace vaultmire::hud
