/*
 * Moves the bindings between game.front and keys.dat, laid out as the mark, then player 1's eight
 * codes, then player 2's. Both functions walk that order, so a change to one loop needs the same
 * change in the other.
 */
#include "frontend/key_bindings.h"

#include "shell/game.h"

namespace vaultmire::frontend {

bool load_key_bindings(Game& game) {
  platform::Platform& p = game.platform;
  const int in = p.open_read(kKeysFile);
  if (in == 0) return false;
  KeyBindings read = game.front.key_bindings;
  bool ok = p.read_int(in) == kKeysMark;
  for (int player = 1; ok && player <= 2; ++player) {
    for (int action = 1; ok && action <= kBoundActions; ++action) {
      const int code = p.read_int(in);
      ok = !p.end_of_stream(in) && valid_key_code(code);
      // A rejected code lands only in this local copy, which is then dropped.
      read[player][action] = code;
    }
  }
  p.close_file(in);
  if (ok) game.front.key_bindings = read;
  return ok;
}

bool save_key_bindings(Game& game) {
  platform::Platform& p = game.platform;
  const int out = p.open_write(kKeysFile);
  if (out == 0) return false;
  p.write_int(out, kKeysMark);
  for (int player = 1; player <= 2; ++player) {
    for (int action = 1; action <= kBoundActions; ++action) p.write_int(out, game.front.key_bindings[player][action]);
  }
  return p.close_file(out);
}

}  // namespace vaultmire::frontend
