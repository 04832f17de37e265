#include "shell/marked_setting.h"

#include "platform/platform.h"

namespace vaultmire::shell {

std::optional<int> read_marked_setting(platform::Platform& p, std::string_view file, int mark, int lo, int hi) {
  if (p.file_kind(file) != 1) return std::nullopt;
  const int stream = p.open_read(file);
  if (stream == 0) return std::nullopt;
  std::optional<int> value;
  if (p.read_int(stream) == mark) {
    const int v = p.read_int(stream);
    if (!p.end_of_stream(stream) && v >= lo && v <= hi) value = v;
  }
  p.close_file(stream);
  return value;
}

void write_marked_setting(platform::Platform& p, std::string_view file, int mark, int value,
                          platform::Platform::Replace what) {
  // No delete first: the rename on close replaces the old file in one step,
  // so a kill at any moment leaves the old file or the new one.
  const int stream = p.open_write(file, what);
  if (stream == 0) return;
  p.write_int(stream, mark);
  p.write_int(stream, value);
  p.close_file(stream);
}

}  // namespace vaultmire::shell
