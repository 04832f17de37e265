// Windows virtual-key codes to the physical keys of a PC keyboard.
#pragma once

#include <SDL.h>

namespace vaultmire::platform {

// Whether the key with virtual-key code `vk` is held, given SDL's keyboard
// state and modifiers. Keys are matched by physical position (scancode), so
// the bindings work on any layout; the OEM keys sit where a Nordic layout has
// them, which is what their names describe. The generic codes 16, 17 and 18
// (either Shift, Control or Alt) are never down, so a key capture always takes
// a side's own code.
bool vk_down(const Uint8* keys, SDL_Keymod mods, int vk);

}  // namespace vaultmire::platform
