// A frame's draw calls as the headless backend recorded them, replayed into a
// real renderer: the pictures they use are uploaded from the platform that
// recorded them, then every call is drawn over a black screen. Header only:
// the benchmarks replay frames too.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/embedded.h"
#include "platform/platform.h"
#include "platform/png_decode.h"

namespace vmtest {

// Anything with upload / draw / clear / set_font: a Backend through
// BackendTarget, the compositor directly.
template <typename Target>
class FrameReplay {
 public:
  FrameReplay(const vaultmire::platform::Platform& recorded, std::vector<vaultmire::platform::DrawCall> draws)
      : recorded_(recorded), draws_(std::move(draws)) {}

  const std::vector<vaultmire::platform::DrawCall>& draws() const { return draws_; }

  // Uploads every picture the frame uses, and the font, to a fresh target.
  void upload(Target& target) {
    textures_.clear();
    for (const auto& call : draws_) {
      if (call.kind != vaultmire::platform::DrawCall::Kind::Image || textures_.contains(call.image)) continue;
      const auto* pixels = recorded_.image_pixels(call.image);
      textures_[call.image] = pixels != nullptr ? target.upload(*pixels, recorded_.image_filtered(call.image)) : 0;
    }
    const auto font_png = vaultmire::shell::embedded_file("font.png");
    const auto font = font_png ? vaultmire::platform::decode_png(*font_png) : std::nullopt;
    if (font) target.set_font(target.upload(font->pixels, false));
  }

  void draw(Target& target) const {
    target.clear({0, 0, 0});
    for (const auto& call : draws_) {
      const bool image = call.kind == vaultmire::platform::DrawCall::Kind::Image;
      target.draw(call, image ? textures_.at(call.image) : 0);
    }
  }

 private:
  const vaultmire::platform::Platform& recorded_;
  std::vector<vaultmire::platform::DrawCall> draws_;
  std::map<int, int> textures_;  // platform handle -> target's texture
};

struct BackendTarget {
  vaultmire::platform::Backend& backend;
  int upload(const vaultmire::platform::Pixels& p, bool filtered) { return backend.upload_image(p, filtered); }
  void set_font(int texture) { backend.set_font(texture, vaultmire::platform::kGlyphWidth, vaultmire::platform::kGlyphHeight); }
  void clear(vaultmire::platform::Rgb c) { backend.clear(c); }
  void draw(const vaultmire::platform::DrawCall& call, int texture) { backend.draw(call, texture); }
};

}  // namespace vmtest
