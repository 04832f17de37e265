// Captions for the sounds a player must not miss: a short line in the view
// of the player a sound concerns (both views when it concerns the whole
// game), for two seconds, clear of the crosshair, the facing indicator and
// the minimap. The rules only say which sound started and what it is about;
// which text, which view and where are decided here.
#pragma once

#include <array>
#include <string_view>

#include "shell/program.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::app {

inline constexpr int kCaptionFrames = 120;  // about two seconds
inline constexpr int kCaptionsPerView = 3;
inline constexpr int kCaptionLineH = 18;   // one line: the font's 16 pixels and a pixel above and below
inline constexpr int kCaptionPadX = 6;     // the dark strip's margin beside the text

struct Caption {
  std::string_view text;  // empty: no caption
  int frames_left = 0;
};

// Each view's captions, oldest first; the newest is drawn at the bottom.
using CaptionStack = std::array<Caption, kCaptionsPerView>;

struct Captions {
  std::array<CaptionStack, 2> views{};  // [player 1, player 2]; the launcher shows player 1's
};

// The caption of `sound` (a handle of the game's asset slots), empty for a
// sound that has none.
std::string_view caption_text(const Game& game, int sound, const shell::SoundSource& source);
// The views (player 1, player 2) a sound concerns: the player whose crew
// member it is about (everyone when no player steers that member); the
// players whose living crew member is in the room it comes from; everyone
// for a sound of the whole game.
std::array<bool, 2> caption_views(const Game& game, const shell::SoundSource& source);

// A sound has started: its caption goes to the views it concerns. The same
// caption again restarts its time in its place; a fourth pushes out the
// one nearest its end.
void caption_sound(Game& game, Captions& c, int sound, const shell::SoundSource& source);

// After the frame is drawn: in play each view's captions are drawn; their
// time runs on through the scare interlude and the end of play (full-screen
// moments, not drawn over), and they are dropped in the menus.
void show_captions(Game& game, Captions& c);
// The launcher's frame: the laugh's caption between its heading and its buttons.
void show_launcher_captions(Game& game, Captions& c);

}  // namespace vaultmire::app
