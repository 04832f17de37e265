// Steering a crew member the way a player does, through one player's keys
// only: turning the view, aiming the crosshair, pressing a key until it
// takes. For tests that play whole games through the frame loop.
#pragma once

#include <set>

#include "crew/crew.h"
#include "world/world_map.h"

namespace vmtest {

struct PlayerKeys {
  int left, up, right, down, shoot, action, ladder, change;
};
inline constexpr PlayerKeys kPlayer1{37, 38, 39, 40, 163, 161, 13, 189};
inline constexpr PlayerKeys kPlayer2{65, 87, 68, 83, 81, 220, 9, 20};

// `Player` derives from Steering<Player> and gives
//   me()         the crew member steered,
//   frame(held)  one pass of the frame loop with the keys `held` down,
//   keys         the PlayerKeys it presses,
//   steering()   whether to go on: every helper gives up once it is false.
template <typename Player>
class Steering {
 public:
  // The screen x of ring position `ring` in the view, taking the copy of it
  // nearest to `near`.
  int screen_x(int ring, int near) {
    int s = ring - player().me().view_position;
    while (s - near > vaultmire::world::kRingLength / 2) s -= vaultmire::world::kRingLength;
    while (near - s > vaultmire::world::kRingLength / 2) s += vaultmire::world::kRingLength;
    return s;
  }

  // Turns the view until `ring` shows between screen x lo and hi, the short
  // way round, by pushing the crosshair against the side of the view.
  bool face(int ring, int lo, int hi) {
    for (int i = 0; i < kTurnFrames && player().steering(); ++i) {
      const int s = screen_x(ring, (lo + hi) / 2);
      if (s >= lo && s <= hi) return true;
      player().frame({s > hi ? player().keys.right : player().keys.left});
    }
    return false;
  }

  // Faces `ring` and moves the crosshair's centre within `tolerance` of it.
  // `track` gives the ring position afresh every frame (a walking target).
  template <typename F>
  bool point_at(F track, int tolerance) {
    if (!face(track(), 200, 800)) return false;
    const PlayerKeys& keys = player().keys;
    for (int i = 0; i < kAimFrames && player().steering(); ++i) {
      const int want = screen_x(track(), 512);
      const vaultmire::crew::CrewMember& m = player().me();
      const int at = m.aim_x + 16;
      std::set<int> held;
      if (at < want - tolerance) held.insert(keys.right);
      if (at > want + tolerance) held.insert(keys.left);
      if (m.aim_y < 110) held.insert(keys.down);
      if (m.aim_y > 170) held.insert(keys.up);
      if (held.empty()) return true;
      player().frame(held);
    }
    return false;
  }
  bool point_at(int ring, int tolerance) {
    return point_at([ring] { return ring; }, tolerance);
  }

  // Presses `key` afresh (let go for a frame first) until `done`, a few tries
  // at most: a frame can be taken by something other than play.
  template <typename F>
  bool press_until(int key, F done) {
    for (int i = 0; i < kPresses && player().steering(); ++i) {
      player().frame({});
      player().frame({key});
      if (done()) return true;
    }
    return false;
  }

  // A tired member walks slowly: stand still until nearly rested.
  void rest_if_tired() {
    if (player().me().stamina >= 3000) return;
    while (player().me().stamina < 7400 && player().steering()) player().frame({});
  }

 private:
  static constexpr int kTurnFrames = 3000;  // ample for half a turn at the slowest
  static constexpr int kAimFrames = 400;
  static constexpr int kPresses = 5;

  Player& player() { return static_cast<Player&>(*this); }
};

}  // namespace vmtest
