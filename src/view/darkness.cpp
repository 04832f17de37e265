#include "view/darkness.h"

#include <algorithm>

#include "shell/game.h"
#include "view/passes.h"
#include "view/room_view.h"
#include "view/screen_layout.h"

namespace vaultmire::view {

namespace {

using platform::Blend;

constexpr platform::Rgb kGrey{100, 100, 100};
constexpr int kTorchSize = 248;

// One step of a flickering light.
void flicker_cell(Game& game, world::Cell& cell, FlashLength flash) {
  cell.flicker_count += 1;
  if (cell.flicker_count < cell.flicker_length) return;
  cell.flicker_count = 0;
  if (cell.flicker_phase == 0) {
    cell.flicker_phase = 1;
    cell.flicker_length = game.platform.rand(flash.min, flash.max);
  } else {
    cell.flicker_phase = 0;
    cell.flicker_length = game.platform.rand(5, 100);
  }
}

// The torch window on the screen, centred on the crosshair's centre. With two
// players it is cut at the line between the bands, so neither player's window
// draws into the other's band (a dead member's static view there would keep
// whatever spilled in).
platform::Rect torch_rect(const Game& game, const crew::CrewMember& viewed) {
  const int offset = game.view.band_offset;
  platform::Rect r{viewed.aim_x - 109, viewed.aim_y - 109 + offset, kTorchSize, kTorchSize};
  if (game.players != 2) return r;
  if (game.view.player == 1) {
    r.h = std::clamp(kBandLine - r.y, 0, kTorchSize);
  } else if (r.y < kBandLine) {
    r.h = std::max(kTorchSize - (kBandLine - r.y), 0);
    r.y = kBandLine;
  }
  return r;
}

}  // namespace

void draw_torch_pass(Game& game) {
  const ViewState& v = game.view;
  const crew::CrewMember& viewed = game.crew.crew_table[v.viewed];
  const platform::Rect clip = torch_rect(game, viewed);
  game.platform.set_viewport(clip.x, clip.y, clip.w, clip.h);
  game.platform.set_color(kGrey.r, kGrey.g, kGrey.b);
  draw_room_contents(game, kTorchPass);

  // The flash's dark border rounds the square window off into a disc.
  game.platform.set_color(255, 255, 255);
  game.platform.set_blend(Blend::Alpha);
  game.platform.set_alpha(1);
  game.platform.set_scale(2, 2);
  game.platform.draw_image(game.assets.x_flash_png, static_cast<float>(viewed.aim_x + viewed.view_position + 15),
                           static_cast<float>(viewed.aim_y + 15 - v.climb_offset), 0);
  game.platform.set_scale(1, 1);
  game.platform.set_blend(Blend::Mask);
}

void update_flicker(Game& game, FlashLength flash) {
  for (int x = 1; x <= world::kMapWidth; ++x) {
    for (int y = 1; y <= world::kMapHeight; ++y) {
      world::Cell& cell = game.world.map.at(x, y);
      if (cell.flickering != 1) continue;
      flicker_cell(game, cell, flash);
    }
  }
}

}  // namespace vaultmire::view
