// What the ambient sound keeps between frames.
#pragma once

namespace vaultmire::hud {

struct AmbientState {
  int hum_playing = 0;  // the floor hum that plays now, 0 none
};

}  // namespace vaultmire::hud
