// Writing pictures through FreeImage: 24-bit BMP for the game (empty pixels become black, the mask colour)
// and PNG for the contact sheet.
#pragma once
#include <string>

#include "raster/canvas.h"

namespace assetgen {

// Both return false (with the reason on stderr) when the file cannot be written.
bool writeBmp(const Canvas& canvas, const std::string& path);
bool writePng(const Canvas& canvas, const std::string& path);

}  // namespace assetgen
