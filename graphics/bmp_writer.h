// Writes a canvas as an uncompressed 24-bit BMP file (rows bottom-up, blue-green-red, rows padded to four
// bytes): how SaveBuffer and SaveImage store pictures.
#pragma once
#include <string>

class Canvas;

// True when the file could be created and every byte was written.
bool saveCanvasBmp(Canvas& canvas, const std::string& path);
