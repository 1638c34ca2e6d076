// The colour groups' terrain: rock blocks shaped by their open sides, ledges, hanging growths, back walls
// and pillars, each painted into a 64 × 48 cell. Textures wrap around the cell so neighbouring blocks join.
#pragma once
#include <cstdint>

#include "raster/canvas.h"

namespace assetgen {

void paintRock(Canvas& c, int ox, int oy, int group, uint8_t exposure, int variant);
void paintLedge(Canvas& c, int ox, int oy, int group, int variant);
void paintHanging(Canvas& c, int ox, int oy, int group, int variant);
void paintBackWall(Canvas& c, int ox, int oy, int group, int variant);
void paintPillar(Canvas& c, int ox, int oy, int group);

// The body texture alone (no edges), with a brightness offset: for set pieces cut into rock.
void paintRockBody(Canvas& c, int ox, int oy, int w, int h, int group, float brightness);

}  // namespace assetgen
