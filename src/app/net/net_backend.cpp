#include "app/net/net_backend.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/desktop.h"
#include "shell/game.h"

namespace vaultmire::net {

namespace {

constexpr int kF12Key = 123;
constexpr int kPings = 5;             // round trips measured before the game starts
constexpr double kSilenceMs = 5000;   // the other side is lost after this long unheard
constexpr double kResendMs = 20;      // a side kept waiting sends its newest inputs again this often
constexpr std::uint32_t kDigestEvery = 60;
constexpr int kMaxDelay = 7;
// Input further ahead than this is not what an honest other side sends.
constexpr std::uint32_t kMostAhead = 64;

void set_bit(std::array<std::uint8_t, 32>& bits, int k) {
  bits[static_cast<std::size_t>(k) / 8] |= static_cast<std::uint8_t>(1U << (static_cast<unsigned>(k) % 8));
}
bool bit(const std::array<std::uint8_t, 32>& bits, int k) {
  return (bits[static_cast<std::size_t>(k) / 8] >> (static_cast<unsigned>(k) % 8) & 1U) != 0;
}

bool bound_in_row_1(const frontend::KeyBindings& keys, int vk) {
  for (int a = 1; a <= frontend::kBoundActions; ++a)
    if (keys[1][a] == vk) return true;
  return false;
}

// Silence is measured in real time, whatever clock the backend keeps.
double steady_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int delay_for_round_trip(std::uint32_t rtt_ms) {
  const double one_way = rtt_ms / 2.0;
  const int frames = static_cast<int>(std::ceil(one_way / (1000.0 / 60.0))) + 1;
  return std::clamp(frames, 1, kMaxDelay);
}

NetBackend::NetBackend(platform::Backend& inner, Link& link, Setup setup)
    : ForwardingBackend(inner), link_(link), setup_(std::move(setup)) {}

bool NetBackend::local_key(int vk) {
  if (setup_.script != nullptr) return setup_.script->held(local_frames_, vk);
  return inner().key_down(vk);
}

// The host sends its whole keyboard, mouse and clock; the joiner its local
// player's eight actions (its own player-1 keys) and the few global keys.
Input NetBackend::sample_local(std::uint32_t frame) {
  Input in;
  in.frame = frame;
  const auto flag = [&](int vk, std::uint8_t f) {
    if (local_key(vk)) in.flags |= f;
  };
  if (!inner().has_focus()) in.flags |= Input::kUnfocused;
  // F10 (unless this side's own player has it) or the Settings screen's
  // request to close, on both sides alike.
  const bool own_f10 = setup_.role == Role::Joiner ? bound_in_row_1(setup_.own_keys, app::kF10Key)
                                                   : game_ != nullptr && app::game_keys(*game_).test(app::kF10Key);
  if ((local_key(app::kF10Key) && !own_f10) || std::exchange(settings_asked_, false)) in.flags |= Input::kSettings;
  if (setup_.role == Role::Host) {
    for (int k = 1; k <= 255; ++k)
      if (local_key(k)) set_bit(in.keys, k);
    in.mouse_x = static_cast<std::int16_t>(demo::clamp_mouse_x(inner().mouse_x()));
    in.mouse_y = static_cast<std::int16_t>(demo::clamp_mouse_y(inner().mouse_y()));
    for (int b = 1; b <= 2; ++b)
      if (inner().mouse_down(b)) in.buttons |= static_cast<std::uint8_t>(1U << b);
    in.clock = inner().millisecs();
    return in;
  }
  for (int a = 1; a <= frontend::kBoundActions; ++a)
    if (local_key(setup_.own_keys[1][a])) in.actions |= static_cast<std::uint8_t>(1U << (a - 1));
  flag(shell::kEscapeKey, Input::kEscape);
  flag(shell::kYesKey, Input::kYes);
  flag(shell::kNoKey, Input::kNo);
  flag(app::kPauseKey, Input::kPause);
  flag(shell::kF1Key, Input::kF1);
  flag(kF12Key, Input::kF12);
  return in;
}

// The frame both games read: the host's keyboard and mouse, with the keys of
// player 2's row that are not also player 1's taken out during a game and
// pressed instead by the joiner's actions; either side's Escape, Y, N and F1
// during a game (Escape also under Settings); either side's Pause, F12, lost
// focus and Settings flag (as F10) always.
void NetBackend::merge(std::uint32_t frame) {
  const Input& h = setup_.role == Role::Host ? local_.at(frame) : remote_.at(frame);
  const Input& j = setup_.role == Role::Host ? remote_.at(frame) : local_.at(frame);
  keys_.reset();
  for (int k = 1; k <= 255; ++k) keys_[static_cast<std::size_t>(k)] = bit(h.keys, k);
  mouse_x_ = h.mouse_x;
  mouse_y_ = h.mouse_y;
  buttons_ = h.buttons;
  clock_ = h.clock;
  focused_ = ((h.flags | j.flags) & Input::kUnfocused) == 0;
  yes_here_ = setup_.role == Role::Host ? bit(h.keys, shell::kYesKey) : (j.flags & Input::kYes) != 0;
  const auto press = [&](int vk) {
    if (vk > 0 && vk < 256) keys_.set(static_cast<std::size_t>(vk));
  };
  if (game_ != nullptr && game_->game_in_progress == 1) {
    const frontend::KeyBindings& g = game_->front.key_bindings;
    for (int a = 1; a <= frontend::kBoundActions; ++a) {
      bool in_row_1 = false;
      for (int b = 1; b <= frontend::kBoundActions; ++b) in_row_1 = in_row_1 || g[1][b] == g[2][a];
      if (!in_row_1 && g[2][a] > 0 && g[2][a] < 256) keys_.reset(static_cast<std::size_t>(g[2][a]));
    }
    for (int a = 1; a <= frontend::kBoundActions; ++a)
      if ((j.actions >> (a - 1) & 1U) != 0) press(g[2][a]);
    if ((j.flags & Input::kEscape) != 0) press(shell::kEscapeKey);
    if ((j.flags & Input::kYes) != 0) press(shell::kYesKey);
    if ((j.flags & Input::kNo) != 0) press(shell::kNoKey);
    if ((j.flags & Input::kF1) != 0) press(shell::kF1Key);
  }
  if ((j.flags & Input::kPause) != 0) press(app::kPauseKey);
  if ((j.flags & Input::kF12) != 0) press(kF12Key);
  // Settings open (after the frame before, alike on both sides): either
  // side's Escape closes it.
  const bool settings_open = settings_screen_ != nullptr && settings_screen_->open;
  if (settings_open != settings_was_open_) settings_changed_ = frame;
  settings_was_open_ = settings_open;
  if (settings_open && (j.flags & Input::kEscape) != 0) press(shell::kEscapeKey);
  // F10 opens and closes Settings from either side's flag, unless a player
  // has bound it (then it is the host's key like any other).
  const bool f10_free = game_ == nullptr || !app::game_keys(*game_).test(app::kF10Key);
  const bool asked = f10_free && ((h.flags | j.flags) & Input::kSettings) != 0;
  const bool f10 = settings_key(frame, asked);
  if (f10_free) keys_.set(static_cast<std::size_t>(app::kF10Key), f10);
  if (frame <= kOpeningFrames) {
    // Over the players item, the button up, down in the second frame, up.
    keys_.reset();
    mouse_x_ = 400;
    mouse_y_ = 330;
    buttons_ = frame == 2 ? 2 : 0;
  }
  // Settings opens in this frame when F10 goes down where it may.
  const bool f10_now = keys_[static_cast<std::size_t>(app::kF10Key)];
  const bool opening = !settings_open && f10_now && !f10_before_ && game_ != nullptr && app::settings_may_open(*game_);
  f10_before_ = f10_now;
  take_out_presses(settings_open || opening);
  reads_ = demo::Frame{};
  for (int k = 1; k <= demo::kMaxKey; ++k) reads_.set_key(k, keys_[static_cast<std::size_t>(k)]);
  reads_.mouse_x = mouse_x_;
  reads_.mouse_y = mouse_y_;
  for (int b = 1; b <= 2; ++b) reads_.set_button(b, (buttons_ >> b & 1U) != 0);
  reads_.set_focused(focused_);
}

// Under Settings, Enter, Space and the left button (which press its rows)
// are each side's own: up in the merged frame, and one held as it closes
// stays up until let go. So no row acts on the game's input, and a replay
// of the game, which reads only that, opens and closes Settings in the same
// frames as the game did.
void NetBackend::take_out_presses(bool settings) {
  for (const int k : {shell::kEnterKey, shell::kSpaceKey}) {
    const auto i = static_cast<std::size_t>(k);
    if (settings) taken_out_.set(i);
    if (!keys_[i]) taken_out_.reset(i);
    if (taken_out_[i]) keys_.reset(i);
  }
  constexpr std::uint8_t kLeft = 2;
  if (settings) left_taken_out_ = true;
  if ((buttons_ & kLeft) == 0) left_taken_out_ = false;
  if (left_taken_out_) buttons_ = static_cast<std::uint8_t>(buttons_ & ~kLeft);
}

// The merged F10: down while either side asks, as one press however the two
// overlap. A press that begins within the input delay after the screen
// opened or closed was asked before its side could see that (both sides
// closing at once, say): it is dropped whole, so the screen does not open
// again at once.
bool NetBackend::settings_key(std::uint32_t frame, bool asked) {
  const bool begins = asked && !settings_flag_before_;
  settings_flag_before_ = asked;
  if (!asked) {
    settings_down_ = false;
  } else if (begins) {
    settings_down_ = settings_changed_ == 0 || frame >= settings_changed_ + static_cast<std::uint32_t>(delay_);
  }
  return settings_down_;
}

demo::Demo NetBackend::recorded() const {
  demo::Demo d;
  d.game_version = setup_.build.game_version;
  d.seed = welcome_.seed;
  d.keys_file = setup_.role == Role::Host ? setup_.keys_file : welcome_.keys_file;
  d.frames.emplace_back();  // start-up's loading picture
  d.frames.insert(d.frames.end(), history_.begin(), history_.end());
  d.frames.push_back(reads_);
  d.finished = true;
  return d;
}

void NetBackend::begin() {
  started_ = running_ = true;
  delay_ = welcome_.delay;
  frame_ = 1;
  local_frames_ = 0;
  // The first frames before any input can arrive are empty on both sides.
  Input empty;
  empty.clock = welcome_.seed;
  for (std::uint32_t f = 1; f <= static_cast<std::uint32_t>(delay_); ++f) {
    empty.frame = f;
    local_[f] = empty;
    remote_[f] = empty;
  }
  last_heard_ = steady_ms();
  const Input in = sample_local(frame_ + static_cast<std::uint32_t>(delay_));
  local_[in.frame] = in;
  send_inputs(in);
  wait_for_other(frame_);
}

void NetBackend::send_inputs(const Input& newest) {
  sent_.push_back(newest);
  while (sent_.size() > kMostInputsPerPacket) sent_.pop_front();
  link_.send_unreliable(Inputs{{sent_.begin(), sent_.end()}});
  last_sent_ = steady_ms();
}

// Each input arrives several times; the first copy of each frame is taken,
// in any order, within the window an honest side sends.
void NetBackend::take_input(const Input& in) {
  if (in.frame < next_remote_ || remote_.count(in.frame) != 0) return;
  if (in.frame > next_remote_ + kMostAhead) {
    if (++refused_ == 1) std::fprintf(stderr, "vaultmire: refused input for frame %u from the other player\n", in.frame);
    return;
  }
  remote_[in.frame] = in;
  while (remote_.count(next_remote_) != 0) ++next_remote_;
}

void NetBackend::wait_for_other(std::uint32_t frame) {
  const double since = steady_ms();
  // Bounded by the silence limit: a side that stops sending is lost.
  while (running_ && remote_.find(frame) == remote_.end()) {
    service(2);
    if (!running_) return;
    // Inputs travel unreliably: when both sides wait, the packets they wait
    // for may have been lost, so the newest go out again until the wait ends.
    if (!sent_.empty() && steady_ms() - last_sent_ > kResendMs) {
      link_.send_unreliable(Inputs{{sent_.begin(), sent_.end()}});
      last_sent_ = steady_ms();
    }
    inner().pump();
    if (inner().close_requested()) {
      leave();
      throw platform::ProgramEnded{};
    }
    if (steady_ms() - last_heard_ > kSilenceMs) end(Ending::Lost, "Lost the connection to the other player");
  }
  stalled_ms_ += steady_ms() - since;
  if (!running_) return;
  merge(frame);
  local_.erase(local_.begin(), local_.lower_bound(frame));
  remote_.erase(remote_.begin(), remote_.lower_bound(frame));
}

void NetBackend::present(int hertz) {
  ForwardingBackend::present(hertz);
  if (!running_) {
    service(0);
    if (ending_ == Ending::None || setup_.script == nullptr) return;
  }
  ++local_frames_;
  if (!running_) return;
  if (history_.size() < demo::kMaxFrames) history_.push_back(reads_);
  ++frame_;
  const Input in = sample_local(frame_ + static_cast<std::uint32_t>(delay_));
  local_[in.frame] = in;
  send_inputs(in);
  wait_for_other(frame_);
}

void NetBackend::service(int timeout_ms) {
  Link::Handlers h;
  h.connected = [&] {
    last_heard_ = steady_ms();
    if (setup_.role == Role::Joiner) link_.send(setup_.build, kControlChannel);
    if (setup_.role == Role::Joiner) best_rtt_ = 0;  // the host measures; the joiner learns the delay
  };
  h.message = [&](const Message& m) {
    last_heard_ = steady_ms();
    on_message(m);
  };
  h.refused = [&](const std::string& why) {
    if (++refused_ == 1) std::fprintf(stderr, "vaultmire: refused %s from the other player\n", why.c_str());
  };
  h.disconnected = [&] {
    if (running_) {
      end(Ending::Lost, "Lost the connection to the other player");
    } else if (setup_.role == Role::Joiner && ending_ == Ending::None) {
      end(Ending::Unreachable, "Could not connect to the host");
    } else if (setup_.role == Role::Host) {
      pings_ = 0;  // a refused joiner went away; wait for the next
      best_rtt_ = 0xFFFFFFFFU;
    }
  };
  link_.service(timeout_ms, h);
}

void NetBackend::on_message(const Message& m) {
  if (std::holds_alternative<Bye>(m)) {
    if (running_) end(Ending::Left, "The other player left");
    return;
  }
  if (const auto* ping = std::get_if<Ping>(&m)) {
    link_.send(Pong{ping->stamp}, kControlChannel);
    return;
  }
  if (const auto* batch = std::get_if<Inputs>(&m)) {
    if (!ready_) return;
    for (const Input& in : batch->inputs) take_input(in);
    return;
  }
  if (const auto* d = std::get_if<DigestMessage>(&m)) {
    if (!running_ || d->frame % kDigestEvery != 0 || their_digests_.size() > 4) return;
    their_digests_[d->frame] = d->fields;
    compare_digests(d->frame);
    return;
  }
  if (setup_.role == Role::Host) on_host_message(m);
  else on_joiner_message(m);
}

void NetBackend::on_host_message(const Message& m) {
  if (running_ || ready_) return;
  if (const auto* hello = std::get_if<Hello>(&m)) {
    const Hello& mine = setup_.build;
    if (!(*hello == mine)) {
      char line[320];
      std::snprintf(line, sizeof line,
                    "another build: the host has version %s (files %08x, demo format %u, protocol %u), the joiner "
                    "%s (files %08x, demo format %u, protocol %u)",
                    mine.game_version.c_str(), mine.files_hash, mine.demo_format, unsigned{mine.protocol},
                    hello->game_version.c_str(), hello->files_hash, hello->demo_format, unsigned{hello->protocol});
      std::fprintf(stderr, "vaultmire: a player could not join: %s\n", line);
      link_.send(Refuse{line}, kControlChannel);
      return;
    }
    link_.send(Ping{static_cast<std::uint32_t>(inner().now_ms())}, kControlChannel);
    return;
  }
  if (const auto* pong = std::get_if<Pong>(&m)) {
    const auto now = static_cast<std::uint32_t>(inner().now_ms());
    best_rtt_ = std::min(best_rtt_, now - pong->stamp);
    if (++pings_ < kPings) {
      link_.send(Ping{now}, kControlChannel);
      return;
    }
    finish_handshake();
  }
}

void NetBackend::finish_handshake() {
  welcome_.seed = inner().millisecs();
  welcome_.delay = static_cast<std::uint8_t>(delay_for_round_trip(best_rtt_));
  welcome_.keys_file = setup_.keys_file;
  link_.send(welcome_, kControlChannel);
  ready_ = true;
  next_remote_ = welcome_.delay + 1U;
}

void NetBackend::on_joiner_message(const Message& m) {
  if (const auto* refuse = std::get_if<Refuse>(&m)) {
    if (!running_ && ending_ == Ending::None) end(Ending::Refused, "The host refused: " + refuse->reason);
    return;
  }
  if (const auto* w = std::get_if<Welcome>(&m)) {
    if (running_ || ready_ || w->delay < 1 || w->delay > kMaxDelay) return;
    welcome_ = *w;
    ready_ = true;
    next_remote_ = welcome_.delay + 1U;
  }
}

void NetBackend::end(Ending why, std::string line) {
  if (ending_ != Ending::None) return;
  ending_ = why;
  ending_line_ = std::move(line);
  running_ = false;
}

void NetBackend::leave() {
  link_.leave(500);
  end(Ending::LeftHere, "");
}

void NetBackend::note_digest(std::uint32_t frame, const demo::Digest& digest) {
  if (!running_ || frame % kDigestEvery != 0) return;
  own_digests_[frame] = digest;
  DigestMessage m;
  m.frame = frame;
  m.fields = digest.field;
  link_.send(m);
  compare_digests(frame);
}

void NetBackend::compare_digests(std::uint32_t frame) {
  const auto own = own_digests_.find(frame);
  const auto theirs = their_digests_.find(frame);
  if (own == own_digests_.end() || theirs == their_digests_.end()) return;
  std::string fields;
  for (int f = 0; f < demo::kDigestFields; ++f) {
    if (own->second.field[static_cast<std::size_t>(f)] == theirs->second[static_cast<std::size_t>(f)]) continue;
    if (!fields.empty()) fields += ", ";
    fields += demo::kDigestFieldNames[static_cast<std::size_t>(f)];
  }
  own_digests_.erase(own_digests_.begin(), std::next(own));
  their_digests_.erase(their_digests_.begin(), std::next(theirs));
  if (fields.empty()) return;
  end(Ending::OutOfStep, "Out of step at frame " + std::to_string(frame) + ": " + fields + " differ");
}

bool NetBackend::close_requested() {
  const bool v = inner().close_requested();
  if (running_) reads_.close.push_back(v);
  if (v && running_) leave();
  return v;
}

// Before the other side is in, and after the game is over, this side's own
// input. While waiting, only Escape reaches the title: a game cannot start.
bool NetBackend::key_down(int vk) {
  if (running_) return vk > 0 && vk < 256 && keys_[static_cast<std::size_t>(vk)];
  if (ending_ == Ending::None) return vk == shell::kEscapeKey && local_key(vk);
  return local_key(vk);
}

bool NetBackend::mouse_down(int button) {
  if (running_) return button >= 1 && button <= 2 && (buttons_ >> button & 1U) != 0;
  return ending_ != Ending::None && setup_.script == nullptr && inner().mouse_down(button);
}

int NetBackend::mouse_x() {
  if (running_) return mouse_x_;
  return ending_ != Ending::None && setup_.script == nullptr ? inner().mouse_x() : 0;
}

int NetBackend::mouse_y() {
  if (running_) return mouse_y_;
  return ending_ != Ending::None && setup_.script == nullptr ? inner().mouse_y() : 0;
}

int NetBackend::millisecs() {
  if (!running_) return inner().millisecs();
  if (reads_.clock.size() < demo::kMaxReadsPerFrame) reads_.clock.push_back(clock_);
  return clock_;
}

bool NetBackend::has_focus() { return running_ ? focused_ : inner().has_focus(); }

// With a script (a test's keys) this side's mouse plays no part.
bool NetBackend::Own::mouse_down(int button) {
  return net_.setup_.script == nullptr && net_.inner().mouse_down(button);
}
int NetBackend::Own::mouse_x() { return net_.setup_.script == nullptr ? net_.inner().mouse_x() : -1; }
int NetBackend::Own::mouse_y() { return net_.setup_.script == nullptr ? net_.inner().mouse_y() : -1; }

// The first pad plays this computer's local player: on the joiner it presses
// the joiner's own player-1 keys, which its actions are read from; a second
// pad plays nobody.
void NetBackend::set_pad_layouts(const platform::PadLayouts& layouts) {
  if (ending_ != Ending::None) {
    inner().set_pad_layouts(layouts);  // alone again: both pads as usual
    return;
  }
  platform::PadLayouts mine{layouts[0], platform::PadLayout{}};
  if (setup_.role == Role::Joiner && game_ != nullptr) {
    const frontend::KeyBindings& g = game_->front.key_bindings;
    for (int& key : mine[0].keys)
      for (int a = 1; a <= frontend::kBoundActions; ++a)
        if (key == g[1][a] && key != 0) {
          key = setup_.own_keys[1][a];
          break;
        }
  }
  inner().set_pad_layouts(mine);
}

}  // namespace vaultmire::net
