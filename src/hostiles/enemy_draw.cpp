/*
 * Draws living enemies, dying enemies and shot blasts at ring positions, repeating each picture at
 * the ring's copies so it shows across the seam. Deaths and blasts are filtered by the room of the
 * current crew member, while draw_enemy makes no room test of its own. Scale is shared platform
 * state: the public functions put it back to 1 after drawing, and later drawing relies on that.
 */
#include "hostiles/enemy_draw.h"

#include <algorithm>

#include "shell/game.h"
#include "view/passes.h"

namespace vaultmire::hostiles {

namespace {

constexpr int kLungeDivisor = 80;  // the picture reaches full size in 80 frames

// Sizes of the walking pictures, as the asset catalogue makes them.
constexpr int kAlienWalkW = 129, kBossWalkW = 267;
// Heights of the dying pictures 1..4 of each kind.
constexpr Table<int, 4> kAlienDyingH{258, 277, 197, 277};
constexpr Table<int, 4> kBossDyingH{286, 263, 206, 142};
// Heights of 300 equal kBossAttackH, so only picture 1 is shifted down, by 29 times the drawing
// scale.
constexpr Table<int, 4> kBullDyingH{271, 300, 300, 300};

int to_int(float v) { return static_cast<int>(v); }

void draw_copies(Game& game, int image, float x, float y) {
  for (int copy : world::ring_copies(0)) game.platform.draw_image(image, x + static_cast<float>(copy), y, 0);
}

// Null when current_crew is not a valid member; in_viewed_room then answers false and the records
// are skipped.
const crew::CrewMember* viewed_member(const Game& game) {
  const int c = game.crew.current_crew;
  if (!crew::valid_member(c)) return nullptr;
  return &game.crew.crew_table[c];
}

// A template so that deaths and effects, separate types that both carry room_x and room_y, share
// one test.
template <typename Record>
bool in_viewed_room(const Game& game, const Record& r) {
  const crew::CrewMember* m = viewed_member(game);
  return m != nullptr && m->room_x == r.room_x && m->room_y == r.room_y;
}

// Walk cycle 1, 2, 3, 2; mirrored when walking towards lower ring positions.
void draw_walking(Game& game, const Enemy& e, int i) {
  const shell::AssetSlots& a = game.assets;
  platform::Platform& p = game.platform;
  // The bull stands still until it attacks, so it has one picture and no mirroring. It sets no
  // scale and relies on finding it at 1.
  if (i == kBull) {
    draw_copies(game, a.bull_img[1], static_cast<float>(e.ring_x), 0);
    return;
  }
  // Frame 4 reuses picture 2 for the way back. The clamp puts the starting frame 0 on picture 1.
  const int f = e.anim_frame == 4 ? 2 : std::clamp(e.anim_frame, 1, 3);
  const bool alien = i < kBoss;
  const bool mirrored = e.direction == 2;
  // A negative x scale draws leftwards from the given point, so a mirrored picture starts one
  // width further right: an alien at 500 is drawn from 629 and still covers 500 to 629.
  const int offset = mirrored ? (alien ? kAlienWalkW : kBossWalkW) : 0;
  p.set_scale(mirrored ? -1.0F : 1.0F, 1);
  const int image = alien ? a.enemy_img[f] : a.boss_img[f];
  draw_copies(game, image, static_cast<float>(e.ring_x + offset), alien ? 110.0F : 40.0F);
}

// The lunge grows from scale 0.75 to 2.75 and flips sides every 5 frames.
void draw_attacking(Game& game, const Enemy& e, int i) {
  const shell::AssetSlots& a = game.assets;
  const bool alien = i < kBoss;
  // Forty frames into the lunge this gives 40 / 80 + 0.375 = 0.875, drawn at twice that, 1.75.
  const float s = static_cast<float>(e.attack_timer - e.attack_delay) / kLungeDivisor + kLungeStart;
  const int w = alien ? kAlienAttackW : kBossAttackW;
  const int h = alien ? kAlienAttackH : kBossAttackH;
  // Half of the growth in width, which keeps the lunge centred: at s = 0.875 an alien is 142
  // pixels wider than at the start and moves left by 71. The upward shift is only a quarter of the
  // growth in height, so it grows mainly downwards.
  const int dx = to_int(static_cast<float>(w) * (s - kLungeStart));
  const int dy = to_int(static_cast<float>(h) * (s - kLungeStart) / 2.0F);
  // The clamp matters at the start of a lunge, when anim_frame can still hold 3 or 4 from the
  // walk.
  const bool flipped = std::clamp(e.anim_frame, 1, 2) == 2;
  const int drawn_w = alien ? kAlienAttackW : i == kBoss ? kBossAttackW : kBullAttackW;
  const int offset = flipped ? to_int(static_cast<float>(drawn_w) * 2.0F * s) : 0;
  game.platform.set_scale(flipped ? -2.0F * s : 2.0F * s, 2.0F * s);
  if (alien)
    draw_copies(game, a.enemy_img[4], static_cast<float>(e.ring_x - dx + offset), static_cast<float>(110 - dy));
  else if (i == kBoss)
    draw_copies(game, a.boss_img[4], static_cast<float>(e.ring_x + 64 - dx + offset), static_cast<float>(70 - dy));
  else
    draw_copies(game, a.bull_img[2], static_cast<float>(e.ring_x + 32 - dx + offset), static_cast<float>(30 - dy));
}

}  // namespace

void draw_enemy(Game& game, int enemy, int) {
  const Enemy& e = game.enemies[enemy];
  // The same comparison that walk and enemy_hit_rect use, so picture, animation and hit rectangle
  // change over on the same timer value.
  if (e.attack_timer < e.attack_delay)
    draw_walking(game, e, enemy);
  else
    draw_attacking(game, e, enemy);
  game.platform.set_scale(1, 1);
}

// Four pictures over the record's frames 5..19, drawn at twice the size the
// enemy had when it died, with its feet kept on one line.
void draw_deaths(Game& game, int pass) {
  const shell::AssetSlots& a = game.assets;
  platform::Platform& p = game.platform;
  for (const Death& d : game.records.deaths) {
    if (!in_viewed_room(game, d)) continue;
    const float k = 2.0F * d.scale;
    // Whole-number division: frames 5..7 give picture 1, 8..11 picture 2, 12..15 picture 3 and
    // 16..19 picture 4.
    const int n = std::clamp(d.frame / 4, 1, 4);
    p.set_scale(k, k);
    float x = static_cast<float>(d.x - d.offset_x);
    int image = 0;
    int y = 0;
    if (d.kind == 2) {
      image = a.bossd_img[n];
      // Shorter pictures are pushed down by the missing height times k. With k = 1.5 and offset_y
      // 0, picture 1 starts at 70 + 21 and picture 3 at 70 + 141; both end at 520.
      y = (70 - d.offset_y) + to_int(static_cast<float>(kBossAttackH - kBossDyingH[n]) * k);
    } else if (d.kind == 3) {
      image = a.bulld_img[n];
      y = (70 - d.offset_y) + to_int(static_cast<float>(kBossAttackH - kBullDyingH[n]) * k);
      if (pass == view::kMainPass) x = static_cast<float>(d.x) - static_cast<float>(d.offset_x) * 1.3F;
    } else {
      image = a.enemyd_img[n];
      y = (110 - d.offset_y) + to_int(static_cast<float>(kAlienAttackH - kAlienDyingH[n]) * k);
    }
    draw_copies(game, image, x, static_cast<float>(y));
    p.set_scale(1, 1);
  }
}

// A blast grows from 0.625 to 1.5 times its size over its 8 frames.
void draw_effects(Game& game) {
  platform::Platform& p = game.platform;
  for (const Effect& e : game.records.effects) {
    if (!in_viewed_room(game, e)) continue;
    // A life of 7 gives 0.625 and a life of 0 gives 1.5, so the blast grows as life falls.
    const float s = static_cast<float>(6 - e.life) / 8.0F + 0.75F;
    p.set_color(255, 255, 255);
    p.set_blend(platform::Blend::Alpha);
    p.set_scale(s, s);
    draw_copies(game, game.assets.blast_png, static_cast<float>(e.x), static_cast<float>(e.y));
    p.set_scale(1, 1);
    p.set_blend(platform::Blend::Mask);
  }
}

}  // namespace vaultmire::hostiles
