#include "hud/scare_interlude.h"

#include "shell/game.h"
#include "shell/lighting.h"
#include "view/darkness.h"

namespace vaultmire::hud {

namespace {

constexpr int kInterludeFrames = 60;
constexpr int kLightsOutGrey = 35;
// The flicker of every flickering room goes on while play is frozen, with
// longer flashes than in play.
constexpr view::FlashLength kInterludeFlash{4, 30};

// The light of the scare room as it tints the picture: its scheme colour,
// grey with its lights out, and the scheme's dark shade in a flicker's lit
// phase.
platform::Rgb picture_light(const Game& game, int x, int y) {
  const world::Cell& room = game.world.map.at(x, y);
  if (room.flickering == 1 && room.flicker_phase == 1)
    return shell::table_colour(game.colour_table, room.colour_scheme, shell::kDark);
  if (room.lights_out == 1) return {kLightsOutGrey, kLightsOutGrey, kLightsOutGrey};
  return shell::scheme_colour(game, x, y);
}

int scare_picture(const Game& game, int painting) {
  if (!world::valid_painting(painting)) return 0;
  return game.assets.bigscary_img[painting];
}

void draw_picture(Game& game) {
  platform::Platform& p = game.platform;
  const InterludeState& interlude = game.interlude;
  p.set_origin(0, 0);
  p.set_viewport(0, 0, 1024, 768);
  p.set_scale(2, 2);
  const platform::Rgb light = picture_light(game, interlude.room_x, interlude.room_y);
  p.set_color(light.r, light.g, light.b);
  const int picture = scare_picture(game, interlude.painting);
  if (picture != 0) p.draw_image(picture, 0, 0, 0);
  p.set_scale(1, 1);
  p.set_color(255, 255, 255);
}

}  // namespace

void scare_interlude(Game& game) {
  platform::Platform& p = game.platform;
  p.set_clear_color(0, 0, 0);
  view::update_flicker(game, kInterludeFlash);
  draw_picture(game);
  int& frames = game.interlude.frames;
  frames += 1;
  if (frames < kInterludeFrames) return;
  frames = 0;
  game.game_state = 1;
  p.resume_channel(game.assets.shot_channel);
  p.resume_channel(game.assets.big_alarm_channel);
  p.resume_channel(game.assets.small_alarm_channel);
}

}  // namespace vaultmire::hud
