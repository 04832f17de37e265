// Our own OVER for small draws: a premultiplied picture faded by a global
// alpha onto the frame. pixman spends far more on setting up a composite
// than on a few dozen pixels (the title's thousand specks, text glyphs);
// this is its arithmetic, to the bit, without the setup.
#pragma once

#include <cstdint>

namespace vaultmire::platform {

// dest = source x alpha + dest x (1 - source alpha x alpha), per 8-bit
// channel (the frame's unused top byte too, as pixman computes it), every
// product rounded as pixman rounds x * y / 255. Strides are in words.
void small_over(std::uint32_t* dest, int dest_stride, const std::uint32_t* source, int source_stride, int width,
                int height, unsigned alpha);

}  // namespace vaultmire::platform
