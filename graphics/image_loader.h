// Pictures read from files that programs name: decoded with FreeImage into a new canvas of the display.
#pragma once
#include <string>

class Canvas;
class GraphicsDisplay;

// The picture in programPath (resolved as every program path is), as a canvas of the display in its
// format, rows top first, every pixel opaque. The format is found from the file's contents, else from the
// text after the first "." of the name. Null when the file is missing, unreadable or not a picture, when
// it is damaged (the decoder fails, complains, or runs out of file), when it claims more than 32 M pixels,
// or when the canvas cannot be made.
Canvas* loadPictureCanvas(GraphicsDisplay& display, const std::string& programPath, int flags = 0);
