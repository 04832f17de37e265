/*
 * Plays random sessions of the game without a screen, one after another, until a frame count is
 * reached, and tallies frames, states and broken invariants. One generator runs through all the
 * sessions, so a session's choices depend on the draws made before it. Each session has its own
 * fresh game: a script on the backend gets it through the launcher, then each frame sets the
 * input, perhaps forces the plan's event, runs the game and checks it. A quit arrives as a
 * ProgramEnded exception.
 */
#include "soak/soak_session.h"
#include "shell/input.h"

#include <algorithm>
#include <random>
#include <sstream>

#include "frontend/key_bindings.h"
#include "frontend/title_menu.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "support/headless_game.h"
#include "world/world_map.h"

namespace vmsoak {

namespace {

using vaultmire::Game;
using vaultmire::platform::HeadlessBackend;
namespace world = vaultmire::world;
namespace crew = vaultmire::crew;

// Keys a player uses: both players' default bindings, Escape, F1, F12, Y, N
// and a few others.
constexpr int kKeys[] = {37, 38, 39, 40, 163, 161, 13, 189, 65, 87, 68, 83, 81, 220, 9, 20, 27, 112, 123, 89, 78, 75, 32};
using vaultmire::shell::kEscapeKey;
using vaultmire::shell::kYesKey;

// What a session sets out to do; the random input does the rest.
enum class Plan { Wander, OnePlayer, TwoPlayers, Quit, Win, Lose, Scare, LeaveLauncher };
constexpr Plan kPlans[] = {Plan::Wander, Plan::OnePlayer, Plan::TwoPlayers, Plan::Quit,
                           Plan::Win,    Plan::Lose,      Plan::Scare,      Plan::LeaveLauncher};
// Play frames before a plan's nudge (delivering, losing the crew, a painting in view).
constexpr int kNudgeAfter = 120;

// Doubles as the list of valid states: check_invariants reports a state whose name starts with
// "unknown", so a new game state needs a case here.
std::string state_name(int state) {
  switch (state) {
    case 0: return "title";
    case 1: return "play";
    case 2: return "scare";
    case 3: return "end-of-play";
    case 4: return "end-screen";
    case 5: return "options";
    case 33: return "statistics-lost";
    case 34: return "statistics-won";
    case 100: return "new-game";
    case 112: return "ending-text";
    default: return "unknown-" + std::to_string(state);
  }
}

class Session {
 public:
  // pick draws from rng_, which works because rng_ is declared, and so initialised, before plan_.
  Session(std::mt19937& rng, SoakResult& result, long budget)
      : rng_(rng), result_(result), budget_(budget), plan_(kPlans[pick(0, static_cast<int>(std::size(kPlans)) - 1)]) {}

  // Launcher frames count towards the budget: after 60 of them, a budget of 1500 leaves 1440 for
  // the loop. A frame that quits throws out of run_frame before it is counted.
  void run() {
    ++result_.sessions;
    try {
      if (!start()) return;
      for (long i = 0; i < budget_ && frames_ < budget_; ++i) frame();
    } catch (const vaultmire::platform::ProgramEnded&) {
      // Quit from the launcher, the title menu's Exit or Escape: the session is over.
    }
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(int percent) { return pick(0, 99) < percent; }
  Game& game() { return *hg_.game; }

  // The launcher runs its own loop: the backend's script plays it, frame by
  // frame, and Play (or Quit) comes after a few random clicks and drags.
  bool start() {
    const int decide_at = pick(3, 90);
    hg_.backend.script = [this, decide_at](HeadlessBackend& b, int n) {
      ++frames_;
      ++result_.frames;
      ++result_.frames_per_state["launcher"];
      b.buttons_held[1] = false;
      b.keys_held.clear();
      if (n == decide_at) {
        if (plan_ == Plan::LeaveLauncher) {
          const int how = pick(0, 2);
          if (how == 0) b.keys_held.insert(kEscapeKey);
          if (how == 1) b.close_request = true;
          if (how == 2) press(b, 240, 305);  // Quit
        } else {
          press(b, 240, 125);  // Play
        }
        return;
      }
      if (chance(30)) {
        b.mouse_at_x = pick(-20, 500);
        b.mouse_at_y = pick(-20, 380);
      }
      // Worked out even when the mouse stays put, so the cursor keeps its place in the window if
      // the window has moved.
      b.cursor_x = b.window_x + b.mouse_at_x;
      b.cursor_y = b.window_y + b.mouse_at_y;
      if (chance(8)) b.buttons_held[1] = true;       // a click or a drag wherever the mouse is
      if (chance(3)) press(b, 240, 185);             // Graphics
      if (n > decide_at + 50) b.close_request = true;  // a launcher that never decides
    };
    const bool started = vaultmire::shell::start_up(game());
    // The script counts frames itself, so it must be gone before frame() starts counting too.
    hg_.backend.script = nullptr;
    if (!started) result_.broken.push_back("start-up failed on the headless backend");
    return started;
  }

  static void press(HeadlessBackend& b, int x, int y) {
    b.mouse_at_x = x;
    b.mouse_at_y = y;
    b.cursor_x = b.window_x + x;
    b.cursor_y = b.window_y + y;
    b.buttons_held[1] = true;
  }

  void frame() {
    input();
    nudge();
    vaultmire::shell::run_frame(game());
    ++frames_;
    ++result_.frames;
    const int state = game().game_state;
    ++result_.frames_per_state[state_name(state) + (state == 1 && game().players == 2 ? "-two-players" : "")];
    play_frames_ += state == 1 ? 1 : 0;
    check_invariants();
  }

  // Random keys and mouse; the plans steer the title menu and keep a game
  // going long enough to matter.
  void input() {
    HeadlessBackend& b = hg_.backend;
    const int state = game().game_state;
    b.keys_held.clear();
    b.buttons_held = {};
    for (int i = pick(0, 3); i > 0; --i) {
      const int key = kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)];
      // Escape is dropped during play, where chance(0) never succeeds, and kept for about 3 in 100
      // of its draws elsewhere; otherwise random keys would cut games short.
      if (key != kEscapeKey || chance(state == 1 ? 0 : 3)) b.keys_held.insert(key);
    }
    if (chance(20)) {
      b.mouse_at_x = pick(-20, 1050);
      b.mouse_at_y = pick(-20, 790);
    }
    if (state != 1) {
      b.buttons_held[1] = chance(10);
      b.buttons_held[2] = chance(5);
    }
    if (state == 0 && plan_ != Plan::Wander) title_choice(b);
    if (state == 1 && plan_ == Plan::Quit && play_frames_ > kNudgeAfter && chance(2)) b.keys_held.insert(kEscapeKey);
    if (state == 4 && plan_ == Plan::Quit && chance(5)) b.keys_held.insert(kYesKey);
  }

  // Two players first when the plan says so, then New game.
  void title_choice(HeadlessBackend& b) {
    // The count goes up on every call, so the first five calls do nothing; after that about one in
    // five makes a choice.
    if (title_frames_++ < 5 || !chance(20)) return;
    const bool two = plan_ == Plan::TwoPlayers;
    const int item = two && game().players == 1 ? 2 : 1;
    b.mouse_at_x = 512;
    b.mouse_at_y = vaultmire::frontend::menu_item_top(item) + 24;
    // The count is already one up: the sixth call reads 6 and presses, the seventh reads 7 and
    // releases, so the button is not simply held down.
    b.buttons_held[1] = (title_frames_ % 2) == 0;
  }

  // Fires at most once a session: state 1 after a frame means that frame was counted, so state 1
  // with exactly 120 counted is seen just after the 120th play frame.
  void nudge() {
    if (game().game_state != 1 || play_frames_ != kNudgeAfter) return;
    if (plan_ == Plan::Win) deliver_every_painting();
    if (plan_ == Plan::Lose) lose_the_crew();
    if (plan_ == Plan::Scare) painting_into_view();
  }

  // Every painting put down in the purple room, as if carried there.
  void deliver_every_painting() {
    // Hands are emptied first, or check_game would report paintings both carried and lying in a
    // room.
    for (int c = 1; c <= crew::kCrewSize; ++c) game().crew.crew_table[c].carried_painting = 0;
    for (int i = 1; i <= world::kPaintings; ++i) {
      world::Painting& p = game().world.painting_table[i];
      p.room_x = 3;
      p.room_y = 21;
      // One panel each, counting panels from 0: painting 1 goes to the middle of panel 7, painting
      // 2 to panel 8.
      p.ring_position = (i + 6) * world::kPanelWidth + world::kPanelCentre;
    }
  }

  // Every member dies as the aliens kill: moved to the empty cell (1, 1),
  // a carried painting left where the member stood.
  void lose_the_crew() {
    for (int c = 1; c <= crew::kCrewSize; ++c) {
      crew::CrewMember& m = game().crew.crew_table[c];
      // The dead are passed over, or their death_room would be overwritten with the id of the cell
      // they were moved to.
      if (m.dead != 0) continue;
      if (m.carried_painting != 0) {
        world::Painting& p = game().world.painting_table[m.carried_painting];
        p.room_x = m.room_x;
        p.room_y = m.room_y;
        p.ring_position = world::kPanelCentre;
        m.carried_painting = 0;
      }
      m.dead = 1;
      // Read before the move below, while room_x and room_y still give the place of death.
      m.death_room = game().world.map.at(m.room_x, m.room_y).room_id;
      m.room_x = 1;
      m.room_y = 1;
    }
  }

  // A painting not yet scared put in the middle of player 1's view.
  void painting_into_view() {
    const int c = game().crew.player_crew[1];
    // Guards the crew_table index below; with no member in range the plan goes without its nudge.
    if (c < 1 || c > crew::kCrewSize) return;
    const crew::CrewMember& m = game().crew.crew_table[c];
    for (int i = 1; i <= world::kPaintings; ++i) {
      world::Painting& p = game().world.painting_table[i];
      bool carried = false;
      for (int o = 1; o <= crew::kCrewSize; ++o)
        carried = carried || game().crew.crew_table[o].carried_painting == i;
      if (carried || p.scare_done != 0) continue;
      p.room_x = m.room_x;
      p.room_y = m.room_y;
      p.ring_position = world::panel_centre(world::panel_of(m.view_position + 512));
      return;
    }
  }

  // Every call is counted, but text is added only while the shared list holds fewer than 20
  // entries, over all sessions together.
  void broken(const std::string& what) {
    ++result_.broken_count;
    if (result_.broken.size() >= 20) return;
    std::ostringstream where;
    where << what << " (session " << result_.sessions << ", frame " << frames_ << ", state " << game().game_state
          << ", plan " << static_cast<int>(plan_) << ")";
    result_.broken.push_back(where.str());
  }

  void check_invariants() {
    const Game& g = game();
    if (state_name(g.game_state).rfind("unknown", 0) == 0) broken("game_state " + std::to_string(g.game_state));
    if (g.players != 1 && g.players != 2) broken("players " + std::to_string(g.players));
    if (g.game_in_progress != 0 && g.game_in_progress != 1) broken("game_in_progress");
    for (int player = 1; player <= 2; ++player)
      for (int action = 1; action <= vaultmire::frontend::kBoundActions; ++action)
        if (!vaultmire::frontend::valid_key_code(g.front.key_bindings[player][action])) broken("a bound key code");
    if (g.game_in_progress == 1 && g.game_state != 100) check_game(g);
  }

  void check_game(const Game& g) {
    const world::WorldMap& map = g.world.map;
    vaultmire::Table<int, world::kPaintings> carriers{};
    for (int c = 1; c <= crew::kCrewSize; ++c) {
      const crew::CrewMember& m = g.crew.crew_table[c];
      const std::string who = "member " + std::to_string(c) + ": ";
      // The range test comes first because the value then indexes carriers; 0 means empty-handed.
      if (m.carried_painting < 0 || m.carried_painting > world::kPaintings) broken(who + "carried painting");
      else if (m.carried_painting > 0) ++carriers[m.carried_painting];
      if (m.ammo < 0 || m.ammo > m.max_ammo) broken(who + "ammo " + std::to_string(m.ammo));
      if (m.stamina < 0 || m.stamina > m.max_stamina) broken(who + "stamina " + std::to_string(m.stamina));
      // Ammo and stamina limits hold for the dead too; the place checks do not, since
      // lose_the_crew parks them in an empty cell.
      if (m.dead != 0) continue;
      if (map.at(m.room_x, m.room_y).room_id <= 0) broken(who + "alive outside every room");
      if (m.view_position < g.crew.ring_min || m.view_position > g.crew.ring_max) broken(who + "view position");
    }
    for (int i = 1; i <= world::kPaintings; ++i) {
      const world::Painting& p = g.world.painting_table[i];
      const std::string which = "painting " + std::to_string(i) + ": ";
      const int n = carriers[i];
      if (n > 1) broken(which + "carried twice");
      // Room (0, 0) stands for not lying anywhere. One carrier requires it and no carrier forbids
      // it: n = 0 at (3, 21) is accepted, n = 1 there is reported.
      const bool lying = p.room_x != 0 || p.room_y != 0;
      if (n == 1 && lying) broken(which + "carried and lying in a room");
      if (n == 0 && !lying) broken(which + "neither carried nor in a room");
      if (lying && map.at(p.room_x, p.room_y).room_id <= 0) broken(which + "lies outside every room");
      if (lying && (p.ring_position < 0 || p.ring_position >= world::kRingLength)) broken(which + "off the ring");
    }
    for (int e = 1; e <= vaultmire::hostiles::kEnemyCount; ++e) {
      const auto& enemy = g.enemies[e];
      const bool away = enemy.room_x == 0 && enemy.room_y == 0;
      if (!away && map.at(enemy.room_x, enemy.room_y).room_id <= 0) broken("enemy " + std::to_string(e) + " outside every room");
      if (enemy.target < 0 || enemy.target > crew::kCrewSize) broken("enemy " + std::to_string(e) + " target");
    }
  }

  std::mt19937& rng_;
  SoakResult& result_;
  long budget_;
  Plan plan_;
  vmtest::HeadlessGame hg_;
  long frames_ = 0;
  // Counted over the whole session, not per game, so the 120 frames before a nudge may span
  // several games.
  int play_frames_ = 0;
  int title_frames_ = 0;
};

}  // namespace

// The same seed draws the same random numbers with the same standard library; what
// uniform_int_distribution returns can differ between libraries.
SoakResult run_soak(std::uint32_t seed, long frames) {
  SoakResult result;
  std::mt19937 rng(seed);
  while (result.frames < frames) {
    const long left = frames - result.frames;
    // A session gets 1500 to 6000 frames, cut to what is left: with 900 to go, 900. The launcher
    // does not look at this budget, so the total can end above the number asked for.
    Session session(rng, result, std::min<long>(left, std::uniform_int_distribution<long>(1500, 6000)(rng)));
    session.run();
  }
  return result;
}

}  // namespace vmsoak
