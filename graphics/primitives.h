// Drawing primitives on a canvas, in drawing coordinates (the canvas's origin is added, its viewport
// clips), in the canvas's drawing or clear colour.
#pragma once
#include <cstdint>

class Canvas;

void clearViewport(Canvas& canvas);  // Cls: the viewport in the clear colour
void plotPixel(Canvas& canvas, int x, int y);
void drawLine(Canvas& canvas, int x1, int y1, int x2, int y2);  // both end points included
void drawRect(Canvas& canvas, int x, int y, int width, int height, bool solid);
void drawOval(Canvas& canvas, int x, int y, int width, int height, bool solid);

// Clipped, locking single-pixel access; a read outside the viewport gives the mask colour.
uint32_t readPixel(Canvas& canvas, int x, int y);
void writePixel(Canvas& canvas, int x, int y, uint32_t argb);
// Copies the raw pixel between two canvases of one format when both positions are inside the viewports.
// The change counts as a modification of the target (its collision mask and the window refresh see it).
void copyPixel(Canvas& source, int sourceX, int sourceY, Canvas& target, int targetX, int targetY);
// The same at surface coordinates, without viewports or locking; the positions must be inside both.
void copyPixelFast(Canvas& source, int sourceX, int sourceY, Canvas& target, int targetX, int targetY);
