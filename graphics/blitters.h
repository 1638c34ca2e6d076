// The hot loops under every canvas fill and copy: solid fills, solid, stretched and colour-keyed copies of
// rectangles of 2-, 3- or 4-byte pixels, specialised per pixel size and vectorised with SSE2 where it pays,
// and copies of the opaque spans of a sprite's rows.
#pragma once
#include <cstdint>
#include <vector>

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

// A run of opaque pixels: bytes start .. end - 1 of a row, counted from the row's first byte.
struct PixelSpan {
    int32_t row, start, end;
};

// The spans of a picture whose rows are rowBytes long, row by row and left to right in each row: row y's
// are spans[first[y]] .. spans[first[y + 1] - 1].
struct SpanRows {
    const PixelSpan* spans;
    const uint32_t* first;
    int rowBytes;
};

// The runs of pixels of row y that differ from key (compared as copyPixelsKeyed compares them), appended
// to spans.
void findOpaqueSpans(const uint8_t* row, int y, int bytesPerPixel, int width, uint32_t key,
                     std::vector<PixelSpan>& spans);

// Copies the parts of the spans that lie in an area of the picture the spans describe: rows top .. top +
// height - 1, bytes left .. left + bytes - 1 of each. source points at the area's first byte, target at
// where it goes. The areas must not overlap.
void copyPixelSpans(PixelRect target, ConstPixelRect source, SpanRows rows, int left, int top, int bytes, int height);
