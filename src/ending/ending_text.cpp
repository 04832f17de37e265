/*
 * Shows the closing story under the completion caption and moves on to the statistics when the
 * player leaves. The exit button test is made once and serves both the click and the highlight. A
 * request to leave changes the state at once, but the frame is still drawn to its end.
 */
#include "ending/ending_text.h"

#include <array>
#include <string_view>

#include "ending/screen_frame.h"
#include "shell/game.h"

namespace vaultmire::ending {

namespace {

struct Line {
  int y;
  std::string_view text;
};

constexpr int kTextX = 321;
constexpr std::array<Line, 7> kEndingLines{{
    {300, "After the remaining members of your crew return"},
    {320, "with the paintings, you lift off and leave the"},
    {340, "cursed place with haste. You wonder to yourself,"},
    {360, "what kind of secrets the mystical paintings may"},
    {380, "uncover. Time will tell... in any case, you are"},
    {400, "glad to get away from the haunted outpost."},
    {440, "Congratulations, you have completed this game!"},
}};

}  // namespace

void ending_text(Game& game) {
  platform::Platform& p = game.platform;
  if (game.ambient.hum_playing != 0) game.ambient.hum_playing = 0;
  const bool over_exit = over_exit_button(game);
  if (asked_to_leave(game, over_exit)) {
    // State 34 rather than 33 makes the statistics screen show the completion heading.
    game.game_state = 34;
    // The press that leaves the text must not also leave the statistics.
    shell::input_flush(game);
  }
  draw_screen_back(game);
  for (const Line& line : kEndingLines) p.draw_text(line.text, kTextX, static_cast<float>(line.y));
  p.draw_image(game.assets.complete_png, 512, 240, 0);
  draw_screen_front(game, over_exit);
}

}  // namespace vaultmire::ending
