// The back wall of each colour group: a dim, low-contrast layer behind the play, so that open space reads
// as a cave or a hall rather than as black. Every look joins every other at the tile's border; a side that
// borders plain black ends in a ragged edge (caves) or a trimmed one (built halls) fading into shadow.
#pragma once
#include <cstdint>

#include "raster/canvas.h"

namespace assetgen {

// The wall alone, filling the cell: under platforms and growths that stand in front of it.
void paintBackdropBody(Canvas& c, int ox, int oy, int group, int look);

// blackSides: exposedDown, exposedLeft, exposedRight of the tile catalogue.
void paintBackdrop(Canvas& c, int ox, int oy, int group, uint8_t blackSides, int look);

}  // namespace assetgen
