// api.dat as anyone may leave it: the driver read is OpenGL or software.
#include "fuzz/fuzz_support.h"
#include "shell/launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vmfuzz::put_settings_file("api.dat", data, size);
  const int driver = vaultmire::shell::read_api_settings(*vmfuzz::fuzz_game().game);
  vmfuzz::promise(driver == 0 || driver == 1, "the driver is 0 or 1");
  vmfuzz::promise(size >= 8 || driver == 0, "a file cut short keeps OpenGL");
  return 0;
}
