/*
 * Moves drawings between cairo surfaces and float images, filters them, and reduces them to 8-bit
 * pixels. Colour stays premultiplied by alpha throughout the float stage, so averaging, blurring
 * and compositing treat the four channels alike. Only the finishing functions leave that form: the
 * keyed and opaque ones blend the rest of a pixel with a backdrop, the alpha one divides by alpha.
 * Edge clean-up works on the float image and has to run before finishing, because it changes the
 * coverage that finishing tests against one half.
 */
#include "common/image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace assetgen {

// Components are exactly 0 or 1, so they convert to 0 or 255 without rounding; push_from_key
// relies on this when it compares with 255.
Rgb key_colour(Key key) {
  switch (key) {
    case Key::White: return {1, 1, 1};
    case Key::Magenta: return {1, 0, 1};
    case Key::Black: return {0, 0, 0};
  }
  return {1, 1, 1};
}

std::uint8_t to_byte(float v) {
  // The cast truncates, so adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0
  // gives 255.5, cut to 255.
  const float c = std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F;
  return static_cast<std::uint8_t>(static_cast<int>(c));
}

std::array<float, 4> Image::sample(float x, float y) const {
  // Whole coordinates name a pixel exactly. Clamping first keeps x0 and y0 inside the image, which
  // must have at least one pixel.
  x = std::clamp(x, 0.0F, static_cast<float>(w - 1));
  y = std::clamp(y, 0.0F, static_cast<float>(h - 1));
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, w - 1);
  const int y1 = std::min(y0 + 1, h - 1);
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  std::array<float, 4> out{};
  for (int c = 0; c < 4; ++c) {
    const float top = at(x0, y0)[c] * (1 - fx) + at(x1, y0)[c] * fx;
    const float bot = at(x0, y1)[c] * (1 - fx) + at(x1, y1)[c] * fx;
    out[static_cast<std::size_t>(c)] = top * (1 - fy) + bot * fy;
  }
  return out;
}

Image image_from_surface(cairo_surface_t* surface) {
  // Cairo may hold pending drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Image img(w, h);
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes and may exceed w * 4, so the row offset is taken on the byte pointer
    // before the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = row[x];
      float* o = img.at(x, y);
      o[0] = static_cast<float>((v >> 16U) & 255U) / 255.0F;
      o[1] = static_cast<float>((v >> 8U) & 255U) / 255.0F;
      o[2] = static_cast<float>(v & 255U) / 255.0F;
      o[3] = static_cast<float>((v >> 24U) & 255U) / 255.0F;
    }
  }
  return img;
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* surface_from_image(const Image& img) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < img.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < img.w; ++x) {
      const float* i = img.at(x, y);
      const std::uint32_t a = to_byte(i[3]);
      // Cairo requires premultiplied colour no greater than alpha. With colour 0.8 and alpha 0.5,
      // 204 is lowered to 128.
      const std::uint32_t r = std::min<std::uint32_t>(to_byte(i[0]), a);
      const std::uint32_t g = std::min<std::uint32_t>(to_byte(i[1]), a);
      const std::uint32_t b = std::min<std::uint32_t>(to_byte(i[2]), a);
      row[x] = (a << 24U) | (r << 16U) | (g << 8U) | b;
    }
  }
  // Tells cairo that the pixels were written behind its back, so that it drops anything it cached.
  cairo_surface_mark_dirty(s);
  return s;
}

Image downsample(const Image& img, int s) {
  if (s <= 1) return img;
  Image out(img.w / s, img.h / s);
  // Every block has s * s samples, so with s = 2 one opaque pixel among four clear ones gives
  // alpha 0.25.
  const float inv = 1.0F / static_cast<float>(s * s);
  for (int y = 0; y < out.h; ++y) {
    for (int x = 0; x < out.w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < s; ++j) {
        for (int i = 0; i < s; ++i) {
          const float* p = img.at(x * s + i, y * s + j);
          for (int c = 0; c < 4; ++c) acc[c] += p[c];
        }
      }
      float* o = out.at(x, y);
      for (int c = 0; c < 4; ++c) o[c] = acc[c] * inv;
    }
  }
  return out;
}

namespace {

// One box pass of radius r along a line of n values with the given stride.
void box_line(float* v, int n, int stride, int r, bool wrap, std::vector<float>& tmp) {
  // The line is overwritten in place while the window still needs old values, so it reads from
  // this copy.
  tmp.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) tmp[static_cast<std::size_t>(i)] = v[static_cast<std::ptrdiff_t>(i) * stride];
  auto get = [&](int i) {
    if (wrap) {
      i %= n;
      // The remainder of a negative index is negative in C++: with n = 5, index -1 stays -1 and
      // becomes 4 here.
      if (i < 0) i += n;
    } else {
      i = std::clamp(i, 0, n - 1);
    }
    return tmp[static_cast<std::size_t>(i)];
  };
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += get(i);
  const float inv = 1.0F / static_cast<float>(2 * r + 1);
  for (int i = 0; i < n; ++i) {
    v[static_cast<std::ptrdiff_t>(i) * stride] = sum * inv;
    // Slides the window by one, adding the value that enters and removing the one that leaves, so
    // the cost per value does not grow with r. With r = 1 and clamped ends, 0, 3, 0 becomes 1, 1,
    // 1.
    sum += get(i + r + 1) - get(i - r);
  }
}

}  // namespace

std::vector<float> blur_field(const std::vector<float>& f, int w, int h, float radius, bool wrap) {
  std::vector<float> out = f;
  // Radius 5 gives 5 / 1.7 = 2.94, so r = 3 and a box 7 wide. The lower limit of 1 means that even
  // radius 0 blurs slightly.
  const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7F)));
  std::vector<float> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) box_line(&out[static_cast<std::size_t>(y) * w], w, 1, r, wrap, tmp);
    for (int x = 0; x < w; ++x) box_line(&out[static_cast<std::size_t>(x)], h, w, r, wrap, tmp);
  }
  return out;
}

Image blur(const Image& img, float radius) {
  Image out(img.w, img.h);
  std::vector<float> ch(static_cast<std::size_t>(img.w) * img.h);
  for (int c = 0; c < 4; ++c) {
    for (std::size_t i = 0; i < ch.size(); ++i) ch[i] = img.p[i * 4 + c];
    // Wrapping is left off, so border pixels are repeated outward.
    ch = blur_field(ch, img.w, img.h, radius);
    for (std::size_t i = 0; i < ch.size(); ++i) out.p[i * 4 + c] = ch[i];
  }
  return out;
}

// Source pixels that land outside dst are skipped, so offsets may be negative or overhang.
void composite_over(Image& dst, const Image& src, int ox, int oy) {
  for (int y = 0; y < src.h; ++y) {
    const int dy = y + oy;
    if (dy < 0 || dy >= dst.h) continue;
    for (int x = 0; x < src.w; ++x) {
      const int dx = x + ox;
      if (dx < 0 || dx >= dst.w) continue;
      const float* s = src.at(x, y);
      float* d = dst.at(dx, dy);
      const float k = 1.0F - s[3];
      // Alpha follows the same formula as colour: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
      for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * k;
    }
  }
}

// The channel furthest from the key decides. For white and 250, 252, 255 the largest difference is
// 5, so all three drop by 4 to 246, 248, 251, leaving red exactly 9 away.
void push_from_key(std::uint8_t* rgb, Key key) {
  const Rgb k = key_colour(key);
  const int kc[3] = {static_cast<int>(k.r * 255), static_cast<int>(k.g * 255), static_cast<int>(k.b * 255)};
  int best = 0;
  int best_diff = -1;
  for (int c = 0; c < 3; ++c) {
    const int d = std::abs(static_cast<int>(rgb[c]) - kc[c]);
    if (d > best_diff) {
      best_diff = d;
      best = c;
    }
  }
  if (best_diff > 8) return;
  // Push every channel by the same amount toward the middle so the hue is kept.
  const int shift = 9 - best_diff;
  for (int c = 0; c < 3; ++c) {
    int v = rgb[c];
    v = kc[c] == 255 ? v - shift : v + shift;
    rgb[c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
  }
  (void)best;
}

Pixels finish_keyed(const Image& img, Key key, Rgb backdrop) {
  Pixels out(img.w, img.h, 3);
  const Rgb k = key_colour(key);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const float* p = img.at(x, y);
      std::uint8_t* o = out.at(x, y);
      // These pixels skip push_from_key, so the exact key colour comes only from here.
      if (p[3] < 0.5F) {
        o[0] = to_byte(k.r);
        o[1] = to_byte(k.g);
        o[2] = to_byte(k.b);
        continue;
      }
      const float rest = 1.0F - p[3];
      o[0] = to_byte(p[0] + backdrop.r * rest);
      o[1] = to_byte(p[1] + backdrop.g * rest);
      o[2] = to_byte(p[2] + backdrop.b * rest);
      push_from_key(o, key);
    }
  }
  return out;
}

Pixels finish_opaque(const Image& img, Key key, Rgb backdrop) {
  Pixels out(img.w, img.h, 3);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const float* p = img.at(x, y);
      std::uint8_t* o = out.at(x, y);
      // Without the clamp, alpha above 1 would make the rest negative and subtract backdrop.
      const float rest = 1.0F - std::clamp(p[3], 0.0F, 1.0F);
      o[0] = to_byte(p[0] + backdrop.r * rest);
      o[1] = to_byte(p[1] + backdrop.g * rest);
      o[2] = to_byte(p[2] + backdrop.b * rest);
      push_from_key(o, key);
    }
  }
  return out;
}

void darken_partial_edges(Image& img, float floor) {
  for (float* p = img.p.data(); p < img.p.data() + img.p.size(); p += 4) {
    const float a = p[3];
    // Pixels under half coverage are left for finish_keyed to turn into the key.
    if (a < 0.5F || a >= 1.0F) continue;
    // Dividing by alpha undoes the premultiplication before darkening. With floor 0.4, a = 0.5
    // shows 0.4 of the pixel's own colour and a = 0.75 shows 0.7.
    const float k = (floor + (1.0F - floor) * (a - 0.5F) * 2.0F) / a;
    for (int c = 0; c < 3; ++c) p[c] *= k;
    p[3] = 1.0F;
  }
}

void drop_loose_pixels(Image& img) {
  auto covered = [&](int x, int y) { return x >= 0 && y >= 0 && x < img.w && y < img.h && img.at(x, y)[3] >= 0.5F; };
  for (int pass = 0; pass < 2; ++pass) {
    // Loose pixels are gathered first and cleared afterwards, so the scan order cannot affect the
    // neighbour counts. The second pass catches those exposed by the first: a lone row of three
    // loses its ends, then its middle.
    std::vector<std::pair<int, int>> loose;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        if (!covered(x, y)) continue;
        const int n = covered(x - 1, y) + covered(x + 1, y) + covered(x, y - 1) + covered(x, y + 1);
        if (n <= 1) loose.emplace_back(x, y);
      }
    for (const auto& [x, y] : loose) std::fill_n(img.at(x, y), 4, 0.0F);
  }
}

Pixels finish_alpha(const Image& img) {
  Pixels out(img.w, img.h, 4);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const float* p = img.at(x, y);
      std::uint8_t* o = out.at(x, y);
      const float a = std::clamp(p[3], 0.0F, 1.0F);
      // Nearly clear pixels have no usable colour, so they become black instead of being divided
      // by almost zero.
      const float inv = a > 1e-6F ? 1.0F / a : 0.0F;
      o[0] = to_byte(p[0] * inv);
      o[1] = to_byte(p[1] * inv);
      o[2] = to_byte(p[2] * inv);
      o[3] = to_byte(a);
    }
  }
  return out;
}

}  // namespace assetgen
