/*
 * Translates virtual-key codes into SDL scancodes, which name physical keys whatever the keyboard
 * layout. Reading a key's state and finding a key to label go through the same steps: letters and
 * digits by offset, then the keypad, then the two tables. Only the state reading heeds Num Lock. A
 * label goes from code to scancode, then to the layout's keycode, then to one character, and is
 * empty when any step yields nothing printable.
 */
#include "platform/sdl_keymap.h"

#include "platform/sdl_backend.h"

#include <array>

namespace vaultmire::platform {

namespace {

// One code and the keys that count as it. In kFixed either key will do; in kNavigation b counts
// only while Num Lock is off.
struct VkKeys {
  int vk;
  SDL_Scancode a, b;  // b may be SDL_SCANCODE_UNKNOWN
};

constexpr SDL_Scancode kNone = SDL_SCANCODE_UNKNOWN;

// Keys that do not depend on Num Lock.
constexpr auto kFixed = std::to_array<VkKeys>({
    {8, SDL_SCANCODE_BACKSPACE, kNone},
    {9, SDL_SCANCODE_TAB, kNone},
    {13, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {19, SDL_SCANCODE_PAUSE, kNone},
    {20, SDL_SCANCODE_CAPSLOCK, kNone},
    {27, SDL_SCANCODE_ESCAPE, kNone},
    {32, SDL_SCANCODE_SPACE, kNone},
    {44, SDL_SCANCODE_PRINTSCREEN, kNone},
    {91, SDL_SCANCODE_LGUI, kNone},
    {92, SDL_SCANCODE_RGUI, kNone},
    {93, SDL_SCANCODE_APPLICATION, kNone},
    {106, SDL_SCANCODE_KP_MULTIPLY, kNone},
    {107, SDL_SCANCODE_KP_PLUS, kNone},
    {109, SDL_SCANCODE_KP_MINUS, kNone},
    {111, SDL_SCANCODE_KP_DIVIDE, kNone},
    {144, SDL_SCANCODE_NUMLOCKCLEAR, kNone},
    {145, SDL_SCANCODE_SCROLLLOCK, kNone},
    {160, SDL_SCANCODE_LSHIFT, kNone},
    {161, SDL_SCANCODE_RSHIFT, kNone},
    {162, SDL_SCANCODE_LCTRL, kNone},
    {163, SDL_SCANCODE_RCTRL, kNone},
    {164, SDL_SCANCODE_LALT, kNone},
    {165, SDL_SCANCODE_RALT, kNone},  // Alt Gr
    {186, SDL_SCANCODE_RIGHTBRACKET, kNone},
    {187, SDL_SCANCODE_MINUS, kNone},
    {188, SDL_SCANCODE_COMMA, kNone},
    {189, SDL_SCANCODE_SLASH, kNone},
    {190, SDL_SCANCODE_PERIOD, kNone},
    {191, SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH},
    {192, SDL_SCANCODE_SEMICOLON, kNone},
    {219, SDL_SCANCODE_EQUALS, kNone},
    {220, SDL_SCANCODE_GRAVE, kNone},
    {221, SDL_SCANCODE_LEFTBRACKET, kNone},
    {222, SDL_SCANCODE_APOSTROPHE, kNone},
    {226, SDL_SCANCODE_NONUSBACKSLASH, kNone},
    {112, SDL_SCANCODE_F1, kNone},
    {113, SDL_SCANCODE_F2, kNone},
    {114, SDL_SCANCODE_F3, kNone},
    {115, SDL_SCANCODE_F4, kNone},
    {116, SDL_SCANCODE_F5, kNone},
    {117, SDL_SCANCODE_F6, kNone},
    {118, SDL_SCANCODE_F7, kNone},
    {119, SDL_SCANCODE_F8, kNone},
    {120, SDL_SCANCODE_F9, kNone},
    {121, SDL_SCANCODE_F10, kNone},
    {122, SDL_SCANCODE_F11, kNone},
    {123, SDL_SCANCODE_F12, kNone},
    {124, SDL_SCANCODE_F13, kNone},
    {125, SDL_SCANCODE_F14, kNone},
    {126, SDL_SCANCODE_F15, kNone},
    {127, SDL_SCANCODE_F16, kNone},
    {128, SDL_SCANCODE_F17, kNone},
    {129, SDL_SCANCODE_F18, kNone},
    {130, SDL_SCANCODE_F19, kNone},
    {131, SDL_SCANCODE_F20, kNone},
    {132, SDL_SCANCODE_F21, kNone},
    {133, SDL_SCANCODE_F22, kNone},
    {134, SDL_SCANCODE_F23, kNone},
    {135, SDL_SCANCODE_F24, kNone},
});

// Navigation keys: the dedicated key, or the keypad key while Num Lock is off.
constexpr auto kNavigation = std::to_array<VkKeys>({
    {33, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9},
    {34, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3},
    {35, SDL_SCANCODE_END, SDL_SCANCODE_KP_1},
    {36, SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7},
    {37, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4},
    {38, SDL_SCANCODE_UP, SDL_SCANCODE_KP_8},
    {39, SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6},
    {40, SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2},
    {45, SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0},
    {46, SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD},
    {12, kNone, SDL_SCANCODE_KP_5},  // "Num 5 off"
});

// Keypad digits (96..105) and the decimal key (110) while Num Lock is on.
constexpr std::array<SDL_Scancode, 10> kKeypadDigits{
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9};

// The test for kNone comes first, so an unused slot never reads entry 0 of the array. The array
// must reach every scancode in the tables.
bool held(const Uint8* keys, SDL_Scancode code) { return code != kNone && keys[code] != 0; }

}  // namespace

// Works on the caller's array rather than SDL's live state, so game_takes can ask about one key
// held alone. With Num Lock on, keypad 1 reads as code 97; with it off, the same key reads as 35,
// together with End.
bool vk_down(const Uint8* keys, SDL_Keymod mods, int vk) {
  const bool num_lock = (mods & KMOD_NUM) != 0;
  if (vk >= 'A' && vk <= 'Z') return held(keys, static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A')));
  if (vk >= '1' && vk <= '9') return held(keys, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1')));
  // SDL's scancodes run from 1 to 9 and then 0, so zero can't share the offset above: '3' gives
  // SDL_SCANCODE_1 + 2, while '0' needs its own line.
  if (vk == '0') return held(keys, SDL_SCANCODE_0);
  if (vk >= 96 && vk <= 105) return num_lock && held(keys, kKeypadDigits[static_cast<std::size_t>(vk - 96)]);
  if (vk == 110) return num_lock && held(keys, SDL_SCANCODE_KP_PERIOD);
  for (const VkKeys& k : kNavigation) {
    // The dedicated key counts in both Num Lock states; only the keypad key depends on it.
    if (k.vk == vk) return held(keys, k.a) || (!num_lock && held(keys, k.b));
  }
  for (const VkKeys& k : kFixed) {
    if (k.vk == vk) return held(keys, k.a) || held(keys, k.b);
  }
  // A code in no range and no table, such as 16, reads as up.
  return false;
}

// Gives a single key for a code whatever Num Lock says: 97 is keypad 1 even while the lock is off.
// A code without a key gives kNone.
SDL_Scancode vk_scancode(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
  if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
  if (vk == '0') return SDL_SCANCODE_0;
  if (vk >= 96 && vk <= 105) return kKeypadDigits[static_cast<std::size_t>(vk - 96)];
  if (vk == 110) return SDL_SCANCODE_KP_PERIOD;
  for (const VkKeys& k : kNavigation) {
    // Code 12 has no dedicated key, so it falls back to keypad 5.
    if (k.vk == vk) return k.a != kNone ? k.a : k.b;
  }
  for (const VkKeys& k : kFixed) {
    // Where two keys share a code the first stands for both: 13 gives Return, not the keypad's
    // Enter.
    if (k.vk == vk) return k.a;
  }
  return kNone;
}

std::string key_character(SDL_Keycode key) {
  // Keys without a character carry SDLK_SCANCODE_MASK; space and the control
  // characters (Enter, Tab, Backspace, Escape, Delete) have the table's names.
  if ((key & SDLK_SCANCODE_MASK) != 0 || key <= ' ' || key == 0x7F) return {};
  // These are the second block of control characters and the no-break space, none of which would
  // show as a label.
  if (key >= 0x80 && key <= 0xA0) return {};
  if (key > 0xFF) return {};  // the font is Latin-1
  // The result is one Latin-1 byte, not UTF-8: keycode 0xE9 becomes the single byte E9.
  return std::string(1, static_cast<char>(key));
}

// The label follows the current layout while the scancode stays put: code 'Y' gives
// SDL_SCANCODE_Y, which a German layout turns into "z". Letters come out in lower case, as SDL's
// keycodes have them.
std::string SdlBackend::key_label(int vk) {
  const SDL_Scancode code = vk_scancode(vk);
  if (code == kNone) return {};
  return key_character(SDL_GetKeyFromScancode(code));
}

}  // namespace vaultmire::platform
