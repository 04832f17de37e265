// This computer's own keyboard, mouse and first pad, for the Settings screen
// of a network game. There the game's input is both sides' merged, yet each
// computer's screen belongs to the player sitting at it: its rows and values
// are driven by this input alone, and it opens and closes only through the
// merged input, so that both games run the same frames.
#pragma once

namespace vaultmire::app {

class OwnInput {
 public:
  virtual ~OwnInput() = default;
  virtual bool key_down(int vk) = 0;
  virtual bool mouse_down(int button) = 0;
  virtual int mouse_x() = 0;
  virtual int mouse_y() = 0;
  // Asks both games to close the screen; it closes on both sides in the
  // frame the request reaches, not here and now.
  virtual void ask_close() = 0;
};

}  // namespace vaultmire::app
