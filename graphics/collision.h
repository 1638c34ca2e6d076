// Overlap tests of rectangles and pixel-exact tests of canvases. A canvas tested at (x, y) lies at
// (x - handleX, y - handleY); no origin or viewport takes part. Pixel-exact tests compare the canvases'
// collision masks 32 pixels at a time, building a mask the first time a canvas is tested.
#pragma once
#include <cstdint>

class Canvas;

// True when the rectangles share a pixel; sizes are taken as given, so rectangles that only touch do not
// overlap and a zero-sized rectangle strictly inside another does.
inline bool rectsOverlap(int64_t ax, int64_t ay, int64_t aw, int64_t ah, int64_t bx, int64_t by, int64_t bw,
                         int64_t bh) {
    return bx < ax + aw && ax < bx + bw && by < ay + ah && ay < by + bh;
}

// Canvas a at (ax, ay) against canvas b at (bx, by): their boxes overlap and, unless boxesOnly, some pixel
// that differs from the mask colour in both lies at the same place.
bool canvasesCollide(Canvas& a, int ax, int ay, Canvas& b, int bx, int by, bool boxesOnly);

// The canvas at (x, y) against a rectangle: the box overlaps it and, unless boxOnly, a pixel that differs
// from the mask colour lies inside it.
bool canvasRectCollide(Canvas& canvas, int x, int y, int rectX, int rectY, int rectWidth, int rectHeight,
                       bool boxOnly);
