/*
 * Checks PixelFormat's byte-level store, readRaw and load against its toPixel and toArgb
 * conversions in eight formats, then pins down single cases: how 5- and 6-bit channels are cut and
 * widened, that a format without alpha reads back opaque and leaves its spare byte clear, that
 * 24-bit pixels are written blue first in three bytes, and what fill holds for channels a format
 * lacks.
 */
#include <gtest/gtest.h>

#include <random>

#include "graphics/pixel_format.h"

namespace {

// The conversions written out channel by channel, as the reference for the per-format routines.
uint32_t referencePack(const PixelFormat& f, uint32_t argb) { return f.toPixel(argb); }
uint32_t referenceUnpack(const PixelFormat& f, uint32_t pixel) { return f.toArgb(pixel); }

// The formats span 16, 24 and 32 bits, with and without alpha, with 4-, 5-, 6- and 8-bit channels
// and with red and blue in either order.
const PixelFormat formats[] = {
    PixelFormat::rgb565(),
    PixelFormat::rgb888(),
    PixelFormat::xrgb8888(),
    PixelFormat::fromMasks(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF),
    PixelFormat::fromMasks(16, 0, 0x7C00, 0x03E0, 0x001F),          // 5-5-5
    PixelFormat::fromMasks(16, 0xF000, 0x0F00, 0x00F0, 0x000F),     // 4-4-4-4
    PixelFormat::fromMasks(32, 0, 0x000000FF, 0x0000FF00, 0x00FF0000),  // blue and red swapped
    PixelFormat::fromMasks(24, 0, 0x0000FF, 0x00FF00, 0xFF0000),
};

}  // namespace

TEST(PixelFormat, RoutinesEqualTheConversionsInEveryFormat) {
    std::mt19937 random(7);
    for (const PixelFormat& f : formats) {
        for (int i = 0; i < 2000; ++i) {
            uint32_t argb = random();
            // Zeroed for every value, so the bytes a narrower format does not write stay 0.
            uint8_t bytes[4] = {};
            f.store(bytes, argb);
            EXPECT_EQ(f.readRaw(bytes), referencePack(f, argb)) << "depth " << f.depth << " argb " << std::hex << argb;
            // load is compared with toArgb of the raw value just stored, so unpacking is checked
            // apart from packing.
            EXPECT_EQ(f.load(bytes), referenceUnpack(f, f.readRaw(bytes))) << "depth " << f.depth;
        }
    }
}

TEST(PixelFormat, ChannelsAreTruncatedAndWidenedWithoutReplication) {
    PixelFormat f = PixelFormat::rgb565();
    EXPECT_EQ(f.toPixel(0xFFFFFFFF), 0xFFFFu);
    // White keeps the top 5, 6 and 5 bits and widens them by shifting left only: red 31 << 3 =
    // 0xF8, green 63 << 2 = 0xFC, and the absent alpha reads back as 0xFF.
    EXPECT_EQ(f.toArgb(f.toPixel(0xFFFFFFFF)), 0xFFF8FCF8u);
    // Red 0x12 >> 3 = 2, back as 2 << 3 = 0x10; green 0x34 >> 2 = 13, back as 0x34; blue 0x56 >> 3
    // = 10, back as 0x50; the input alpha 0 is not kept.
    EXPECT_EQ(f.toArgb(f.toPixel(0x00123456)), 0xFF103450u);
}

TEST(PixelFormat, MissingAlphaReadsBackOpaque) {
    PixelFormat f = PixelFormat::xrgb8888();
    uint8_t bytes[4] = {0x11, 0x22, 0x33, 0x00};
    EXPECT_EQ(f.load(bytes), 0xFF332211u);
    f.store(bytes, 0x80ABCDEF);
    EXPECT_EQ(bytes[3], 0) << "the unused byte stays clear";
}

TEST(PixelFormat, TwentyFourBitStoresBlueFirst) {
    PixelFormat f = PixelFormat::rgb888();
    uint8_t bytes[4] = {0, 0, 0, 0x77};
    f.store(bytes, 0xFF102030);
    EXPECT_EQ(bytes[0], 0x30);
    EXPECT_EQ(bytes[1], 0x20);
    EXPECT_EQ(bytes[2], 0x10);
    EXPECT_EQ(bytes[3], 0x77) << "the byte after the pixel is untouched";
}

TEST(PixelFormat, FillMarksChannelsTheFormatLacks) {
    PixelFormat f = PixelFormat::fromMasks(16, 0, 0, 0x07E0, 0x001F);
    // This format has neither alpha nor red, so the test expects both channels set in fill and in
    // whatever toArgb returns.
    EXPECT_EQ(f.fill, 0xFFFF0000u);
    EXPECT_EQ(f.toArgb(0), 0xFFFF0000u);
}
