// The backend decorator of a network game. Before the other side is in, the
// game runs its title on neutral input (only Escape and the close button do
// anything). Once in, every frame runs on the merged input of both sides:
// each present sends this side's input for frame n + delay and waits for the
// other side's input of frame n (never guessing it); every read the game
// makes in frame n is then answered from the merged frame, so both games
// read the same values. The clock, the mouse and the menus are the host's.
#pragma once

#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "app/net/link.h"
#include "app/net/protocol.h"
#include "app/net/script.h"
#include "app/settings/own_input.h"
#include "app/settings/settings_screen.h"
#include "frontend/key_bindings.h"
#include "app/demo/demo_backends.h"
#include "app/demo/state_digest.h"

namespace vaultmire {
struct Game;
}

namespace vaultmire::net {

enum class Role { Host, Joiner };

// How a network game ended, from this side's view.
enum class Ending { None, Left, Lost, Refused, Unreachable, OutOfStep, LeftHere };

class NetBackend final : public demo::ForwardingBackend {
 public:
  struct Setup {
    Role role = Role::Host;
    frontend::KeyBindings own_keys = frontend::kDefaultKeyBindings;  // this computer's keys.dat
    std::optional<std::vector<std::uint8_t>> keys_file;             // the host's keys.dat, to send
    Hello build;                                                     // this build
    const Script* script = nullptr;                                  // test hook: scripted keys
  };
  NetBackend(platform::Backend& inner, Link& link, Setup setup);

  // The game whose bindings map the joiner's actions onto player 2's keys.
  void watch(const Game* game) { game_ = game; }
  // The Settings screen, open or not (the same on both sides, frame by frame).
  void watch_settings(const app::SettingsScreenState* screen) { settings_screen_ = screen; }
  // The handshake is done: the session resets its game and calls begin().
  bool ready() const { return ready_ && !started_ && ending_ == Ending::None; }
  const Welcome& welcome() const { return welcome_; }
  void begin();
  bool running() const { return running_; }
  // Set once the network game is over, with one line saying why.
  Ending ending() const { return ending_; }
  const std::string& ending_line() const { return ending_line_; }
  // Ends it from this side (quit to the title): the other side is told.
  void leave();
  // The state digest after the session's frame `frame`; every 60th is sent
  // and compared with the other side's.
  void note_digest(std::uint32_t frame, const demo::Digest& digest);
  std::uint32_t frame() const { return frame_; }
  // Whether this side's own Y was down in the frame the game reads: when a
  // quit to the title was answered here, not by the other player.
  bool yes_here() const { return yes_here_; }
  int delay() const { return delay_; }
  // The round trip measured before the game began, and ENet's since.
  std::uint32_t ping_ms() const { return running_ ? link_.round_trip_ms() : best_rtt_; }
  std::uint32_t measured_rtt_ms() const { return best_rtt_; }
  // Milliseconds spent waiting for the other side's input, in all.
  double stalled_ms() const { return stalled_ms_; }
  int refused_packets() const { return refused_; }
  // This side's network game as a demo (what the game read, frame by frame,
  // from a fresh start with the Welcome's seed and the host's keys.dat), for
  // --play when the two fell out of step.
  demo::Demo recorded() const;

  bool close_requested() override;
  void present(int hertz) override;
  bool key_down(int vk) override;
  bool mouse_down(int button) override;
  int mouse_x() override;
  int mouse_y() override;
  int millisecs() override;
  bool has_focus() override;
  void set_pad_layouts(const platform::PadLayouts& layouts) override;
  // Both sides must read the same: a pad's raw press (for Settings' pad
  // rows) is this side's alone, so there is none until the game is over.
  std::optional<platform::PadLayout::Button> pad_button_pressed(int pad) override {
    return ending_ != Ending::None ? inner().pad_button_pressed(pad) : std::nullopt;
  }
  // This computer's own keyboard (or its script), mouse and first pad, for
  // the Settings screen; its close request goes out in the next input.
  app::OwnInput& own_input() { return own_; }

 private:
  bool local_key(int vk);
  Input sample_local(std::uint32_t frame);
  void merge(std::uint32_t frame);
  void service(int timeout_ms);
  void on_message(const Message& m);
  void on_host_message(const Message& m);
  void on_joiner_message(const Message& m);
  void finish_handshake();
  void end(Ending why, std::string line);
  void compare_digests(std::uint32_t frame);
  void wait_for_other(std::uint32_t frame);
  void send_inputs(const Input& newest);
  void take_input(const Input& in);
  bool settings_key(std::uint32_t frame, bool asked);
  void take_out_presses(bool settings);

  class Own final : public app::OwnInput {
   public:
    explicit Own(NetBackend& net) : net_(net) {}
    bool key_down(int vk) override { return net_.local_key(vk); }
    bool mouse_down(int button) override;
    int mouse_x() override;
    int mouse_y() override;
    void ask_close() override { net_.settings_asked_ = true; }

   private:
    NetBackend& net_;
  };

  Link& link_;
  Setup setup_;
  const Game* game_ = nullptr;
  bool ready_ = false, started_ = false, running_ = false;
  Welcome welcome_;
  Ending ending_ = Ending::None;
  std::string ending_line_;
  int delay_ = 2;
  std::uint32_t frame_ = 0;        // the frame the game is in, from 1
  std::uint32_t local_frames_ = 0; // presents since begin, for the script
  std::uint32_t next_remote_ = 1;  // the frame whose input the other side sends next
  std::map<std::uint32_t, Input> local_, remote_;
  std::deque<Input> sent_;  // the newest inputs sent, each sent again with the next few
  double last_sent_ = 0;    // when they last went out
  std::map<std::uint32_t, demo::Digest> own_digests_;
  std::map<std::uint32_t, std::array<std::uint32_t, kDigestWords>> their_digests_;
  int pings_ = 0;
  std::uint32_t best_rtt_ = 0xFFFFFFFFU;
  int refused_ = 0;
  double last_heard_ = 0;
  double stalled_ms_ = 0;
  // The merged frame the game reads.
  std::bitset<256> keys_;
  int mouse_x_ = 0, mouse_y_ = 0;
  std::uint8_t buttons_ = 0;
  bool focused_ = true;
  bool yes_here_ = false;
  std::int32_t clock_ = 0;
  // The Settings screen's F10 from either side's flag: whether a side asked
  // in the frame before and whether that F10 is down; whether the screen was
  // open after the frame before, and the first frame after it last opened or
  // closed (0 never).
  const app::SettingsScreenState* settings_screen_ = nullptr;
  bool settings_flag_before_ = false, settings_down_ = false;
  bool settings_was_open_ = false;
  std::uint32_t settings_changed_ = 0;
  bool f10_before_ = false;  // F10 in the merged frame before
  // Enter, Space and the left button held since Settings took them out.
  std::bitset<256> taken_out_;
  bool left_taken_out_ = false;
  bool settings_asked_ = false;  // this side's screen asked to close: flag the next input
  Own own_{*this};
  // What the game read in each frame of the network game, and in this one.
  std::vector<demo::Frame> history_;
  demo::Frame reads_;
};

// The first frames of a network game choose two players on the title, as a
// click on the players item would: the game's own rules make it a two-player
// game, and a demo of it replays as one.
inline constexpr std::uint32_t kOpeningFrames = 3;

// The input delay for a measured round trip: enough frames to carry the
// input one way, and a frame to spare; at most about 100 ms.
int delay_for_round_trip(std::uint32_t rtt_ms);

}  // namespace vaultmire::net
