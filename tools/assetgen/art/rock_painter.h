// The colour groups' terrain: rock blocks shaped by their open sides, ledges and hanging growths, each
// painted into a 64 × 48 cell. Textures wrap around the cell so neighbouring blocks join.
#pragma once
#include <cstdint>

#include "raster/canvas.h"
#include "raster/shading.h"

namespace assetgen {

// look 0–5 of a block open on no side; blocks with open sides use looks 0–2.
void paintRock(Canvas& c, int ox, int oy, int group, uint8_t exposure, int look);
void paintLedge(Canvas& c, int ox, int oy, int group, int look, bool onBackdrop);
// Growths hanging from the rock above, in front of the group's back wall.
void paintHanging(Canvas& c, int ox, int oy, int group, int look);

// A pointed crystal standing on (x, y), `height` tall and 2·halfWidth + 1 wide, its tip shifted by lean;
// dim 0–1 sinks it into the dark for the back wall.
void paintCrystal(Canvas& c, int x, int y, int height, int halfWidth, int lean, const Ramp& glow, float dim);

}  // namespace assetgen
