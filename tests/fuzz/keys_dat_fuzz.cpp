// keys.dat as anyone may leave it: the bindings that come out are always
// codes the key table has rows for, and a file not taken changes nothing.
#include "frontend/key_bindings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vaultmire::frontend;
  vaultmire::Game& game = *vmfuzz::fuzz_game().game;
  game.front.key_bindings = kDefaultKeyBindings;
  vmfuzz::put_settings_file(kKeysFile, data, size);
  const bool taken = load_key_bindings(game);
  for (int player = 1; player <= 2; ++player) {
    for (int action = 1; action <= kBoundActions; ++action) {
      vmfuzz::promise(valid_key_code(game.front.key_bindings[player][action]), "every bound code lies in 1..250");
    }
  }
  vmfuzz::promise(taken || game.front.key_bindings == kDefaultKeyBindings, "a file not taken changes nothing");
  vmfuzz::promise(!taken || size >= static_cast<std::size_t>(kKeysFileInts) * 4, "only a whole file is taken");
  return 0;
}
