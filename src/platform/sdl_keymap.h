// Windows virtual-key codes to the physical keys of a PC keyboard.
#pragma once

#include <SDL.h>

#include <string>

namespace vaultmire::platform {

// Whether the key with virtual-key code `vk` is held, given SDL's keyboard
// state and modifiers. Keys are matched by physical position (scancode), so
// the bindings work on any layout; the OEM keys sit where a Nordic layout has
// them, which is what their names describe. The generic codes 16, 17 and 18
// (either Shift, Control or Alt) are never down, so a key capture always takes
// a side's own code.
bool vk_down(const Uint8* keys, SDL_Keymod mods, int vk);

// The physical key of `vk` that names it: the main key where two keys share
// the code (Enter and the keypad's Enter), the keypad key of a keypad code;
// SDL_SCANCODE_UNKNOWN for codes with no key.
SDL_Scancode vk_scancode(int vk);

// The Latin-1 character `key` types, as SDL_GetKeyFromScancode gives it for
// the current layout; empty for keys that type no printable character (Enter,
// Space, the arrows, dead keys SDL cannot name) or one outside Latin-1.
std::string key_character(SDL_Keycode key);

}  // namespace vaultmire::platform
