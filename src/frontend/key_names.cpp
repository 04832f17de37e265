/*
 * Turns virtual-key codes into the text shown for them on the options screen. A fixed list of code
 * and name pairs is spread into a table indexed by code, and both lookups check the range before
 * they index it. For display, the platform's own label for the key comes first, raised to upper
 * case, and the table's name is the fallback.
 */
#include "frontend/key_names.h"

#include "shell/game.h"

namespace vaultmire::frontend {

namespace {

struct NamedKey {
  int code;
  std::string_view name;
};

// The punctuation keys carry the names of a Nordic layout's keys at those places.
constexpr auto kNamedKeys = std::to_array<NamedKey>({
    {8, "BACKSPACE"}, {9, "TAB"}, {12, "NUM 5 OFF"}, {13, "ENTER"}, {19, "PAUSE"}, {20, "CAPS LOCK"},
    {27, "ESCAPE"}, {32, "SPACE"}, {33, "PAGE UP"}, {34, "PAGE DOWN"}, {35, "END"}, {36, "HOME"},
    {37, "ARROW LEFT"}, {38, "ARROW UP"}, {39, "ARROW RIGHT"}, {40, "ARROW DOWN"}, {45, "INSERT"},
    {46, "DELETE"},
    {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"}, {55, "7"}, {56, "8"},
    {57, "9"},
    {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"}, {72, "H"}, {73, "I"},
    {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"}, {80, "P"}, {81, "Q"}, {82, "R"},
    {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"},
    {91, "LEFT WIN95"}, {92, "RIGHT WIN95"}, {93, "MENU"},
    {96, "NUM 0"}, {97, "NUM 1"}, {98, "NUM 2"}, {99, "NUM 3"}, {100, "NUM 4"}, {101, "NUM 5"},
    {102, "NUM 6"}, {103, "NUM 7"}, {104, "NUM 8"}, {105, "NUM 9"}, {106, "NUM *"}, {107, "NUM +"},
    {109, "NUM -"}, {110, "NUM ,"}, {111, "NUM /"},
    {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"}, {118, "F7"},
    {119, "F8"}, {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"},
    {144, "NUM LOCK"}, {145, "SCROLL LOCK"},
    {160, "LEFT SHIFT"}, {161, "RIGHT SHIFT"}, {162, "LEFT CONTROL"}, {163, "RIGHT CONTROL"},
    {164, "ALT"}, {165, "ALT GR"},
    {186, "\xA8"}, {187, "?"}, {188, ","}, {189, "-"}, {190, "."}, {191, "'"}, {192, "\xD6"},
    {219, "^"}, {220, "\xBD"}, {221, "\xC5"}, {222, "\xC4"}, {226, ">"},
});

}  // namespace

// Codes absent from the list keep the empty string of the value-initialised table. The names are
// views of string literals, so they stay valid for the whole run.
KeyNames make_key_names() {
  KeyNames names{};
  // The index is not checked here, so a listed code must lie in 1..250; of two entries for one
  // code the later would win.
  for (const NamedKey& key : kNamedKeys) names[key.code] = key.name;
  return names;
}

std::string_view key_name(const KeyNames& names, int code) {
  if (!names.has_row(code)) return {};
  return names[code];
}

char latin1_upper(char c) {
  // Plain char may be signed, and accented letters would then be negative and fail the range
  // tests. 0xE4 becomes 0xC4; 0xF7 is the division sign, not a letter, so it is left out.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);  // a grave .. thorn
  return c;
}

std::string shown_key_name(Game& game, int code) {
  if (!game.front.key_names.has_row(code)) return {};
  std::string label = game.platform.key_label(code);
  if (label.empty()) return std::string(game.front.key_names[code]);
  for (char& c : label) c = latin1_upper(c);
  return label;
}

}  // namespace vaultmire::frontend
