// The desktop icon: a rusted round vault hatch with an alien eye glowing in
// its slit. Each size is drawn on its own, with less detail the smaller it
// is, so that the 16 pixel icon still reads as an eye in a hatch.
#pragma once

#include <array>
#include <filesystem>

#include "common/png_io.h"

namespace assetgen {

// The sizes a desktop asks for, in pixels square.
inline constexpr std::array<int, 6> kIconSizes = {16, 32, 48, 64, 128, 256};

// One icon, RGBA with straight alpha, `size` x `size` pixels.
Pixels draw_icon(int size);

// Writes vaultmire-SIZE.png for every size and the scalable vaultmire.svg into `out`; false (after saying
// why on standard error) when a file cannot be written.
bool write_icons(const std::filesystem::path& out);

}  // namespace assetgen
