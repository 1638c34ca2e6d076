/*
 * Builds pixel formats from channel masks and converts between them and ARGB. fromMasks works out,
 * for each channel, the shifts that toArgb and toPixel use and the fill for absent channels. It
 * also picks a store and load routine: fixed-shift ones for four exact layouts, or generic ones
 * that move each channel by the distance between its highest bit and that channel's top bit in
 * ARGB, going through readRaw and writeRaw.
 */
#include "graphics/pixel_format.h"

#include <cstring>

namespace {

// An empty mask gives 0, which also keeps the loop from running past bit 31.
int lowestBit(uint32_t mask) {
    if (!mask) return 0;
    int bit = 0;
    while (!(mask & (1u << bit))) ++bit;
    return bit;
}

// An empty mask gives 0, the same as a mask of bit 0 alone; 0xF800 gives 15.
int highestBit(uint32_t mask) {
    int bit = 0;
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i)) bit = i;
    return bit;
}

// Drop = 8 - width of the run of set bits from the lowest one, plus the channel's base.
void channelShifts(uint32_t mask, int base, uint8_t& drop, uint8_t& low) {
    // An absent channel's zero mask clears its term in toArgb and toPixel, so only fill gives it a
    // value.
    if (!mask) {
        low = 0;
        drop = static_cast<uint8_t>(base);
        return;
    }
    low = static_cast<uint8_t>(lowestBit(mask));
    uint32_t run = mask >> low;
    int width = 0;
    while (width < 32 && (run & (1u << width))) ++width;
    // Example, green of 5-6-5: mask 0x07E0 gives low 5, width 6 and drop 8 - 6 + 8 = 10, so toArgb
    // moves the six bits to ARGB bits 10..15, the top of the green byte, and toPixel takes them
    // back from there.
    drop = static_cast<uint8_t>(8 - width + base);
}

inline uint32_t shiftBy(uint32_t value, int amount) {
    if (amount > 0) return value << amount;
    if (amount < 0) return value >> -amount;
    return value;
}

inline uint32_t read16(const uint8_t* a) {
    uint16_t v;
    std::memcpy(&v, a, 2);
    return v;
}
// The byte at a is the lowest eight bits; the next two follow in the order read16 gives them.
inline uint32_t read24(const uint8_t* a) { return a[0] | (read16(a + 1) << 8); }
inline uint32_t read32(const uint8_t* a) {
    uint32_t v;
    std::memcpy(&v, a, 4);
    return v;
}
inline void write16(uint8_t* a, uint32_t v) {
    uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(a, &w, 2);
}
inline void write24(uint8_t* a, uint32_t v) {
    a[0] = static_cast<uint8_t>(v);
    write16(a + 1, v >> 8);
}
inline void write32(uint8_t* a, uint32_t v) { std::memcpy(a, &v, 4); }

// Routines for the formats displays use: fixed shifts, no per-pixel decisions.
void storeXrgb8888(const PixelFormat&, uint8_t* a, uint32_t argb) { write32(a, argb & 0x00FFFFFF); }
void storeArgb8888(const PixelFormat&, uint8_t* a, uint32_t argb) { write32(a, argb); }
// The top byte is unused in this layout, so alpha always reads back as opaque.
uint32_t loadXrgb8888(const PixelFormat&, const uint8_t* a) { return read32(a) | 0xFF000000; }
uint32_t loadArgb8888(const PixelFormat&, const uint8_t* a) { return read32(a); }
void storeRgb888(const PixelFormat&, uint8_t* a, uint32_t argb) { write24(a, argb); }
uint32_t loadRgb888(const PixelFormat&, const uint8_t* a) { return read24(a) | 0xFF000000; }
// Keeps the top 5, 6 and 5 bits of red, green and blue; ARGB red 0xFF becomes 0xF800.
void storeRgb565(const PixelFormat&, uint8_t* a, uint32_t argb) {
    write16(a, ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
}
uint32_t loadRgb565(const PixelFormat&, const uint8_t* a) {
    uint32_t v = read16(a);
    // The dropped low bits come back as zero: stored blue 0x1F reads back as 0xF8, not 0xFF.
    return ((v & 0xF800) << 8) | ((v & 0x07E0) << 5) | ((v & 0x001F) << 3) | 0xFF000000;
}

// Any other mask layout: each channel moved by the distance between its highest bit and the ARGB one.
uint32_t packGeneric(const PixelFormat& f, uint32_t argb) {
    // Example: blue mask 0x001F has highest bit 4, so ARGB is shifted right by 3 and the mask
    // keeps ARGB bits 3..7, the top five bits of blue.
    uint32_t v = (shiftBy(argb, highestBit(f.blueMask) - 7) & f.blueMask) |
                 (shiftBy(argb, highestBit(f.greenMask) - 15) & f.greenMask) |
                 (shiftBy(argb, highestBit(f.redMask) - 23) & f.redMask);
    if (f.alphaMask) v |= shiftBy(argb, highestBit(f.alphaMask) - 31) & f.alphaMask;
    return v;
}

uint32_t unpackGeneric(const PixelFormat& f, uint32_t v) {
    uint32_t argb = shiftBy(v & f.blueMask, 7 - highestBit(f.blueMask)) |
                    shiftBy(v & f.greenMask, 15 - highestBit(f.greenMask)) |
                    shiftBy(v & f.redMask, 23 - highestBit(f.redMask));
    if (f.alphaMask) argb |= shiftBy(v & f.alphaMask, 31 - highestBit(f.alphaMask));
    // fill sets each channel the format lacks to 0xFF.
    return argb | f.fill;
}

void storeGeneric(const PixelFormat& f, uint8_t* a, uint32_t argb) { f.writeRaw(a, packGeneric(f, argb)); }
uint32_t loadGeneric(const PixelFormat& f, const uint8_t* a) { return unpackGeneric(f, f.readRaw(a)); }

}  // namespace

PixelFormat PixelFormat::fromMasks(int depth, uint32_t alphaMask, uint32_t redMask, uint32_t greenMask,
                                   uint32_t blueMask) {
    PixelFormat f;
    f.depth = depth;
    // Depths below 8 still take one byte.
    f.bytesPerPixel = depth >= 8 ? depth / 8 : 1;
    f.alphaMask = alphaMask;
    f.redMask = redMask;
    f.greenMask = greenMask;
    f.blueMask = blueMask;
    if (!alphaMask) f.fill |= 0xFF000000;
    if (!redMask) f.fill |= 0x00FF0000;
    if (!greenMask) f.fill |= 0x0000FF00;
    if (!blueMask) f.fill |= 0x000000FF;
    channelShifts(alphaMask, 24, f.alphaDrop, f.alphaLow);
    channelShifts(redMask, 16, f.redDrop, f.redLow);
    channelShifts(greenMask, 8, f.greenDrop, f.greenLow);
    channelShifts(blueMask, 0, f.blueDrop, f.blueLow);

    // Only these exact masks get the fixed routines; any other layout, such as 16 bits with alpha,
    // keeps the generic pair.
    bool standardRgb = redMask == 0x00FF0000 && greenMask == 0x0000FF00 && blueMask == 0x000000FF;
    f.storeRoutine = storeGeneric;
    f.loadRoutine = loadGeneric;
    if (standardRgb && depth == 32 && alphaMask == 0) {
        f.storeRoutine = storeXrgb8888;
        f.loadRoutine = loadXrgb8888;
    } else if (standardRgb && depth == 32 && alphaMask == 0xFF000000) {
        f.storeRoutine = storeArgb8888;
        f.loadRoutine = loadArgb8888;
    } else if (standardRgb && depth == 24 && alphaMask == 0) {
        f.storeRoutine = storeRgb888;
        f.loadRoutine = loadRgb888;
    } else if (depth == 16 && alphaMask == 0 && redMask == 0xF800 && greenMask == 0x07E0 && blueMask == 0x001F) {
        f.storeRoutine = storeRgb565;
        f.loadRoutine = loadRgb565;
    }
    return f;
}

PixelFormat PixelFormat::forDepth(int depth) {
    if (depth == 16) return rgb565();
    if (depth == 24) return rgb888();
    return xrgb8888();
}

uint32_t PixelFormat::toArgb(uint32_t p) const {
    return (((p & blueMask) >> blueLow) << blueDrop) | (((p & greenMask) >> greenLow) << greenDrop) |
           (((p & redMask) >> redLow) << redDrop) | (((p & alphaMask) >> alphaLow) << alphaDrop) | fill;
}

uint32_t PixelFormat::toPixel(uint32_t a) const {
    return (((a >> blueDrop) << blueLow) & blueMask) | (((a >> greenDrop) << greenLow) & greenMask) |
           (((a >> redDrop) << redLow) & redMask) | (((a >> alphaDrop) << alphaLow) & alphaMask);
}

uint32_t PixelFormat::readRaw(const uint8_t* a) const {
    switch (depth) {
        case 16: return read16(a);
        case 24: return read24(a);
        case 32: return read32(a);
        default: return a[0];
    }
}

void PixelFormat::writeRaw(uint8_t* a, uint32_t pixel) const {
    switch (depth) {
        case 16: write16(a, pixel); break;
        case 24: write24(a, pixel); break;
        case 32: write32(a, pixel); break;
        default: a[0] = static_cast<uint8_t>(pixel); break;
    }
}
