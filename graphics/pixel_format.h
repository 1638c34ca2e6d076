// Pixel formats of canvases: 16-, 24- or 32-bit pixels described by channel masks, the conversions between
// 32-bit ARGB colours and pixel values, and one load and one store routine chosen per format so that the
// per-pixel paths carry no branching on the format.
#pragma once
#include <cstdint>

struct PixelFormat;

using StoreRoutine = void (*)(const PixelFormat& format, uint8_t* address, uint32_t argb);
using LoadRoutine = uint32_t (*)(const PixelFormat& format, const uint8_t* address);

struct PixelFormat {
    int depth = 0;          // bits per pixel: 16, 24 or 32 (anything else is one byte per pixel)
    int bytesPerPixel = 0;  // depth / 8, at least 1
    uint32_t alphaMask = 0, redMask = 0, greenMask = 0, blueMask = 0;
    uint32_t fill = 0;      // bits forced to one in every ARGB value read back (channels the format lacks)
    uint8_t alphaDrop = 0, alphaLow = 0, redDrop = 0, redLow = 0;
    uint8_t greenDrop = 0, greenLow = 0, blueDrop = 0, blueLow = 0;
    StoreRoutine storeRoutine = nullptr;
    LoadRoutine loadRoutine = nullptr;

    static PixelFormat fromMasks(int depth, uint32_t alphaMask, uint32_t redMask, uint32_t greenMask,
                                 uint32_t blueMask);
    // The formats displays are opened in: 5-6-5, 8-8-8 packed in three bytes, and 8-8-8 in a 32-bit word.
    static PixelFormat rgb565() { return fromMasks(16, 0, 0xF800, 0x07E0, 0x001F); }
    static PixelFormat rgb888() { return fromMasks(24, 0, 0xFF0000, 0x00FF00, 0x0000FF); }
    static PixelFormat xrgb8888() { return fromMasks(32, 0, 0xFF0000, 0x00FF00, 0x0000FF); }
    static PixelFormat forDepth(int depth);  // one of the three above; 32 bits for any other depth

    uint32_t toPixel(uint32_t argb) const;
    uint32_t toArgb(uint32_t pixel) const;
    void store(uint8_t* address, uint32_t argb) const { storeRoutine(*this, address, argb); }
    uint32_t load(const uint8_t* address) const { return loadRoutine(*this, address); }

    // The raw pixel value at address, in the low bits (no conversion).
    uint32_t readRaw(const uint8_t* address) const;
    void writeRaw(uint8_t* address, uint32_t pixel) const;
};
