// The alarm pulse must be seen: shader.png, tinted with the room light and
// blended over a crew face at alpha 0.1 and then 0.7, has to change what the
// panel shows (inside the face border) by a fair part of what the light can
// show, for every face in every room light. Worked out on the pictures'
// pixels with the blend the game asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/embedded.h"
#include "platform/png_decode.h"

namespace {

using vaultmire::platform::DecodedPng;

// Mean change of the panel's brightness, as a share of the light's white.
constexpr double kMinPulse = 0.12;

DecodedPng picture(const std::string& file) {
  const auto bytes = vaultmire::shell::embedded_file(file);
  auto png = bytes ? vaultmire::platform::decode_png(*bytes) : std::nullopt;
  EXPECT_TRUE(png.has_value()) << file;
  return png ? *png : DecodedPng{};
}

TEST(AlarmPulse, TheShadeLightsUpEveryFaceInEveryRoomLight) {
  struct Tint {
    int r, g, b;
  };
  const Tint lights[] = {{255, 0, 0},   {0, 0, 255},   {0, 255, 0},   {255, 255, 0},   {0, 255, 255},
                         {255, 0, 255}, {255, 125, 0}, {200, 100, 0}, {100, 100, 100}, {130, 0, 0},
                         {0, 0, 130},   {0, 130, 0},   {130, 130, 0}, {0, 130, 130},   {130, 0, 130},
                         {130, 60, 0},  {100, 50, 0},  {15, 15, 15}};
  const DecodedPng shade = picture("shader.png");
  const DecodedPng border = picture("faceborder.png");
  ASSERT_EQ(shade.pixels.rgba.size(), border.pixels.rgba.size());
  for (int f = 1; f <= 4; ++f) {
    const DecodedPng face = picture("face_" + std::to_string(f) + ".png");
    ASSERT_EQ(face.pixels.rgba.size(), shade.pixels.rgba.size());
    double worst = 1;
    for (const Tint t : lights) {
      const double top = 0.299 * t.r + 0.587 * t.g + 0.114 * t.b;
      double sum = 0;
      int n = 0;
      for (std::size_t i = 0; i + 3 < face.pixels.rgba.size(); i += 4) {
        const auto* b = &border.pixels.rgba[i];
        if (!(b[0] == 255 && b[1] == 255 && b[2] == 255)) continue;  // under the border, which is drawn over
        const auto* s = &shade.pixels.rgba[i];
        const auto* p = &face.pixels.rgba[i];
        // Between alpha 0.1 and 0.7 the panel moves 0.6 of the way from face to shade.
        const double d = 0.6 * (0.299 * (s[0] - p[0]) * t.r + 0.587 * (s[1] - p[1]) * t.g + 0.114 * (s[2] - p[2]) * t.b);
        sum += std::fabs(d) / (255.0 * top);
        ++n;
      }
      worst = std::min(worst, sum / n);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", worst);
    ::testing::Test::RecordProperty("face_" + std::to_string(f), text);
    EXPECT_GE(worst, kMinPulse) << "face_" << f << ".png: the alarm pulse barely changes the panel (" << worst << ")";
  }
}

}  // namespace
