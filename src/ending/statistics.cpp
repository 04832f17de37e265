/*
 * Draws the final figures of a game in two columns, with the crew on the left and the paintings on
 * the right. The values are read afresh from the counters, the crew table and the painting table
 * on each frame, so nothing is stored here. One function serves both the failure and the
 * completion state, which differ in the heading alone.
 */
#include "ending/statistics.h"

#include <cstddef>
#include <string_view>

#include "ending/screen_frame.h"
#include "shell/game.h"
#include "shell/table.h"

namespace vaultmire::ending {

namespace {

// In play frames: 75 a second for 3600 seconds.
constexpr int kOverAnHour = 270000;
constexpr float kFramesPerSecond = 75.0F;

constexpr int kLeftLabelX = 290, kLeftValueX = 422;
constexpr int kRightLabelX = 522, kRightValueX = 654;

constexpr Table<std::string_view, crew::kCrewSize> kCrewLabels{
    "Ben.............", "Edward..........", "Joe.............", "Harry..........."};

std::string two_digits(int n) {
  std::string digits = std::to_string(n);
  if (n < 10) digits.insert(digits.begin(), '0');
  return digits;
}

void draw_line(Game& game, int label_x, int value_x, int y, std::string_view label, const std::string& value) {
  game.platform.draw_text(label, static_cast<float>(label_x), static_cast<float>(y));
  game.platform.draw_text(value, static_cast<float>(value_x), static_cast<float>(y));
}

std::string crew_fate(const Game& game, int c) {
  // Any non-zero value of dead reads as "Dead".
  return game.crew.crew_table[c].dead == 0 ? "Survived" : "Dead";
}

// Where a painting lies now; a carried one lies in no room and reads room 0.
std::string painting_place(const Game& game, int n) {
  const world::Painting& painting = game.world.painting_table[n];
  const int room = game.world.map.at(painting.room_x, painting.room_y).room_id;
  return room == world::kPurpleRoom ? "Recovered" : "Room " + std::to_string(room);
}

void draw_figures(Game& game) {
  const GameStats& stats = game.game_stats;
  draw_line(game, 414, 546, 300, "Game Length.....", game_length_text(stats[kFramesPlayed]));
  draw_line(game, kLeftLabelX, kLeftValueX, 330, "Aliens Killed...", std::to_string(stats[kAliensKilled]));
  draw_line(game, kLeftLabelX, kLeftValueX, 350, "Bosses Killed...", std::to_string(stats[kBossesKilled]));
  for (int c = 1; c <= crew::kCrewSize; ++c) {
    // Rows follow on from the bosses line at 350: the first member stands at 370, the fourth at
    // 430.
    draw_line(game, kLeftLabelX, kLeftValueX, 350 + 20 * c, kCrewLabels[c], crew_fate(game, c));
  }
  for (int n = 1; n <= world::kPaintings; ++n) {
    const std::string label = "Painting " + std::to_string(n) + "......";
    // The first painting stands at y 330, level with the aliens line of the left column.
    draw_line(game, kRightLabelX, kRightValueX, 310 + 20 * n, label, painting_place(game, n));
  }
}

}  // namespace

std::string game_length_text(int frames) {
  // Exactly 270000 frames already takes this branch, so the arithmetic below handles shorter games
  // only.
  if (frames >= kOverAnHour) return "Over an hour";
  // Single precision on purpose: the shown seconds round the way they always have.
  const float t = static_cast<float>(frames) / kFramesPerSecond + 0.4F;
  // 6750 frames are 90 seconds, so t is 90.4 and m about 1.507. That leaves one whole minute, s is
  // about 30.9, and the text is "01:30". The 0.4 and 0.5 add up, so 83 frames, about 1.11 seconds,
  // already show "00:02".
  const float m = t / 60.0F;
  const int whole_minutes = static_cast<int>(m);
  const float s = (m - static_cast<float>(whole_minutes)) * 60.0F + 0.5F;
  const int whole_seconds = static_cast<int>(s);
  return two_digits(whole_minutes) + ":" + two_digits(whole_seconds);
}

void statistics(Game& game) {
  if (game.ambient.hum_playing != 0) game.ambient.hum_playing = 0;
  const bool over_exit = over_exit_button(game);
  // Read before the leave test below sets the state to 0; otherwise the last frame of a failed
  // game would show the completion heading.
  const int heading = game.game_state == 33 ? game.assets.failed_png : game.assets.complete_png;
  if (asked_to_leave(game, over_exit)) game.game_state = 0;
  draw_screen_back(game);
  game.platform.draw_image(heading, 512, 240, 0);
  draw_figures(game);
  draw_screen_front(game, over_exit);
}

}  // namespace vaultmire::ending
