// The picture groups of the generator, one file each; every function draws
// its pictures and hands them to the writer, returning false on a failure.
#pragma once

#include "pictures/catalogue.h"

namespace assetgen {

bool draw_font_atlas(PictureWriter& out);   // font_atlas.cpp
bool draw_labels(PictureWriter& out);       // labels.cpp: menu items, captions, logo
bool draw_launcher(PictureWriter& out);     // launcher.cpp: launcher background, plates, eyes
bool draw_walls(PictureWriter& out);        // walls.cpp: wall tiles, door, floor, slabs, ladders, slime
bool draw_creatures(PictureWriter& out);    // creatures.cpp: aliens, boss, bull
bool draw_portraits(PictureWriter& out);    // portraits.cpp: paintings, crew faces, dead, eyes
bool draw_hud(PictureWriter& out);          // hud.cpp: bars, gauges, frames, minimap, crosshairs
bool draw_effects(PictureWriter& out);      // effects.cpp: blast, torch, highlights, specks

}  // namespace assetgen
