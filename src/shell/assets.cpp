#include "shell/assets.h"

#include "shell/game.h"

namespace vaultmire::shell {

void show_loading_picture(Game& game) {
  platform::Platform& p = game.platform;
  game.assets.loading_png = p.load_image("incbin::loading.png", platform::kFlagMasked);
  p.center_handle(game.assets.loading_png);
  p.clear_screen();
  p.draw_image(game.assets.loading_png, 512, 384, 0);
  p.present();
  p.clear_screen();
}

void load_game_assets(Game&) {}

}  // namespace vaultmire::shell
