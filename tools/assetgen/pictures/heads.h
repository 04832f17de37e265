// Heads and shoulders for the crew faces and the haunted portraits: a
// sculpted head lit warm, with eyes, brows, mouth and hair painted on, and a
// monstrous variant of the same face (dropped jaw, glowing eyes, tears of
// blood).
#pragma once

#include <cstdint>

#include "common/image.h"

namespace assetgen {

enum class Hair { Bald, Short, Swept, Long, Bun, Cap };

struct FaceSpec {
  Rgb skin{0.78F, 0.6F, 0.5F};
  Rgb hair{0.2F, 0.15F, 0.1F};
  Hair hair_style = Hair::Short;
  Rgb eye{0.3F, 0.35F, 0.4F};
  Rgb cloth{0.25F, 0.27F, 0.3F};
  Rgb collar{0.8F, 0.78F, 0.7F};
  bool uniform = false;  // a V collar stripe instead of shirt collar and cravat
  float head_w = 1.0F;   // width of the skull
  float jaw_w = 1.0F;    // width of the jaw
  float age = 0.3F;      // 0 young .. 1 old: wrinkles, sunken cheeks
  float beard = 0.0F;    // 0 none .. 1 full
  float stubble = 0.0F;
  bool moustache = false;
  bool glasses = false;
  bool brows_heavy = false;
  float smile = 0.0F;    // -1 grim .. 1 smiling
  float freckles = 0.0F;
  // Monstrous variant.
  float jaw_drop = 0.0F;  // 0 closed .. 1 hanging open
  bool glowing = false;
  Rgb glow{1.0F, 0.2F, 0.05F};
  float blood = 0.0F;     // tears of blood
  float rot = 0.0F;       // pallor, veins, cracks
  std::uint64_t seed = 1;
};

// Draws head and shoulders into a w x h transparent picture (premultiplied,
// 3x supersampled and downsampled); `unit` is the head's half width in
// pixels, (cx, cy) the middle of the face.
Image draw_head(const FaceSpec& f, int w, int h, float cx, float cy, float unit);

}  // namespace assetgen
