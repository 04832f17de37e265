/*
 * Draws what lies over and below the views: the bar, facing mark and map on a living member's
 * view, and the panels in the lower bar. update_crew_alerts compares each member's room with the
 * enemies' rooms and writes enemy_near, which draw_face turns into a pulsing overlay, and
 * other_alarm, which update_alarms reads for the small alarm. draw_panel takes one member through
 * face, texts, gauges and carried painting, with the layout picked by the number of players.
 * Helpers that change scale, rotation or blending put them back before returning, while colour is
 * set afresh where it matters.
 */
#include "hud/panels.h"

#include <algorithm>
#include <string>

#include "hud/hud_common.h"
#include "hud/minimap.h"
#include "shell/game.h"
#include "shell/lighting.h"
#include "shell/table.h"
#include "view/screen_layout.h"

namespace vaultmire::hud {

namespace {

using platform::Blend;

struct PanelOrigin {
  int x = 0, y = 0;
};

// Top-left corner of each member's face frame in the lower bar picture.
constexpr Table<PanelOrigin, crew::kCrewSize> kOnePlayerPanels{{100, 400}, {100, 600}, {600, 400}, {600, 600}};
constexpr Table<PanelOrigin, crew::kCrewSize> kTwoPlayerPanels{{105, 586}, {105, 676}, {605, 586}, {605, 676}};

PanelOrigin panel_origin(const Game& game, int c) {
  return two_players(game) ? kTwoPlayerPanels[c] : kOnePlayerPanels[c];
}

// The top row of the player's drawing area: 0 with one player.
int band_top(const Game& game, int player) { return view::view_band(game.players, player).clip.y; }

// The top bar with one player, the indicator's faint backdrop with two.
void draw_bar_or_backdrop(Game& game, int player) {
  platform::Platform& p = game.platform;
  if (!two_players(game)) {
    p.draw_image(game.assets.topbar_png, 0, 0, 0);
    return;
  }
  p.set_blend(Blend::Alpha);
  p.set_alpha(0.5F);
  p.draw_image(game.assets.indback_png, 512, static_cast<float>(band_top(game, player)), 0);
  p.set_blend(Blend::Mask);
  p.set_alpha(1);
}

void draw_facing(Game& game, int player, const crew::CrewMember& m) {
  platform::Platform& p = game.platform;
  // Wall 3, for example, turns the picture by 180 degrees; the turn must end at 0 or the minimap's
  // pictures would be drawn turned.
  p.set_rotation(static_cast<float>(wall_turn(m.view_wall)));
  p.draw_image(game.assets.indicator_png, 512, static_cast<float>(band_top(game, player) + 20), 0);
  p.set_rotation(0);
}

// How full a gauge is: 0..1. A member without a maximum shows an empty gauge.
float gauge_fill(int value, int maximum) {
  // Also keeps the division below from a zero maximum. Clamping holds the fill in 0..1 when value
  // is negative or above the maximum.
  if (maximum <= 0) return 0;
  return std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.0F, 1.0F);
}

// Green when full, yellow at half, red when empty.
platform::Rgb gauge_colour(float f) {
  // Both ramps reach 255 at half: f = 0.75 gives red 127 and green 255, f = 0.25 gives red 255 and
  // green 127.
  const float red = std::min((1.0F - f) * 510.0F, 255.0F);
  const float green = std::min(f * 510.0F, 255.0F);
  return {static_cast<int>(red), static_cast<int>(green), 0};
}

void draw_gauge(Game& game, int value, int maximum, float x, float y) {
  const float f = gauge_fill(value, maximum);
  set_colour(game, gauge_colour(f));
  // Only the width is scaled: 30 of 120 gives f = 0.25, a quarter of the bar's width.
  game.platform.set_scale(f, 1);
  game.platform.draw_image(game.assets.gauge_png, x, y, 0);
  game.platform.set_scale(1, 1);
}

// The pulse swings the alarm overlay up and down over 40 frames.
void advance_pulse(crew::CrewMember& m) {
  // alarm_blink is the direction, 0 rising and 1 falling, and turns at levels 20 and 0. A member
  // with no enemy near is not advanced, so its pulse resumes from the level where it stopped.
  if (m.alarm_blink == 0) {
    m.alarm_level += 1;
    if (m.alarm_level >= 20) m.alarm_blink = 1;
  } else {
    m.alarm_level -= 1;
    if (m.alarm_level <= 0) m.alarm_blink = 0;
  }
}

// A member's face is its own number's picture unless its record names another.
int face_picture(const Game& game, int c, const crew::CrewMember& m) {
  if (m.dead != 0) return game.assets.dead_png;
  const int face = game.assets.face_img.has_row(m.face) ? m.face : c;
  return game.assets.face_img[face];
}

int painting_picture(const Game& game, int painting) {
  return world::valid_painting(painting) ? game.assets.scary_img[painting] : 0;
}

// Face, alarm overlay and border; the small face of two players sits inside
// the frame at half size.
void draw_face(Game& game, int c, crew::CrewMember& m, PanelOrigin o) {
  platform::Platform& p = game.platform;
  const bool small = two_players(game);
  const float fx = static_cast<float>(small ? o.x + 32 : o.x);
  const float fy = static_cast<float>(small ? o.y + 4 : o.y);
  const float scale = small ? 0.5F : 1.0F;
  set_colour(game, m.dead != 0 ? platform::Rgb{} : shell::scheme_colour(game, m.room_x, m.room_y));
  p.set_scale(scale, scale);
  p.draw_image(face_picture(game, c, m), fx, fy, 0);
  // The level 0..20 becomes an alpha of 0.1 to 0.7; at 10 it is 0.4. The pulse moves here, once
  // per drawn panel, which is why m is not const.
  if (m.enemy_near == 1) {
    advance_pulse(m);
    p.set_blend(Blend::Alpha);
    p.set_alpha(static_cast<float>(m.alarm_level) * 3.0F / 100.0F + 0.1F);
    p.draw_image(game.assets.shader_png, fx, fy, 0);
    p.set_alpha(1);
    p.set_blend(Blend::Mask);
  }
  p.set_scale(1, 1);
  if (!small) {
    set_colour(game, {});
    p.draw_image(game.assets.faceborder_png, static_cast<float>(o.x), static_cast<float>(o.y), 0);
  }
}

void draw_texts(Game& game, int c, const crew::CrewMember& m, PanelOrigin o) {
  platform::Platform& p = game.platform;
  const bool small = two_players(game);
  const float tx = static_cast<float>(o.x + 150);
  p.set_color(200, 200, 200);
  p.draw_text(crew::kCrewNames[c], tx, static_cast<float>(o.y));
  p.set_color(100, 100, 100);
  // A dead member's room number comes from death_room, not from the map cell of its record.
  const std::string status = m.dead != 0 ? "Last seen in: " + std::to_string(m.death_room)
                                         : "Room: " + std::to_string(game.world.map.at(m.room_x, m.room_y).room_id);
  p.draw_text(status, tx, static_cast<float>(o.y + (small ? 15 : 30)));
  if (!small) {
    p.draw_text("Ammo: ", tx, static_cast<float>(o.y + 60));
    p.draw_text("Stamina: ", tx, static_cast<float>(o.y + 96));
  }
}

void draw_gauges(Game& game, const crew::CrewMember& m, PanelOrigin o) {
  platform::Platform& p = game.platform;
  const int ammo_y = two_players(game) ? 32 : 76;
  const int stamina_y = two_players(game) ? 54 : 112;
  // Both slots come before the gauges because draw_gauge leaves its own colour set, which would
  // tint the second slot.
  set_colour(game, {});
  p.draw_image(game.assets.gaugeslot_png, static_cast<float>(o.x + 150), static_cast<float>(o.y + ammo_y), 0);
  p.draw_image(game.assets.gaugeslot_png, static_cast<float>(o.x + 150), static_cast<float>(o.y + stamina_y), 0);
  draw_gauge(game, m.ammo, m.max_ammo, static_cast<float>(o.x + 154), static_cast<float>(o.y + ammo_y + 2));
  draw_gauge(game, m.stamina, m.max_stamina, static_cast<float>(o.x + 154), static_cast<float>(o.y + stamina_y + 2));
}

void draw_carried(Game& game, const crew::CrewMember& m, PanelOrigin o) {
  platform::Platform& p = game.platform;
  // Clears the colour left by the stamina gauge, and does so before the early return, so it is
  // reset even when no painting is carried.
  set_colour(game, {});
  const int picture = painting_picture(game, m.carried_painting);
  if (picture == 0) return;
  p.set_scale(0.25F, 0.25F);
  p.draw_image(picture, static_cast<float>(o.x + 310), static_cast<float>(o.y + 27), 0);
  p.set_scale(1, 1);
}

void draw_panel(Game& game, int c) {
  crew::CrewMember& m = member(game, c);
  const PanelOrigin o = panel_origin(game, c);
  draw_face(game, c, m, o);
  draw_texts(game, c, m, o);
  draw_gauges(game, m, o);
  draw_carried(game, m, o);
}

// The frame in the player colour around the panel of the member a player controls.
void draw_selection(Game& game, int player) {
  const int c = game.crew.player_crew[player];
  if (!crew::valid_member(c)) return;
  const PanelOrigin o = panel_origin(game, c);
  set_colour(game, kPlayerColour[player]);
  if (two_players(game))
    game.platform.draw_image(game.assets.chartab_png, static_cast<float>(o.x - 24), static_cast<float>(o.y - 9), 0);
  else
    game.platform.draw_image(game.assets.selecta_png, static_cast<float>(o.x - 20), static_cast<float>(o.y - 20), 0);
}

// With one player player_crew[2] is not consulted, so whatever it holds cannot mark a member as
// controlled.
bool controlled(const Game& game, int c) {
  return game.crew.player_crew[1] == c || (two_players(game) && game.crew.player_crew[2] == c);
}

// An enemy not in the building (room cell 0, 0) is in nobody's room.
bool enemy_in_room(const hostiles::Enemy& e, int x, int y) {
  // relocation_roll parks the boss and the bull at 0, 0; without the first test they would match a
  // member whose cell is also 0, 0.
  return (e.room_x != 0 || e.room_y != 0) && e.room_x == x && e.room_y == y;
}

bool enemy_shares_room(const Game& game, const crew::CrewMember& m) {
  for (int e = 1; e <= hostiles::kEnemyCount; ++e) {
    if (enemy_in_room(game.enemies[e], m.room_x, m.room_y)) return true;
  }
  return false;
}

}  // namespace

void draw_view_hud(Game& game, int player) {
  const int c = game.crew.player_crew[player];
  if (!crew::valid_member(c) || member(game, c).dead != 0) return;
  platform::Platform& p = game.platform;
  // band_top gives screen rows, so the origin must be 0 here or the pictures placed by it would be
  // shifted.
  p.set_origin(0, 0);
  view::clip_to_band(game, player);
  set_colour(game, {});
  draw_bar_or_backdrop(game, player);
  draw_facing(game, player, member(game, c));
  if (game.ambient.minimap_visible == 1) draw_minimap(game, player);
  p.set_blend(Blend::Mask);
  p.set_alpha(1);
  set_colour(game, {});
  if (two_players(game)) p.draw_image(game.assets.splitter_png, 0, view::kBandLine, 0);
}

// The alarm is gathered over the whole loop and stored once, so a later member without an enemy
// cannot clear it. enemy_near is set for controlled members too: their face pulses, but they do
// not raise other_alarm.
void update_crew_alerts(Game& game) {
  bool other_alarm = false;
  for (int c = 1; c <= crew::kCrewSize; ++c) {
    crew::CrewMember& m = member(game, c);
    const bool near = enemy_shares_room(game, m);
    if (near && !controlled(game, c)) other_alarm = true;
    m.enemy_near = near ? 1 : 0;
  }
  game.ambient.other_alarm = other_alarm ? 1 : 0;
}

void draw_lower_bar(Game& game) {
  platform::Platform& p = game.platform;
  // view::clip_to_band narrowed the drawing area for the views; the panels need the whole screen.
  p.set_viewport(0, 0, 1024, 768);
  p.set_origin(0, 0);
  set_colour(game, {});
  if (two_players(game)) p.draw_image(game.assets.lowbar2_png, 0, 568, 0);
  else p.draw_image(game.assets.lowbar_png, 0, 322, 0);
  for (int c = 1; c <= crew::kCrewSize; ++c) draw_panel(game, c);
  draw_selection(game, 1);
  if (two_players(game)) draw_selection(game, 2);
  set_colour(game, {});
  p.set_origin(0, 0);
}

}  // namespace vaultmire::hud
