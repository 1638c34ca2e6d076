// Pictures read from files that programs name: decoded with FreeImage into a new canvas of the display.
#pragma once
#include <string>

class Canvas;
class GraphicsDisplay;

// The picture in programPath (resolved as every program path is), as a canvas of the display in its
// format, rows top first, every pixel opaque. The format is found from the file's contents, else from the
// text after the first "." of the name. Null when the file is missing, unreadable, not a picture, corrupt,
// larger than a canvas may be, or the canvas cannot be made.
Canvas* loadPictureCanvas(GraphicsDisplay& display, const std::string& programPath, int flags = 0);
