// The hot loops under every canvas fill and copy: solid fills, solid, stretched and colour-keyed copies of
// rectangles of 2-, 3- or 4-byte pixels, specialised per pixel size and vectorised with SSE2 where it pays.
#pragma once
#include <cstdint>

struct PixelRect {
    uint8_t* pixels;  // first byte of the rectangle's top-left pixel
    int pitch;        // bytes from one row to the next
};

struct ConstPixelRect {
    const uint8_t* pixels;
    int pitch;
};

// Fills width x height pixels with one pixel value.
void fillPixels(PixelRect target, int bytesPerPixel, int width, int height, uint32_t pixel);

// Copies width x height pixels; the two areas may overlap (the copy reads as if the source came first).
void copyPixels(PixelRect target, ConstPixelRect source, int bytesPerPixel, int width, int height);

// Copies a sourceWidth x sourceHeight area stretched (or shrunk) to targetWidth x targetHeight: each target
// pixel takes the source pixel under its centre. The areas must not overlap.
void stretchPixels(PixelRect target, int targetWidth, int targetHeight, ConstPixelRect source, int sourceWidth,
                   int sourceHeight, int bytesPerPixel);

// Copies every pixel that differs from key; pixels equal to key leave the target unchanged. The areas
// must not overlap.
void copyPixelsKeyed(PixelRect target, ConstPixelRect source, int bytesPerPixel, int width, int height,
                     uint32_t key);
