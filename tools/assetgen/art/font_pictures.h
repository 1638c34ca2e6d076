// The game's bitmap font, also used to letter the title and panel pictures.
#pragma once
#include <string>

#include "raster/canvas.h"
#include "raster/shading.h"

namespace assetgen {

const Ramp& fontFace(int style);               // styles 1–3
Canvas glyph(int index, const Ramp& face);     // glyph 0–41, 16 × 16
int glyphIndex(char ch);                       // −1 for characters without a glyph
// Letters text at (x, y), 13 px per character times scale; characters without a glyph leave a gap.
void writeText(Canvas& c, int x, int y, const std::string& text, int style, int scale = 1);

}  // namespace assetgen
