/*
 * Converts the player's settings to and from the text of settings.cfg and holds the rules for
 * binding pad buttons. parse_settings cuts the text into lines and gives each entry to set_entry,
 * which checks name and value; refused lines become short phrases that ignored_line joins into one
 * message. format_settings writes the same names back, so a new setting needs a line there and a
 * branch in set_entry. The functions work on text alone, and reading or saving the file is left to
 * the caller.
 */
#include "app/settings/player_settings.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vaultmire::app {

namespace {

using Button = platform::PadLayout::Button;

// Every button an action may take: its name in settings.cfg (SDL's name for
// it, so the four face buttons keep the letters older files hold) and on
// the screen.
struct BindableButton {
  Button button;
  // The cfg name must be in lower case, because same_letters lowers only the text it is compared
  // with.
  std::string_view cfg, label;
};
// A button missing from this table cannot be bound, has no label and is refused when read. The
// first entry is also what button_name falls back on, so the order matters there.
constexpr auto kBindable = std::to_array<BindableButton>({
    {Button::A, "a", "A"},
    {Button::B, "b", "B"},
    {Button::X, "x", "X"},
    {Button::Y, "y", "Y"},
    {Button::LeftShoulder, "leftshoulder", "Left shoulder"},
    {Button::RightShoulder, "rightshoulder", "Right shoulder"},
    {Button::LeftTrigger, "lefttrigger", "Left trigger"},
    {Button::RightTrigger, "righttrigger", "Right trigger"},
    {Button::LeftStick, "leftstick", "Left stick"},
    {Button::RightStick, "rightstick", "Right stick"},
    {Button::Back, "back", "Back"},
    {Button::Misc, "misc1", "Misc button"},
    {Button::Paddle1, "paddle1", "Paddle 1"},
    {Button::Paddle2, "paddle2", "Paddle 2"},
    {Button::Paddle3, "paddle3", "Paddle 3"},
    {Button::Paddle4, "paddle4", "Paddle 4"},
    {Button::Touchpad, "touchpad", "Touchpad"},
});
// Indexed by action number. These words are part of the entry names, so renaming one makes that
// entry unknown in files already saved.
constexpr std::array<std::string_view, kPadActions> kPadActionNames = {"shoot", "action", "ladder", "change"};
// Enough for every entry many times over; more is not a settings file.
constexpr std::size_t kMaxLines = 1000;
// The line names at most this many ignored entries, then counts the rest.
constexpr std::size_t kNamedIgnored = 3;

// The result is a view into the caller's text, which must stay alive. Counting '\r' as blank lets
// files with Windows line ends read the same.
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<int> whole_number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be the number: "7x" stops short of the end, "+5" is not accepted by
  // from_chars, and a value too big for int sets ec. Negative numbers pass, so callers check the
  // range.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<int> volume_of(std::string_view s) {
  const auto v = whole_number(s);
  // A value between steps is refused, not rounded: with steps of 10, 70 passes and 75 does not.
  if (!v || *v < 0 || *v > kMaxVolume || *v % kVolumeStep != 0) return std::nullopt;
  return v;
}

const BindableButton* bindable(Button b) {
  for (const BindableButton& e : kBindable)
    if (e.button == b) return &e;
  return nullptr;
}

bool same_letters(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  // Only A to Z are lowered, by setting bit 0x20 ('A' 0x41 becomes 'a' 0x61), so the locale plays
  // no part.
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] | 0x20) : a[i]) != lower[i]) return false;
  return true;
}

// The button named `s`, in any case.
std::optional<Button> button_of(std::string_view s) {
  for (const BindableButton& e : kBindable)
    if (same_letters(s, e.cfg)) return e.button;
  return std::nullopt;
}

std::string_view button_name(Button b) {
  const BindableButton* e = bindable(b);
  // A button outside the table is written as the first entry's name, which keeps the file readable
  // by button_of.
  return e != nullptr ? e->cfg : kBindable[0].cfg;
}

// Pads count from 0 in the code and from 1 in the file: pad 0 with action 2 gives "pad1_ladder".
std::string pad_entry_name(int pad, int action) {
  return "pad" + std::to_string(pad + 1) + "_" + std::string(kPadActionNames[static_cast<std::size_t>(action)]);
}

// Sets the entry `name` from `value`; false when the value does not fit it.
// `known` says whether the name is one of ours.
bool set_entry(PlayerSettings& s, std::string_view name, std::string_view value, bool& known) {
  // Cleared again only when no name matched, so a false result with known still true means a bad
  // value for a good name.
  known = true;
  // The field is written only after the value has passed, so a refused one leaves it as it was.
  const auto set_volume = [&](int& field) {
    const auto v = volume_of(value);
    if (v) field = *v;
    return v.has_value();
  };
  if (name == "master_volume") return set_volume(s.master_volume);
  if (name == "effects_volume") return set_volume(s.effects_volume);
  if (name == "ambience_volume") return set_volume(s.ambience_volume);
  if (name == "brightness") {
    const auto v = whole_number(value);
    if (!v || *v < 0 || *v > kMaxBrightness) return false;
    s.brightness = *v;
    return true;
  }
  if (name == "scaling") {
    if (value != "smooth" && value != "sharp") return false;
    s.sharp = value == "sharp";
    return true;
  }
  if (name == "captions") {
    if (value != "0" && value != "1") return false;
    s.captions = value == "1";
    return true;
  }
  for (int pad = 0; pad < 2; ++pad) {
    for (int action = 0; action < kPadActions; ++action) {
      if (name != pad_entry_name(pad, action)) continue;
      const auto b = button_of(value);
      if (b) s.pad_buttons[static_cast<std::size_t>(pad)][static_cast<std::size_t>(action)] = *b;
      return b.has_value();
    }
  }
  known = false;
  return false;
}

// A phrase naming a line for the player: printable text only, shortened.
std::string shown(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 24)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (s.size() > 24) out += "...";
  return out;
}

}  // namespace

bool pad_bindable(Button b) { return bindable(b) != nullptr; }

std::string_view pad_button_label(Button b) {
  const BindableButton* e = bindable(b);
  return e != nullptr ? e->label : std::string_view();
}

// Swaps instead of sharing. With A, B, X, Y bound in that order, giving B to action 0 hands A to
// action 1. The loop needs the old button in pad[at], so the new one is stored last. The action
// must be a valid index, as it is not checked here.
void bind_pad_button(PadButtons& pad, int action, Button b) {
  const auto at = static_cast<std::size_t>(action);
  for (std::size_t other = 0; other < pad.size(); ++other)
    if (other != at && pad[other] == b) pad[other] = pad[at];
  pad[at] = b;
}

ReadSettings parse_settings(std::string_view text) {
  ReadSettings read;
  std::size_t line_no = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line end takes all that is left; otherwise the line end goes too, so
    // the loop always moves on.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank and comment lines count as well, which keeps the numbers in the messages equal to
    // those in an editor.
    if (++line_no > kMaxLines) {
      read.ignored.push_back("everything after line " + std::to_string(kMaxLines));
      break;
    }
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    const std::string at = " on line " + std::to_string(line_no);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      read.ignored.push_back("\"" + shown(line) + "\"" + at);
      continue;
    }
    const std::string_view name = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));
    // Tried on a copy and taken over only on success, so a refused line leaves the default or an
    // earlier good line in force. When a name comes twice, the later valid value wins.
    PlayerSettings tried = read.settings;
    bool known = false;
    if (set_entry(tried, name, value, known)) {
      read.settings = tried;
    } else if (!known) {
      read.ignored.push_back("unknown name \"" + shown(name) + "\"" + at);
    } else {
      // The name has matched one of ours by now and can be quoted as it is, while the value may
      // hold anything and goes through shown.
      read.ignored.push_back(std::string(name) + " = \"" + shown(value) + "\"" + at);
    }
  }
  return read;
}

// The text is built from the settings alone, so comments or unknown entries that a player added to
// the file are not carried over.
std::string format_settings(const PlayerSettings& s) {
  std::string out = "# Vaultmire settings: name = value, one a line; the game rewrites this file.\n";
  const auto line = [&](std::string_view name, const std::string& value, std::string_view comment) {
    out += "\n# " + std::string(comment) + "\n" + std::string(name) + " = " + value + "\n";
  };
  line("master_volume", std::to_string(s.master_volume), "0 to 100 in steps of 10; each step 3 dB, 0 is silence");
  line("effects_volume", std::to_string(s.effects_volume), "shots, cries, roars, pick-ups, the laugh, the scares");
  line("ambience_volume", std::to_string(s.ambience_volume), "the floors' hums and the alarms");
  line("brightness", std::to_string(s.brightness), "0 (the picture as drawn) to 3: lifts the dark parts");
  line("scaling", s.sharp ? "sharp" : "smooth", "smooth (fitted, smoothed) or sharp (whole multiples)");
  line("captions", s.captions ? "1" : "0", "1 shows captions for the sounds that matter");
  out += "\n# each pad's button for each action: a, b, x, y, leftshoulder, rightshoulder, lefttrigger,\n"
         "# righttrigger, leftstick, rightstick, back, misc1, paddle1 to paddle4 or touchpad\n";
  for (int pad = 0; pad < 2; ++pad) {
    for (int action = 0; action < kPadActions; ++action) {
      const Button b = s.pad_buttons[static_cast<std::size_t>(pad)][static_cast<std::size_t>(action)];
      out += pad_entry_name(pad, action) + " = " + std::string(button_name(b)) + "\n";
    }
  }
  return out;
}

std::string ignored_line(const std::vector<std::string>& ignored) {
  // An empty result tells the caller that there is nothing to report.
  if (ignored.empty()) return {};
  std::string line = std::string(kSettingsFile) + ": ignored ";
  for (std::size_t i = 0; i < std::min(ignored.size(), kNamedIgnored); ++i) line += (i > 0 ? ", " : "") + ignored[i];
  // With five ignored entries the message names three and ends the list with "and 2 more".
  if (ignored.size() > kNamedIgnored) line += " and " + std::to_string(ignored.size() - kNamedIgnored) + " more";
  return line + "; the defaults stand for those";
}

}  // namespace vaultmire::app
