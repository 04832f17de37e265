#include "app/captions/captions.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/desktop.h"
#include "shell/game.h"
#include "view/screen_layout.h"

namespace vaultmire::app {

namespace {

using platform::Blend;
using platform::Rect;
using shell::AssetSlots;

struct CaptionRow {
  int (*sound)(const AssetSlots&);
  std::string_view text;
};

// Every caption of the game, by the sound it stands for.
constexpr std::array kCaptionList = {
    CaptionRow{[](const AssetSlots& a) { return a.groar_wav; }, "[alien shrieks]"},
    CaptionRow{[](const AssetSlots& a) { return a.roar_wav; }, "[the boss roars]"},
    CaptionRow{[](const AssetSlots& a) { return a.bullroar_wav; }, "[the bull bellows]"},
    CaptionRow{[](const AssetSlots& a) { return a.death_wav; }, "[a creature dies]"},
    CaptionRow{[](const AssetSlots& a) { return a.die_snd[1]; }, "[Ben is killed]"},
    CaptionRow{[](const AssetSlots& a) { return a.die_snd[2]; }, "[Edward is killed]"},
    CaptionRow{[](const AssetSlots& a) { return a.die_snd[3]; }, "[Joe is killed]"},
    CaptionRow{[](const AssetSlots& a) { return a.die_snd[4]; }, "[Harry is killed]"},
    CaptionRow{[](const AssetSlots& a) { return a.bigalarm_wav; }, "[alarm blares]"},
    CaptionRow{[](const AssetSlots& a) { return a.smallalarm_wav; }, "[distant alarm]"},
    CaptionRow{[](const AssetSlots& a) { return a.launcher.laugh_wav; }, "[cruel laughter]"},
    CaptionRow{[](const AssetSlots& a) { return a.suspense_wav; }, "[something watches]"},
    CaptionRow{[](const AssetSlots& a) { return a.shock_wav; }, "[the lights die]"},
    CaptionRow{[](const AssetSlots& a) { return a.moan_wav; }, "[a painting moans]"},
    CaptionRow{[](const AssetSlots& a) { return a.pickup_wav; }, "[painting taken]"},
    CaptionRow{[](const AssetSlots& a) { return a.success_wav; }, "[painting delivered]"},
};

constexpr int kScreenW = view::kScreenWidth, kScreenH = view::kScreenHeight;
constexpr int kCrosshairSize = 31;
constexpr int kLauncherLineTop = 76;  // between the launcher's heading and its first button
constexpr float kStripAlpha = 0.7F;

int players_of(const Game& game) { return game.players == 2 ? 2 : 1; }

const crew::CrewMember* member_of(const Game& game, int c) {
  return crew::valid_member(c) ? &game.crew.crew_table[c] : nullptr;
}

// Where a view's stack may lie: its top line's top at the top of the view,
// its bottom line's bottom at the bottom. With one player below the top bar
// (the facing indicator) and above the lower bar; with two, below the
// indicator's backdrop and above the splitter or the lower bar. The minimap
// lies right of any centred line.
struct Band {
  int top = 0, bottom = 0;
};
Band band_of(int players, int player) {
  if (players != 2) return {44, 316};
  return player == 1 ? Band{46, 278} : Band{330, 562};
}

bool overlap(const Rect& a, const Rect& b) { return !platform::empty(platform::intersect(a, b)); }

int lines_of(const CaptionStack& stack) {
  return static_cast<int>(std::count_if(stack.begin(), stack.end(), [](const Caption& c) { return !c.text.empty(); }));
}

int widest(Game& game, const CaptionStack& stack) {
  int w = 0;
  for (const Caption& c : stack) w = std::max(w, game.platform.text_width(c.text));
  return w + 2 * kCaptionPadX;
}

// The crosshairs on a player's view: its own, and the other player's when
// that one's crew member is in the same room (drawn through the camera, in
// its ring copies). A dead member's view shows none.
struct Crosshairs {
  std::optional<Rect> own;
  std::vector<Rect> all;
};
Crosshairs crosshairs_on(const Game& game, int player) {
  Crosshairs c;
  const int players = players_of(game);
  const crew::CrewMember* m = member_of(game, game.crew.player_crew[player]);
  if (m == nullptr || m->dead != 0) return c;
  const int offset = view::view_band(players, player).offset;
  c.own = Rect{m->aim_x, m->aim_y + offset, kCrosshairSize, kCrosshairSize};
  c.all.push_back(*c.own);
  const crew::CrewMember* o = players == 2 ? member_of(game, game.crew.player_crew[3 - player]) : nullptr;
  if (o == nullptr || o->room_x != m->room_x || o->room_y != m->room_y) return c;
  for (const int x : world::ring_copies(o->aim_x + o->view_position - m->view_position))
    c.all.push_back({x, o->aim_y + offset, kCrosshairSize, kCrosshairSize});
  return c;
}

// The "Paused" line the desktop draws over a held frame, with its shadow.
Rect paused_line(Game& game) {
  const int w = game.platform.text_width(kPausedText) + 1;
  return {kScreenW / 2 - (w - 1) / 2, kPausedY, w, platform::kGlyphHeight + 1};
}

// The stack's top: at the bottom of the view, else at its top, else in its
// middle, the first that covers no crosshair (one of them always does not:
// the gaps between them are wider than a crosshair) nor the "Paused" line;
// if the other player's crosshair or that line is also in the way, the
// first clear of the player's own crosshair.
int stack_top(Game& game, int player, const CaptionStack& stack) {
  const Band band = band_of(players_of(game), player);
  const int h = lines_of(stack) * kCaptionLineH;
  const int w = widest(game, stack);
  const std::array<int, 3> tops{band.bottom - h, band.top, (band.top + band.bottom - h) / 2};
  const Crosshairs c = crosshairs_on(game, player);
  std::vector<Rect> marks = c.all;
  marks.push_back(paused_line(game));
  const auto clear_of = [&](int top, const std::vector<Rect>& in_the_way) {
    const Rect area{kScreenW / 2 - w / 2, top, w, h};
    return std::none_of(in_the_way.begin(), in_the_way.end(), [&](const Rect& r) { return overlap(area, r); });
  };
  for (const int top : tops)
    if (clear_of(top, marks)) return top;
  for (const int top : tops)
    if (!c.own || clear_of(top, {*c.own})) return top;
  return tops[0];
}

// One caption centred on x: a dark strip, then the text with a shadow.
void draw_line(Game& game, std::string_view text, int centre_x, int top) {
  platform::Platform& p = game.platform;
  const int w = p.text_width(text);
  const int x = centre_x - w / 2;
  const int strip = game.assets.mm_room_png;  // a plain opaque square, tinted black
  const float side = static_cast<float>(p.image_width(strip));
  if (side > 0) {
    p.set_blend(Blend::Alpha);
    p.set_alpha(kStripAlpha);
    p.set_color(0, 0, 0);
    p.set_scale(static_cast<float>(w + 2 * kCaptionPadX) / side, static_cast<float>(kCaptionLineH) / side);
    p.draw_image(strip, static_cast<float>(x - kCaptionPadX), static_cast<float>(top), 0);
    p.set_scale(1, 1);
    p.set_alpha(1);
    p.set_blend(Blend::Mask);
  }
  p.set_color(0, 0, 0);
  p.draw_text(text, static_cast<float>(x + 1), static_cast<float>(top + 2));
  p.set_color(255, 255, 255);
  p.draw_text(text, static_cast<float>(x), static_cast<float>(top + 1));
}

void draw_stack(Game& game, const CaptionStack& stack, int centre_x, int top) {
  for (const Caption& c : stack) {
    if (c.text.empty()) continue;
    draw_line(game, c.text, centre_x, top);
    top += kCaptionLineH;
  }
}

void begin_drawing(Game& game, int w, int h) {
  platform::Platform& p = game.platform;
  p.set_viewport(0, 0, w, h);
  p.set_origin(0, 0);
  p.set_rotation(0);
}

// A frame has passed: captions whose time is up leave, the rest close up.
void tick(CaptionStack& stack) {
  CaptionStack kept{};
  std::size_t n = 0;
  for (const Caption& c : stack) {
    if (c.text.empty() || c.frames_left <= 1) continue;
    kept[n++] = {c.text, c.frames_left - 1};
  }
  stack = kept;
}

void tick(Captions& c) {
  for (CaptionStack& stack : c.views) tick(stack);
}

// The same caption again restarts its time in its place; a fourth pushes
// out the one nearest its end.
void add_caption(CaptionStack& stack, std::string_view text) {
  for (Caption& c : stack)
    if (c.text == text) {
      c.frames_left = kCaptionFrames;
      return;
    }
  auto free = std::find_if(stack.begin(), stack.end(), [](const Caption& c) { return c.text.empty(); });
  if (free == stack.end()) {
    // The one nearest its end goes (the higher on a tie); the rest close up.
    const auto going = std::min_element(stack.begin(), stack.end(),
                                        [](const Caption& a, const Caption& b) { return a.frames_left < b.frames_left; });
    std::rotate(going, going + 1, stack.end());
    free = stack.end() - 1;
  }
  *free = {text, kCaptionFrames};
}

}  // namespace

std::string_view caption_text(const Game& game, int sound, const shell::SoundSource& source) {
  // The same sound puts a painting down: only taking one is captioned.
  if (sound == game.assets.pickup_wav) {
    const crew::CrewMember* m = member_of(game, source.member);
    if (m == nullptr || m->carried_painting == 0) return {};
  }
  for (const CaptionRow& row : kCaptionList)
    if (sound != 0 && row.sound(game.assets) == sound) return row.text;
  return {};
}

std::array<bool, 2> caption_views(const Game& game, const shell::SoundSource& source) {
  const int players = players_of(game);
  const std::array<bool, 2> everyone{true, players == 2};
  std::array<bool, 2> views{};
  if (crew::valid_member(source.member)) {
    for (int p = 1; p <= players; ++p) views[static_cast<std::size_t>(p - 1)] = game.crew.player_crew[p] == source.member;
    return views[0] || views[1] ? views : everyone;
  }
  if (source.room_x == 0 && source.room_y == 0) return everyone;
  for (int p = 1; p <= players; ++p) {
    const crew::CrewMember* m = member_of(game, game.crew.player_crew[p]);
    views[static_cast<std::size_t>(p - 1)] =
        m != nullptr && m->dead == 0 && m->room_x == source.room_x && m->room_y == source.room_y;
  }
  return views;
}

void caption_sound(Game& game, Captions& c, int sound, const shell::SoundSource& source) {
  const std::string_view text = caption_text(game, sound, source);
  if (text.empty()) return;
  const std::array<bool, 2> views = caption_views(game, source);
  for (std::size_t v = 0; v < views.size(); ++v)
    if (views[v]) add_caption(c.views[v], text);
}

void show_captions(Game& game, Captions& c) {
  const int s = game.game_state;
  if (s != 1 && s != 2 && s != 3 && s != 4) {
    c = {};
    return;
  }
  if (s == 1) {
    begin_drawing(game, kScreenW, kScreenH);
    for (int p = 1; p <= players_of(game); ++p) {
      const CaptionStack& stack = c.views[static_cast<std::size_t>(p - 1)];
      if (lines_of(stack) > 0) draw_stack(game, stack, kScreenW / 2, stack_top(game, p, stack));
    }
  }
  tick(c);
}

void show_launcher_captions(Game& game, Captions& c) {
  const CaptionStack& stack = c.views[0];
  if (lines_of(stack) == 0) return;
  const int w = game.platform.window_width();
  begin_drawing(game, w, game.platform.window_height());
  draw_stack(game, stack, w / 2, kLauncherLineTop);
  tick(c);
}

}  // namespace vaultmire::app
