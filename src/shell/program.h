// The program around the game: what a port adds at the frame loop's fixed
// points without the rules knowing what it is (the desktop's pause and focus,
// cursor, pads and window mode, say). The game holds one by pointer, null by
// default; with none, each frame is the rules' frame alone.
#pragma once

namespace vaultmire {
struct Game;
}

namespace vaultmire::shell {

// What a sound is about: a room of the outpost (its cell), a crew member,
// or, with neither, the whole game.
struct SoundSource {
  int room_x = 0, room_y = 0;
  int member = 0;
};

class Program {
 public:
  virtual ~Program() = default;

  // The game window has just opened, before anything is loaded.
  virtual void window_opened(Game& /*game*/) {}
  // Whether play is held: the frame is then held_frame alone.
  virtual bool holding(const Game& /*game*/) const { return false; }
  // A frame while play is held, after the pacing.
  virtual void held_frame(Game& /*game*/) {}
  // Before the frame's input.
  virtual void before_input(Game& /*game*/) {}
  // After the frame's input: true when the program has drawn this frame
  // itself (a screen of its own over the game). The frame's state blocks
  // then do not run, and before_present does not hold the frame.
  virtual bool replaces_blocks(Game& /*game*/) { return false; }
  // After the frame is drawn, before it is presented. True keeps the frame
  // (it is presented but not cleared) to be shown again by held_frame.
  virtual bool before_present(Game& /*game*/) { return false; }
  // After the present, before the window-close test.
  virtual void after_present(Game& /*game*/) {}
  // The launcher's frame is drawn, before it is presented.
  virtual void launcher_drawn(Game& /*game*/) {}
  // The game has just started `sound` (a handle of its asset slots).
  virtual void sound_started(Game& /*game*/, int /*sound*/, const SoundSource& /*source*/) {}
};

}  // namespace vaultmire::shell
