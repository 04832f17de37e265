// The embedded catalogue: every listed file is built in at its size, frame
// layout, key colour and alpha rule; every sound in its format and length;
// and load_game_assets fills every slot in order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/embedded.h"
#include "platform/png_decode.h"
#include "platform/wav_info.h"
#include "shell/assets.h"
#include "support/headless_game.h"

using namespace vaultmire;
using platform::decode_png;

namespace {

// Width and height are in pixels of the decoded file. players.png is listed as 60 high, while the
// loading test at the end sees an image 30 high, because its strip holds two frames.
struct PictureSize {
  const char* file;
  int w, h;
};

// Sizes of the whole picture (strips: all frames).
constexpr PictureSize kSizes[] = {
    {"sm_back.png", 480, 360}, {"sm_play.png", 76, 28}, {"sm_graphics.png", 142, 28}, {"sm_driver.png", 132, 48},
    {"sm_quit.png", 74, 32}, {"sm_splish.png", 280, 48}, {"sm_ticker.png", 34, 17}, {"sm_tab.png", 280, 48},
    {"sm_eyes1.png", 440, 118}, {"sm_eyes2.png", 440, 118}, {"sm_eyes3.png", 440, 118},
    {"loading.png", 252, 48}, {"piste.png", 4, 4}, {"keyback.png", 221, 19}, {"minimeny.png", 512, 384},
    {"newgame.png", 197, 30}, {"exitgame.png", 192, 30}, {"titleback.png", 102, 8}, {"players.png", 188, 60},
    {"options.png", 159, 30}, {"splish.png", 280, 48}, {"exit.png", 81, 30}, {"failed.png", 295, 30},
    {"complete.png", 355, 30}, {"title.png", 537, 62}, {"lowbar2.png", 1024, 200}, {"lowbar.png", 1024, 446},
    {"topbar.png", 1024, 38}, {"floor.png", 165, 64}, {"indicator.png", 32, 32}, {"tile_door.png", 165, 220},
    {"blast.png", 69, 74}, {"dead.png", 128, 128}, {"gauge.png", 124, 12}, {"gaugeslot.png", 132, 16},
    {"selecta.png", 370, 170}, {"chartab.png", 362, 89}, {"charback.png", 362, 89}, {"spot.png", 15, 16},
    {"faceborder.png", 128, 128}, {"shader.png", 128, 128}, {"endgame.png", 312, 77}, {"facebord.png", 76, 77},
    {"splitter.png", 1024, 10}, {"indback.png", 64, 42}, {"tile_slime.png", 83, 110}, {"blight.png", 17, 22},
    {"mm_room.png", 20, 20}, {"mm_up.png", 20, 20}, {"mm_down.png", 20, 20}, {"mm_vert.png", 14, 2},
    {"mm_hori.png", 2, 14}, {"mm_back.png", 78, 78}, {"mm_you.png", 20, 20}, {"x-flash.png", 124, 124},
    {"ladderup.png", 512, 100}, {"ladderdown.png", 512, 100}, {"face_1.png", 128, 128}, {"face_2.png", 128, 128},
    {"face_3.png", 128, 128}, {"face_4.png", 128, 128}, {"enemy1.png", 129, 205}, {"enemy2.png", 129, 205},
    {"enemy3.png", 129, 205}, {"enemya1.png", 142, 277}, {"enemyd1.png", 142, 258}, {"enemyd2.png", 142, 277},
    {"enemyd3.png", 142, 197}, {"enemyd4.png", 142, 277}, {"boss1.png", 267, 273}, {"boss2.png", 267, 273},
    {"boss3.png", 267, 273}, {"bossa1.png", 250, 300}, {"bossd1.png", 250, 286}, {"bossd2.png", 250, 263},
    {"bossd3.png", 250, 206}, {"bossd4.png", 250, 142}, {"bull1.png", 267, 273}, {"bulla1.png", 250, 300},
    {"bulld1.png", 250, 271}, {"bulld2.png", 250, 300}, {"bulld3.png", 250, 300}, {"bulld4.png", 250, 300},
    {"crosshair.png", 31, 31}, {"crosshair2.png", 31, 31}, {"tile_1.png", 165, 220}, {"tile_2.png", 165, 220},
    {"tile_3.png", 165, 220}, {"tile_4.png", 165, 220}, {"tile_5.png", 165, 220}, {"tile_6.png", 165, 220},
    {"tile_7.png", 165, 220}, {"tile_8.png", 165, 220}, {"tile_9.png", 165, 220}, {"tile_10.png", 165, 220},
    {"tile_11.png", 165, 220}, {"tile_ammo.png", 165, 220}, {"scary1.png", 165, 220}, {"scary2.png", 165, 220},
    {"scary3.png", 165, 220}, {"scary4.png", 165, 220}, {"scary5.png", 165, 220}, {"bigscary_1.png", 512, 384},
    {"bigscary_2.png", 512, 384}, {"bigscary_3.png", 512, 384}, {"bigscary_4.png", 512, 384},
    {"bigscary_5.png", 537, 384}, {"eyes.png", 225, 50}, {"kerrostuma.png", 256, 71},
};

// These pictures bring an alpha channel in the file and are exempt from the key colour rules.
// Adding a name here moves the picture from the fringe and texel checks to the soft edge check.
constexpr const char* kOwnAlpha[] = {"blast.png", "x-flash.png", "splish.png", "sm_splish.png"};

// Taking a string_view makes == compare the characters; two const char* would compare addresses.
// The match is exact, including case and extension.
bool own_alpha(std::string_view file) {
  for (const char* f : kOwnAlpha)
    if (file == f) return true;
  return false;
}

// Empty both when the name is not in the catalogue and when its bytes do not decode, so a failure
// reported as missing can mean either.
std::optional<platform::DecodedPng> decoded(std::string_view file) {
  const auto bytes = shell::embedded_file(file);
  return bytes ? decode_png(*bytes) : std::nullopt;
}

// Every picture row of the catalogue with its key colour.
std::vector<shell::ImageRow> all_rows(shell::AssetSlots& slots) {
  // The rows hold pointers into slots, as the loading row below shows, so the caller's slots must
  // outlive the returned vector.
  auto rows = shell::launcher_image_rows(slots);
  // The loading picture's row is written out by hand between the launcher's rows and the game's.
  // Its mask 0xFFFFFF is white, which the key test splits into 255, 255, 255.
  shell::ImageRow loading{"loading.png", 1, 0xFFFFFF, shell::Handle::Centre, &slots.loading_png};
  rows.push_back(loading);
  for (const auto& r : shell::game_image_rows(slots)) rows.push_back(r);
  return rows;
}

// Ties the rows and kSizes together: a picture added to one needs its entry in the other, or the
// counts differ.
TEST(Catalogue, EveryPictureIsBuiltInAtItsSize) {
  shell::AssetSlots slots;
  const auto rows = all_rows(slots);
  // EXPECT rather than ASSERT, so that a wrong count still lets the loop below run and name a file
  // that is absent.
  EXPECT_EQ(rows.size(), std::size(kSizes));
  for (const PictureSize& s : kSizes) {
    const auto png = decoded(s.file);
    // Must be an ASSERT, because the next lines dereference png. The test therefore stops at the
    // first absent file.
    ASSERT_TRUE(png.has_value()) << s.file << " is missing";
    EXPECT_EQ(png->pixels.width, s.w) << s.file;
    EXPECT_EQ(png->pixels.height, s.h) << s.file;
  }
}

// A keyed picture marks its clear parts with one exact colour. A pixel that is almost that colour
// would not match the key and would stay visible as a fringe, so none may exist.
TEST(Catalogue, KeyedPicturesHaveNoAlphaAndNoFringe) {
  shell::AssetSlots slots;
  for (const shell::ImageRow& row : all_rows(slots)) {
    const auto png = decoded(row.file);
    if (!png) continue;  // reported by the size test
    // The opposite rule holds for these: they must carry alpha, and no pixel of theirs is compared
    // with a key.
    if (own_alpha(row.file)) {
      EXPECT_TRUE(png->has_alpha) << row.file;
      continue;
    }
    EXPECT_FALSE(png->has_alpha) << row.file << " must be keyed, not carry alpha";
    // The mask is packed as 0xRRGGBB. Shifts bind tighter than &, so the red part reads as (mask
    // >> 16) & 0xFF.
    const int kr = row.mask >> 16 & 0xFF, kg = row.mask >> 8 & 0xFF, kb = row.mask & 0xFF;
    int near = 0, keyed = 0;
    const auto& px = png->pixels.rgba;
    // Steps over four bytes per pixel: red, green, blue, alpha. Writing i + 3 < size rather than i
    // < size - 3 keeps the unsigned size from wrapping round on an empty picture.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
      const int dr = std::abs(px[i] - kr), dg = std::abs(px[i + 1] - kg), db = std::abs(px[i + 2] - kb);
      // With a white key, (255, 255, 255) counts as keyed, (250, 255, 255) is 5 steps off and
      // counts as near, and (240, 255, 255) is 15 steps off and counts as neither. All three
      // channels must be within 8 for a pixel to be near.
      if (dr == 0 && dg == 0 && db == 0) {
        ++keyed;
      } else if (dr <= 8 && dg <= 8 && db <= 8) {
        ++near;
      }
    }
    EXPECT_EQ(near, 0) << row.file << ": opaque pixels within 8 steps of the key colour";
    // At least one pixel must differ from the key, or the picture would be wholly transparent once
    // loaded. For the 4 by 4 piste.png that means at most 15 keyed pixels.
    EXPECT_LT(keyed, png->pixels.width * png->pixels.height) << row.file << " is all key colour";
  }
}

// An alpha channel alone is not enough: each of these pictures must have at least one partly
// transparent pixel, since a picture with only 0 and 255 could have been keyed instead.
TEST(Catalogue, OwnAlphaPicturesAreSoftAndTheFlashHasItsRing) {
  for (const char* file : kOwnAlpha) {
    const auto png = decoded(file);
    ASSERT_TRUE(png.has_value()) << file;
    int soft = 0;
    // Starts at byte 3, the first alpha, and adds 1 for each alpha from 1 to 254.
    for (std::size_t i = 3; i < png->pixels.rgba.size(); i += 4) soft += png->pixels.rgba[i] > 0 && png->pixels.rgba[i] < 255;
    EXPECT_GT(soft, 0) << file << " has no soft edge";
  }
  const auto flash = decoded("x-flash.png");
  ASSERT_TRUE(flash.has_value());
  // Returns the address of the pixel's red byte, so [3] is its alpha. The row length 124 is the
  // width listed in kSizes: pixel (62, 62) starts at byte (62 * 124 + 62) * 4 = 31000.
  const auto pixel = [&](int x, int y) { return &flash->pixels.rgba[(static_cast<std::size_t>(y) * 124 + x) * 4]; };
  // The four corners and a point on the top edge. Only the first entry spells out std::pair; the
  // list's type is deduced from it, and the plain braces after it convert.
  for (const auto& [x, y] : {std::pair{0, 0}, {123, 0}, {0, 123}, {123, 123}, {61, 0}}) {
    EXPECT_EQ(pixel(x, y)[3], 217) << x << "," << y;
    // Bytes cannot be negative, so a sum of 0 proves that all three channels are 0.
    EXPECT_EQ(pixel(x, y)[0] + pixel(x, y)[1] + pixel(x, y)[2], 0) << "the flash is black";
  }
  EXPECT_EQ(pixel(62, 62)[3], 0) << "clear in the middle";
}

// rate is in samples per second and bits is per sample. These three must match exactly, while
// seconds is compared with a tolerance.
struct SoundFormat {
  const char* file;
  int channels, rate, bits;
  double seconds;
};

constexpr SoundFormat kSounds[] = {
    {"laugh.wav", 1, 8000, 8, 3.25},      {"shoot1.wav", 1, 22050, 8, 1.52},   {"shoot2.wav", 1, 22050, 8, 0.94},
    {"shoot3.wav", 1, 22050, 8, 1.22},    {"shoot4.wav", 1, 22050, 8, 0.78},   {"moan.wav", 1, 8000, 8, 1.49},
    {"bigalarm.wav", 1, 22050, 8, 0.32},  {"smallalarm.wav", 1, 44100, 8, 0.32}, {"pickup.wav", 1, 22050, 8, 0.59},
    {"die1.wav", 1, 22050, 16, 1.39},     {"die2.wav", 1, 11025, 8, 0.87},     {"die3.wav", 1, 44100, 16, 1.67},
    {"die4.wav", 1, 22050, 16, 2.51},     {"groar.wav", 1, 22050, 8, 1.25},    {"roar.wav", 1, 22050, 8, 1.97},
    {"bullroar.wav", 1, 22050, 8, 2.71},  {"death.wav", 1, 11025, 8, 1.01},    {"success.wav", 1, 22050, 8, 2.00},
    {"snap.wav", 1, 22050, 16, 0.19},     {"ladder.wav", 1, 11025, 8, 1.55},   {"shock.wav", 1, 22050, 8, 1.72},
    {"suspense.wav", 2, 44100, 16, 2.24}, {"hum0.wav", 1, 22050, 8, 2.02},     {"hum1.wav", 1, 22050, 8, 5.77},
    {"hum2.wav", 1, 22050, 8, 6.66},      {"hum3.wav", 1, 22050, 8, 6.44},     {"hum4.wav", 1, 22050, 8, 13.65},
    {"hum5.wav", 1, 22050, 8, 5.46},
};

TEST(Catalogue, EverySoundInItsFormatAndLength) {
  for (const SoundFormat& s : kSounds) {
    const auto bytes = shell::embedded_file(s.file);
    ASSERT_TRUE(bytes.has_value()) << s.file;
    const auto info = platform::read_wav_info(*bytes);
    ASSERT_TRUE(info.has_value()) << s.file;
    EXPECT_EQ(info->channels, s.channels) << s.file;
    EXPECT_EQ(info->rate, s.rate) << s.file;
    EXPECT_EQ(info->bits, s.bits) << s.file;
    // The tolerance is a tenth of the listed length, so it grows with the sound: laugh.wav at 3.25
    // s may be off by 0.325 s, snap.wav at 0.19 s by only 0.019 s.
    EXPECT_NEAR(info->seconds(), s.seconds, s.seconds * 0.1) << s.file;
  }
}

// A looping sound jumps from its last sample to its first, and a jump larger than those inside the
// sound is heard as a click. One byte is taken as one sample, which holds because kSounds lists
// all six hums as mono and 8-bit.
TEST(Catalogue, HumsLoopWithoutAClick) {
  for (int i = 0; i <= 5; ++i) {
    const std::string file = "hum" + std::to_string(i) + ".wav";
    const auto bytes = shell::embedded_file(file);
    ASSERT_TRUE(bytes.has_value());
    const auto info = platform::read_wav_info(*bytes);
    ASSERT_TRUE(info.has_value());
    const std::size_t end = bytes->size();
    // The samples are taken to be the last data_bytes bytes of the file, so a hum file must end
    // with its sample data, with no other chunk after it.
    const std::size_t start = end - info->data_bytes;
    // 8-bit samples: the seam from the last sample back to the first is no
    // bigger a step than the sound takes anyway.
    int biggest_step = 0;
    // Begins at start + 1 so that k - 1 never reaches back into the header, whose bytes would
    // inflate the biggest step.
    for (std::size_t k = start + 1; k < end; ++k) biggest_step = std::max(biggest_step, std::abs((*bytes)[k] - (*bytes)[k - 1]));
    const int seam = std::abs((*bytes)[start] - (*bytes)[end - 1]);
    // The floor of 4 allows for very smooth hums: if the biggest step is 2, a seam of 4 still
    // passes and a seam of 5 fails.
    EXPECT_LE(seam, std::max(biggest_step, 4)) << file;
  }
}

// Handles must rise strictly along the row list, so the order of the rows and the order of loading
// have to change together.
TEST(Catalogue, LoadingFillsEverySlotInOrderWithTheRightKey) {
  vmtest::HeadlessGame hg;
  auto& p = hg.platform;
  p.set_mask_color(255, 255, 255);
  shell::load_game_assets(*hg.game);
  int previous = 0;
  for (const shell::ImageRow& row : shell::game_image_rows(hg.game->assets)) {
    // Starting from 0, this rejects a slot that was left at 0, one that repeats the previous
    // handle, and one that was loaded earlier than its predecessor.
    ASSERT_GT(*row.slot, previous) << row.file << " loaded out of order or missing";
    previous = *row.slot;
    if (own_alpha(row.file)) continue;
    // Exactly the texels of the key colour in the file are transparent after
    // loading, and none of them still holds the key colour.
    const auto* px = p.image_pixels(*row.slot);
    const auto file = decoded(row.file);
    ASSERT_TRUE(file.has_value()) << row.file;
    const auto& in = file->pixels.rgba;
    // One index walks both buffers below, so their sizes must agree. For a strip this also shows
    // that the loaded pixels cover the whole file, not one frame.
    ASSERT_EQ(in.size(), px->rgba.size()) << row.file;
    const int kr = row.mask >> 16 & 0xFF, kg = row.mask >> 8 & 0xFF, kb = row.mask & 0xFF;
    for (std::size_t i = 0; i + 3 < px->rgba.size(); i += 4) {
      const bool key = in[i] == kr && in[i + 1] == kg && in[i + 2] == kb;
      // Alpha must be exactly 0 or 255: only an exact match with the key turns clear, and no near
      // colour is softened.
      ASSERT_EQ(px->rgba[i + 3], key ? 0 : 255) << row.file;
      const bool still_key = px->rgba[i] == kr && px->rgba[i + 1] == kg && px->rgba[i + 2] == kb;
      // Smoothing while scaling mixes neighbouring texels, so a key colour left in a transparent
      // texel could bleed into the picture's edge.
      ASSERT_FALSE(key && still_key) << row.file << ": a transparent texel keeps the key colour";
    }
  }
  const auto& a = hg.game->assets;
  EXPECT_EQ(p.image_width(a.players_png), 188);
  // The height of one frame, half of the 60 rows in the file.
  EXPECT_EQ(p.image_height(a.players_png), 30);
  // Centred handles: the picture is drawn around its point.
  p.draw_image(a.scary_img[1], 500, 500, 0);
  // The tile is 165 wide, so its left edge falls at 500 - 82.5 = 417.5, which rounds up to 418.
  EXPECT_EQ(hg.backend.drawing.back().dest.x, 500 - 82);  // 82.5 rounds half up
  p.draw_image(a.bigscary_img[1], 500, 500, 0);
  // This picture is not centred: although it is 512 wide, its left edge lies on the given point.
  EXPECT_EQ(hg.backend.drawing.back().dest.x, 500);
  p.draw_image(a.splitter_png, 0, 100, 0);
  // The splitter is 10 high and centred, so its top is 100 - 5 = 95.
  EXPECT_EQ(hg.backend.drawing.back().dest.y, 95);
  for (const int slot : {a.shoot_snd[1], a.hum_loop_snd[0], a.hum_loop_snd[5], a.hum_snd[5], a.suspense_wav}) {
    EXPECT_GT(slot, 0);
  }
}

TEST(Catalogue, TheFourChannelsAreIdleFromTheStart) {
  vmtest::HeadlessGame hg;
  shell::load_game_assets(*hg.game);
  const auto& a = hg.game->assets;
  const auto& log = hg.backend.sounds;
  using Op = platform::SoundEvent::Op;
  // Three channels before any sound is loaded; the hum's right after the looping hums.
  ASSERT_GE(log.size(), 4U);
  // The log records backend calls in the order they were made, so fixed positions in it prove the
  // order of loading. Entry 3 being the first load is what puts the early channels ahead of the
  // sounds.
  EXPECT_EQ(log[0].op, Op::NewChannel);
  EXPECT_EQ(log[2].op, Op::NewChannel);
  EXPECT_EQ(log[3].op, Op::Load);
  // 0 stands for not found. The ASSERT below relies on that, and it also keeps hum_at - 1 from
  // wrapping round.
  std::size_t hum_at = 0;
  for (std::size_t i = 0; i < log.size(); ++i)
    if (log[i].op == Op::NewChannel && log[i].channel == a.hum_channel) hum_at = i;
  ASSERT_GT(hum_at, 0U);
  // The entry just before the hum's channel must concern the last looping hum, so nothing may be
  // loaded or created between the two.
  EXPECT_EQ(log[hum_at - 1].sound, a.hum_loop_snd[5]);
  for (const int ch : {a.big_alarm_channel, a.small_alarm_channel, a.shot_channel, a.hum_channel}) {
    EXPECT_GT(ch, 0);
    // A channel must have a valid number yet not be playing, so code that asks whether it is busy
    // gets a plain no before the first sound.
    EXPECT_FALSE(hg.platform.channel_playing(ch));
  }
}

}  // namespace
