// Values shared by the platform layer and its backends: blend modes, draw
// records resolved to screen geometry, and sound events.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace vaultmire::platform {

enum class Blend : int { Mask = 1, Solid = 2, Alpha = 3, Light = 4, Shade = 5 };

enum class Driver : int { OpenGL = 0, Direct3D7 = 1 };

struct Rgb {
  int r = 255, g = 255, b = 255;
  bool operator==(const Rgb&) const = default;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

inline bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// The part of `a` inside `b` (empty when they do not meet).
inline Rect intersect(const Rect& a, const Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// One draw_image or draw_text call with the draw state in force, as the
// backend receives it. The first fields are what the game asked for; `dest`,
// `pivot`, `flip_*` and `source` are the resolved geometry.
struct DrawCall {
  enum class Kind { Image, Text } kind = Kind::Image;
  int image = 0;  // platform handle (Image), 0 for text
  int frame = 0;
  float x = 0, y = 0;  // as passed, before the origin is added
  std::string text;    // Latin-1, for Kind::Text
  float scale_x = 1, scale_y = 1;
  float rotation = 0;  // degrees, clockwise on screen
  Rgb color;
  float alpha = 1;
  Blend blend = Blend::Mask;
  int origin_x = 0, origin_y = 0;
  Rect clip;  // the viewport

  Rect source;              // pixels of the picture (Image)
  Rect dest;                // unrotated destination, rounded to pixels
  float pivot_x = 0, pivot_y = 0;  // rotation centre, relative to dest
  bool flip_x = false, flip_y = false;
};

struct SoundEvent {
  enum class Op { Load, Play, NewChannel, Stop, Pause, Resume } op = Op::Play;
  int sound = 0;
  int channel = 0;
  bool operator==(const SoundEvent&) const = default;
};

}  // namespace vaultmire::platform
