#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace vmfuzz {

vmtest::HeadlessGame& fuzz_game() {
  // The one object that outlives a call: the target's whole world.
  static vmtest::HeadlessGame game;
  return game;
}

void put_settings_file(std::string_view name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(fuzz_game().settings.path() / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void promise(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

}  // namespace vmfuzz
