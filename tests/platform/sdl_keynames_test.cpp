// The SDL backend's key names: which physical key names a virtual-key code,
// and which of SDL's keycodes are characters the options can show. (The
// names a real layout gives are read off the screen in tests/e2e.)
#include <gtest/gtest.h>

#include "platform/sdl_keymap.h"

namespace {

using vaultmire::platform::key_character;
using vaultmire::platform::vk_scancode;

TEST(SdlKeyNames, EachCodeIsNamedByItsMainKey) {
  const std::pair<int, SDL_Scancode> cases[] = {
      {65, SDL_SCANCODE_A},          {90, SDL_SCANCODE_Z},         {48, SDL_SCANCODE_0},
      {49, SDL_SCANCODE_1},          {13, SDL_SCANCODE_RETURN},    {37, SDL_SCANCODE_LEFT},
      {12, SDL_SCANCODE_KP_5},       {96, SDL_SCANCODE_KP_0},      {110, SDL_SCANCODE_KP_PERIOD},
      {189, SDL_SCANCODE_SLASH},     {220, SDL_SCANCODE_GRAVE},    {191, SDL_SCANCODE_BACKSLASH},
      {226, SDL_SCANCODE_NONUSBACKSLASH}, {163, SDL_SCANCODE_RCTRL}, {250, SDL_SCANCODE_UNKNOWN},
      {0, SDL_SCANCODE_UNKNOWN},
  };
  for (const auto& [vk, scancode] : cases) EXPECT_EQ(vk_scancode(vk), scancode) << vk;
}

TEST(SdlKeyNames, OnlyPrintableLatin1CharactersAreNames) {
  const std::pair<SDL_Keycode, std::string> cases[] = {
      {'z', "z"},   {'/', "/"},         {'`', "`"},           {0xF6, "\xF6"},        {0xB2, "\xB2"},
      {' ', ""},    {SDLK_RETURN, ""},  {SDLK_TAB, ""},       {SDLK_ESCAPE, ""},     {SDLK_DELETE, ""},
      {SDLK_LEFT, ""}, {SDLK_KP_5, ""}, {SDLK_F1, ""},        {0x3B1, ""} /* Greek alpha */, {0x85, ""},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(key_character(key), name) << key;
}

}  // namespace
