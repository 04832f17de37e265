/*
 * Draws a faded premultiplied picture over a frame, row by row. small_over steps both images by
 * their strides and hands each row to over_row. The SSE2 form of over_row takes four pixels at a
 * time, then a pair, then a last single one through over_pixel; the plain form uses over_pixel
 * throughout. Both round alike, so a pixel's result does not depend on its path.
 */
#include "platform/small_over.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vaultmire::platform {

namespace {

// x * y / 255, rounded to nearest, for x, y in 0..255.
unsigned times(unsigned x, unsigned y) {
  // At most 255 * 255 + 128 = 65153, so the sum also fits the unsigned 16-bit lanes of
  // times_lanes.
  const unsigned t = x * y + 0x80U;
  return (t + (t >> 8U)) >> 8U;
}

std::uint32_t over_pixel(std::uint32_t d, std::uint32_t s, unsigned alpha) {
  const unsigned faded_alpha = times(s >> 24U, alpha);
  std::uint32_t out = 0;
  for (unsigned shift = 0; shift < 32; shift += 8) {
    // With s 200, its alpha 255, d 100 and alpha 128, faded_alpha is 128 and the channel becomes
    // 100 + times(100, 127) = 150.
    const unsigned v = times((s >> shift) & 255U, alpha) + times((d >> shift) & 255U, 255U - faded_alpha);
    out |= (v > 255U ? 255U : v) << shift;
  }
  return out;
}

#if defined(__SSE2__)
// The same on two pixels at once, each channel in a 16-bit lane.
__m128i times_lanes(__m128i x, __m128i y) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(0x80));
  // The high half of t * 0x101 equals (t + (t >> 8)) >> 8, so the lanes round as times does.
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

// Two pixels unpacked to 16-bit lanes, over two of the frame.
__m128i over_lanes(__m128i src, __m128i dst, __m128i fade) {
  const __m128i faded = times_lanes(src, fade);
  // Copies each pixel's alpha, lane 3 of its four, into all four of its lanes.
  const __m128i faded_alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(faded, 0xFF), 0xFF);
  const __m128i kept = times_lanes(dst, _mm_sub_epi16(_mm_set1_epi16(0xFF), faded_alpha));
  // Lanes hold at most 255, so the bytewise saturating add clamps as over_pixel does.
  return _mm_adds_epu8(faded, kept);
}

void over_row(std::uint32_t* d, const std::uint32_t* s, int width, unsigned alpha) {
  const __m128i zero = _mm_setzero_si128(), fade = _mm_set1_epi16(static_cast<short>(alpha));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    // Clear texels leave the frame as it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, zero)) == 0xFFFF) continue;
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i low = over_lanes(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), fade);
    const __m128i high = over_lanes(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), fade);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(low, high));
  }
  for (; x + 2 <= width; x += 2) {
    const __m128i src = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + x));
    if (_mm_cvtsi128_si64(src) == 0) continue;
    const __m128i dst = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + x));
    const __m128i out = over_lanes(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), fade);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(out, zero));
  }
  if (x < width && s[x] != 0) d[x] = over_pixel(d[x], s[x], alpha);
}
#else
void over_row(std::uint32_t* d, const std::uint32_t* s, int width, unsigned alpha) {
  for (int x = 0; x < width; ++x) {
    if (s[x] != 0) d[x] = over_pixel(d[x], s[x], alpha);
  }
}
#endif

}  // namespace

void small_over(std::uint32_t* dest, int dest_stride, const std::uint32_t* source, int source_stride, int width,
                int height, unsigned alpha) {
  for (int y = 0; y < height; ++y) {
    over_row(dest + static_cast<std::ptrdiff_t>(y) * dest_stride, source + static_cast<std::ptrdiff_t>(y) * source_stride,
             width, alpha);
  }
}

}  // namespace vaultmire::platform
