// What the end-of-play, ending text and statistics screens share: the specks
// background, the leaving tests and the frame around their text.
#pragma once

#include "platform/draw_types.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::ending {

// The middle of the exit button, where the keyboard puts the pointer.
inline constexpr platform::Point kExitButtonPoint{512, 530};

// Whether the mouse is over the exit button (edges count).
bool over_exit_button(Game& game);
// Whether this frame asks to leave the screen: Escape hit, or a left click
// on the exit button.
bool asked_to_leave(Game& game, bool over_exit);

// The specks over the whole screen, then masked blending, alpha 1 and
// rotation 0 again.
void draw_specks_background(Game& game);
// The specks and the menu box.
void draw_screen_back(Game& game);
// The exit button (highlighted while the mouse is over it), the logo and the
// version text.
void draw_screen_front(Game& game, bool over_exit);

}  // namespace vaultmire::ending
