/*
 * Draws one player's view of a room. The view first fills game.view, then sets the clip and an
 * origin that turns ring positions into screen positions, so the helpers draw in ring coordinates
 * and repeat images across the seam where the ring closes. A dark room's contents are drawn a
 * second time through the torch window; slabs, crosshairs and crew markers follow on top. Colour,
 * blend, alpha and scale are shared by all this drawing, so a helper that changes one puts it back
 * before it returns.
 */
#include "view/room_view.h"

#include "hostiles/enemy_draw.h"
#include "hostiles/haunting.h"
#include "hud/minimap.h"
#include "shell/game.h"
#include "shell/lighting.h"
#include "view/darkness.h"
#include "view/passes.h"
#include "view/screen_layout.h"
#include "shell/sounds.h"

namespace vaultmire::view {

namespace {

using platform::Blend;

constexpr int kFloorTop = 258;
// The first row below the room strip: 38 + 284.
constexpr int kStripBottom = 322;
constexpr int kSlabAboveTop = world::kPanelTop - kBandHeight;  // a band's height of slab over the strip
constexpr int kPaintingY = 148;
constexpr int kEyesY = 130;
constexpr int kLadderDownY = 272;
constexpr int kLadderUpY = 88;
constexpr int kSpotY = 66;
constexpr int kNameY = 40;

crew::CrewMember& member(Game& game, int c) { return game.crew.crew_table[c]; }

bool same_room(const crew::CrewMember& a, int x, int y) { return a.room_x == x && a.room_y == y; }

// How far the view is shifted while a member climbs: the room slides out of
// the band and the next one slides in.
int climb_offset(const crew::CrewMember& m) {
  if (m.climb == 0) return 0;
  // Counts of -47 and 47 give no shift, -1 gives 276 and 0 gives -282: where the sign changes, the
  // view jumps by nearly two band heights, from one edge of the band to the other.
  return m.climb_count < 0 ? (m.climb_count + 47) * 6 : (m.climb_count - 47) * 6;
}

void draw_at_copies(Game& game, int image, int ring_x, int y) {
  for (int x : world::ring_copies(ring_x)) game.platform.draw_image(image, static_cast<float>(x), static_cast<float>(y), 0);
}

// Panels and the floor pieces under them are wide: only the last four panels
// need a copy before the ring's start and the first four one after its end.
void draw_panel_copies(Game& game, int image, int panel, int y) {
  // Panel 21 of the 24, for example, is drawn again three panel widths left of the ring's start,
  // where a view near position 0 needs it.
  const int x = world::panel_start(panel);
  const float fy = static_cast<float>(y);
  game.platform.draw_image(image, static_cast<float>(x), fy, 0);
  if (panel >= 20) game.platform.draw_image(image, static_cast<float>(x - world::kRingLength), fy, 0);
  if (panel <= 3) game.platform.draw_image(image, static_cast<float>(x + world::kRingLength), fy, 0);
}

void draw_floor_and_panels(Game& game, const world::Cell& room) {
  for (int i = 0; i < world::kRingPanels; ++i) draw_panel_copies(game, game.assets.floor_png, i, kFloorTop);
  for (int i = 0; i < world::kRingPanels; ++i) {
    // The ammo room shows its own tile on every panel, whatever its panel pictures say. Elsewhere
    // a picture code outside 1..20 gives image 0, and the panel is left bare.
    const int image = room.room_id == world::kAmmoRoom ? game.assets.tile_ammo_png
                                                      : world::panel_image(game, room.panel_picture[i]);
    if (image != 0) draw_panel_copies(game, image, i, world::kPanelTop);
  }
}

void draw_exits(Game& game, int x, int y) {
  for (int wall = world::kWest; wall <= world::kSouth; ++wall) {
    // Holds no value when the wall has no exit. Drawn after the panels, the door tile covers the
    // panel it stands on.
    if (const std::optional<int> start = world::exit_ring_position(game.world.map, x, y, wall))
      draw_at_copies(game, game.assets.tile_door_png, *start, world::kPanelTop);
  }
}

void draw_paintings(Game& game, int x, int y, int pass) {
  const bool purple = game.world.map.at(x, y).room_id == world::kPurpleRoom;
  for (int n = 1; n <= world::kPaintings; ++n) {
    const world::Painting& painting = game.world.painting_table[n];
    // Room 0, 0 marks a painting that hangs nowhere.
    const bool here = (painting.room_x != 0 || painting.room_y != 0) && painting.room_x == x && painting.room_y == y;
    if (here) {
      for (int p : world::ring_copies(painting.ring_position)) {
        game.platform.draw_image(game.assets.scary_img[n], static_cast<float>(p), kPaintingY, 0);
        if (purple) {
          game.platform.set_blend(Blend::Light);
          // The level is a percentage, so a glow of 15 draws the light at alpha 0.15.
          game.platform.set_alpha(static_cast<float>(game.view.glow_level) / 100.0f);
          game.platform.set_scale(10, 10);
          game.platform.draw_image(game.assets.blight_png, static_cast<float>(p), kPaintingY, 0);
          game.platform.set_scale(1, 1);
          game.platform.set_blend(Blend::Mask);
          game.platform.set_alpha(1);
        }
        // The torch pass draws the same paintings again in the same frame; handling the stare
        // there too would count it twice.
        if (pass == kMainPass) hostiles::stare_at_painting(game, n, p);
      }
    }
    // Outside the room test, so it runs for each painting, including those in other rooms.
    if (pass == kMainPass) hostiles::end_of_stare(game, n);
  }
}

void draw_slime(Game& game, int x, int y) {
  const world::SlimeCell& slime = game.world.slime_table.at(x, y);
  game.platform.set_blend(Blend::Alpha);
  for (int i = 0; i < world::kRingPanels; ++i) {
    if (slime.slimed[i] == 0) continue;
    // The amount is the slime's opacity in percent: 40 gives alpha 0.4.
    game.platform.set_alpha(static_cast<float>(slime.amount[i]) / 100.0f);
    game.platform.set_scale(2, 2);
    draw_panel_copies(game, game.assets.tile_slime_png, i, world::kPanelTop);
    game.platform.set_scale(1, 1);
  }
  game.platform.set_blend(Blend::Mask);
  game.platform.set_alpha(1);
}

// Every enemy of the room; in the main pass each one, walking or attacking,
// keeps the big alarm sounding.
void draw_enemies(Game& game, int x, int y, int pass) {
  const int p = game.view.player;
  // Cleared before the loop and set again by an enemy in the room, so the flag follows this view's
  // latest main pass; the torch pass leaves it alone.
  if (pass == kMainPass) game.ambient.enemy_in_view[p] = 0;
  for (int e = 1; e <= hostiles::kEnemyCount; ++e) {
    const hostiles::Enemy& enemy = game.enemies[e];
    if (enemy.room_x != x || enemy.room_y != y) continue;
    hostiles::draw_enemy(game, e, pass);
    if (pass != kMainPass) continue;
    // One channel serves all enemies and both views: the alarm starts again only once it has
    // stopped, so several enemies don't stack it.
    if (!game.platform.channel_playing(game.assets.big_alarm_channel))
      game.assets.big_alarm_channel = shell::play_sound(game, game.assets.bigalarm_wav);
    game.ambient.enemy_in_view[p] = 1;
  }
}

// The apparition's eyes are drawn once, where the scare put them: a copy on
// the other side of the seam would show a second pair.
void draw_scare_eyes(Game& game, const crew::CrewMember& viewed) {
  if (viewed.scare_timer <= 0) return;
  game.platform.set_blend(Blend::Alpha);
  // The eyes fade in with the rise: 5 gives a third of full opacity, 15 gives all of it.
  game.platform.set_alpha(static_cast<float>(viewed.scare_rise) / 15.0f);
  game.platform.draw_image(game.assets.eyes_png, static_cast<float>(viewed.scare_position), kEyesY, 0);
  game.platform.set_alpha(1);
  game.platform.set_blend(Blend::Mask);
}

// Kind 0, a room without a ladder, matches neither test and draws nothing.
void draw_ladder(Game& game, const world::Cell& room) {
  if (room.ladder_kind == 1) draw_at_copies(game, game.assets.ladderdown_png, room.ladder_position, kLadderDownY);
  if (room.ladder_kind == 2) draw_at_copies(game, game.assets.ladderup_png, room.ladder_position, kLadderUpY);
}

// Sets the per-view values of game.view for player p.
void begin_view(Game& game, int player) {
  ViewState& v = game.view;
  const int two = game.players == 2 ? 1 : 0;
  v.player = player;
  v.viewed = game.crew.player_crew[player];
  // 3 - player turns 1 into 2 and 2 into 1.
  v.other = two != 0 ? game.crew.player_crew[3 - player] : 0;
  // Two players on the same member count as having no other, or the member's crosshair would be
  // drawn twice. Past this line a nonzero v.other is a valid index.
  if (!crew::valid_member(v.other) || v.other == v.viewed) v.other = 0;
  v.band_offset = view_band(game.players, player).offset;
  v.climb_offset = climb_offset(member(game, v.viewed));
  v.other_climb_offset = v.other != 0 ? climb_offset(member(game, v.other)) : 0;
  v.torch = 0;
  game.crew.current_crew = v.viewed;
}

// Drawing at view_position cancels the origin's horizontal shift, so the slabs stay still while
// the player turns. Vertically they keep the climb offset and slide with the room, filling the gap
// it leaves.
void draw_floor_slabs(Game& game, const crew::CrewMember& viewed) {
  game.platform.set_scale(4, 4);
  const float x = static_cast<float>(viewed.view_position);
  game.platform.draw_image(game.assets.kerrostuma_png, x, kSlabAboveTop, 0);
  game.platform.draw_image(game.assets.kerrostuma_png, x, kStripBottom, 0);
  game.platform.set_scale(1, 1);
}

// The crosshair of the other player's member, tinted in that player's colour.
void draw_other_crosshair(Game& game, const crew::CrewMember& viewed) {
  const ViewState& v = game.view;
  if (v.other == 0) return;
  const crew::CrewMember& other = member(game, v.other);
  if (!same_room(other, viewed.room_x, viewed.room_y)) return;
  if (v.player == 1) {
    game.platform.set_color(0, 200, 255);
  } else {
    game.platform.set_color(255, 200, 0);
  }
  // Images and colours go by the crosshair's owner: in player 1's view this is player 2's, the
  // same pair draw_own_crosshair uses for player 2.
  const int image = game.assets.crosshair_img[v.player == 1 ? 2 : 1];
  // aim_x is relative to the other member's own view, so its view position is added to get a ring
  // position: aim 500 in a view at 1000 is 1500, which a view at 1200 shows at 300. Taking off
  // that member's climb offset does the same for the height.
  draw_at_copies(game, image, other.aim_x + other.view_position, other.aim_y - v.other_climb_offset);
  game.platform.set_color(255, 255, 255);
}

// With one player, every other member in the room shows as a spot with its
// name where it aims.
void draw_crew_markers(Game& game, const crew::CrewMember& viewed) {
  const ViewState& v = game.view;
  for (int c = 1; c <= crew::kCrewSize; ++c) {
    // The other player's member is left out because draw_other_crosshair already shows it.
    if (c == v.viewed || c == v.other) continue;
    const crew::CrewMember& m = member(game, c);
    if (!same_room(m, viewed.room_x, viewed.room_y)) continue;
    const std::string_view name = crew::kCrewNames[c];
    for (int k = 0; k <= 2; ++k) {
      // k = 0, 1 and 2 place the marker one ring length back, in place and one ring length on, so
      // it shows on either side of the seam.
      const int x = (k * world::kRingLength - world::kRingLength) + m.view_position + m.aim_x + 16;
      game.platform.draw_image(game.assets.spot_png, static_cast<float>(x), kSpotY, 0);
      game.platform.draw_text(name, static_cast<float>(x - game.platform.text_width(name) / 2), kNameY);
    }
  }
}

void draw_own_crosshair(Game& game, const crew::CrewMember& viewed) {
  const ViewState& v = game.view;
  // The aim is already a screen position, so the scroll and the climb must not move it; only the
  // band offset is added by hand. With two players, an aim_y of 200 lands on row 162 for player 1
  // and 446 for player 2. The origin stays at 0, 0 for whatever is drawn after the view.
  game.platform.set_origin(0, 0);
  if (v.player == 1) {
    game.platform.set_color(255, 200, 0);
  } else {
    game.platform.set_color(0, 200, 255);
  }
  game.platform.draw_image(game.assets.crosshair_img[v.player == 1 ? 1 : 2], static_cast<float>(viewed.aim_x),
                           static_cast<float>(viewed.aim_y + v.band_offset), 0);
  game.platform.set_color(255, 255, 255);
}

}  // namespace

// The second test also runs on the step that reaches 20, so the level leaves that step at 19 and
// the views see 0..19. A full cycle takes 39 steps. Call it once a frame, not once a view, or two
// players would double its speed.
void glow_step(Game& game) {
  ViewState& v = game.view;
  if (v.glow_falling == 0) {
    v.glow_level += 1;
    if (v.glow_level >= 20) v.glow_falling = 1;
  }
  if (v.glow_falling != 0) {
    v.glow_level -= 1;
    if (v.glow_level <= 0) v.glow_falling = 0;
  }
}

// Reads the member from game.view, so begin_view must have run. The order is back to front: doors
// cover panels, slime covers doors and paintings, and enemies stand before them all.
void draw_room_contents(Game& game, int pass) {
  const crew::CrewMember& viewed = member(game, game.view.viewed);
  const int x = viewed.room_x;
  const int y = viewed.room_y;
  const world::Cell& room = game.world.map.at(x, y);
  draw_floor_and_panels(game, room);
  draw_exits(game, x, y);
  draw_paintings(game, x, y, pass);
  draw_slime(game, x, y);
  draw_enemies(game, x, y, pass);
  hostiles::draw_deaths(game, pass);
  draw_scare_eyes(game, viewed);
  draw_ladder(game, room);
}

void draw_player_view(Game& game, int player) {
  // Checked before begin_view, which uses the member as a table index.
  if (!crew::valid_member(game.crew.player_crew[player])) return;
  begin_view(game, player);
  clip_to_band(game, player);
  ViewState& v = game.view;
  crew::CrewMember& viewed = member(game, v.viewed);
  // Ring position view_position lands on the screen's left edge, and the strip's top on the band's
  // top, moved by any climb.
  game.platform.set_origin(-viewed.view_position, v.climb_offset + v.band_offset);

  if (viewed.dead != 0) {
    hud::draw_dead_view(game, player);
    game.platform.set_origin(0, 0);
    return;
  }

  const shell::RoomLight light = shell::room_light(game, viewed.room_x, viewed.room_y);
  v.torch = light.torch;
  game.platform.set_color(light.colour.r, light.colour.g, light.colour.b);
  draw_room_contents(game, kMainPass);
  // Ends the room's tint, which would otherwise colour the effects, slabs and markers below.
  game.platform.set_color(255, 255, 255);
  if (v.torch == 1) draw_torch_pass(game);
  // The torch pass leaves the viewport cut to its window, so the band's clip is set again for what
  // follows.
  clip_to_band(game, player);
  hostiles::draw_effects(game);
  draw_floor_slabs(game, viewed);
  draw_other_crosshair(game, viewed);
  draw_crew_markers(game, viewed);
  draw_own_crosshair(game, viewed);
}

}  // namespace vaultmire::view
