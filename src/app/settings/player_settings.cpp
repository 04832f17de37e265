#include "app/settings/player_settings.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vaultmire::app {

namespace {

using Button = platform::PadLayout::Button;

constexpr std::array<std::string_view, 4> kButtonNames = {"a", "b", "x", "y"};
constexpr std::array<std::string_view, kPadActions> kPadActionNames = {"shoot", "action", "ladder", "change"};
// Enough for every entry many times over; more is not a settings file.
constexpr std::size_t kMaxLines = 1000;
// The line names at most this many ignored entries, then counts the rest.
constexpr std::size_t kNamedIgnored = 3;

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<int> whole_number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<int> volume_of(std::string_view s) {
  const auto v = whole_number(s);
  if (!v || *v < 0 || *v > kMaxVolume || *v % kVolumeStep != 0) return std::nullopt;
  return v;
}

std::optional<Button> button_of(std::string_view s) {
  for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
    if (s.size() == 1 && (s[0] | 0x20) == kButtonNames[i][0]) return kFaceButtons[i];
  }
  return std::nullopt;
}

std::string_view button_name(Button b) {
  for (std::size_t i = 0; i < kFaceButtons.size(); ++i) {
    if (kFaceButtons[i] == b) return kButtonNames[i];
  }
  return kButtonNames[0];
}

std::string pad_entry_name(int pad, int action) {
  return "pad" + std::to_string(pad + 1) + "_" + std::string(kPadActionNames[static_cast<std::size_t>(action)]);
}

// Sets the entry `name` from `value`; false when the value does not fit it.
// `known` says whether the name is one of ours.
bool set_entry(PlayerSettings& s, std::string_view name, std::string_view value, bool& known) {
  known = true;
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

ReadSettings parse_settings(std::string_view text) {
  ReadSettings read;
  std::size_t line_no = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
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
    PlayerSettings tried = read.settings;
    bool known = false;
    if (set_entry(tried, name, value, known)) {
      read.settings = tried;
    } else if (!known) {
      read.ignored.push_back("unknown name \"" + shown(name) + "\"" + at);
    } else {
      read.ignored.push_back(std::string(name) + " = \"" + shown(value) + "\"" + at);
    }
  }
  return read;
}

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
  out += "\n# the face button (a, b, x or y) for each action of each pad\n";
  for (int pad = 0; pad < 2; ++pad) {
    for (int action = 0; action < kPadActions; ++action) {
      const Button b = s.pad_buttons[static_cast<std::size_t>(pad)][static_cast<std::size_t>(action)];
      out += pad_entry_name(pad, action) + " = " + std::string(button_name(b)) + "\n";
    }
  }
  return out;
}

std::string ignored_line(const std::vector<std::string>& ignored) {
  if (ignored.empty()) return {};
  std::string line = std::string(kSettingsFile) + ": ignored ";
  for (std::size_t i = 0; i < std::min(ignored.size(), kNamedIgnored); ++i) line += (i > 0 ? ", " : "") + ignored[i];
  if (ignored.size() > kNamedIgnored) line += " and " + std::to_string(ignored.size() - kNamedIgnored) + " more";
  return line + "; the defaults stand for those";
}

}  // namespace vaultmire::app
