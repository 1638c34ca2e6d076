// The vectorised fills and copies against plain per-pixel loops, over sizes and offsets that cover the
// unaligned heads, the vector bodies and the tails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/blitters.h"

namespace {

struct Buffer {
    int pitch;
    std::vector<uint8_t> bytes;
    Buffer(int width, int height, int bpp, std::mt19937& random) : pitch(width * bpp + 5), bytes(size_t(pitch) * height) {
        for (auto& b : bytes) b = static_cast<uint8_t>(random() & 3);  // few values, so keys often match
    }
};

uint32_t readPixel(const uint8_t* p, int bpp) {
    uint32_t v = 0;
    std::memcpy(&v, p, bpp);
    return v;
}

void referenceFill(uint8_t* t, int pitch, int bpp, int w, int h, uint32_t pixel) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(t + y * pitch + x * bpp, &pixel, bpp);
}

void referenceKeyed(uint8_t* t, int tp, const uint8_t* s, int sp, int bpp, int w, int h, uint32_t key) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = readPixel(s + y * sp + x * bpp, bpp);
            if (v != key) std::memcpy(t + y * tp + x * bpp, &v, bpp);
        }
}

// Each target pixel takes the source pixel under its centre, computed in floating point.
void referenceStretch(uint8_t* t, int tp, int tw, int th, const uint8_t* s, int sp, int sw, int sh, int bpp) {
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            int sx = static_cast<int>((x + 0.5) * sw / tw), sy = static_cast<int>((y + 0.5) * sh / th);
            std::memcpy(t + y * tp + x * bpp, s + sy * sp + sx * bpp, bpp);
        }
}

}  // namespace

TEST(Blitters, StretchedCopiesEqualThePerPixelReference) {
    std::mt19937 random(5);
    for (int bpp : {1, 2, 3, 4}) {
        for (int trial = 0; trial < 200; ++trial) {
            int sw = 1 + random() % 40, sh = 1 + random() % 12, tw = 1 + random() % 90, th = 1 + random() % 30;
            if (trial < 4) tw = sw, th = sh;  // the same size: a plain copy
            Buffer source(sw, sh, bpp, random), target(tw, th, bpp, random);
            for (auto& b : source.bytes) b = static_cast<uint8_t>(random());
            Buffer expected = target;
            stretchPixels({target.bytes.data(), target.pitch}, tw, th, {source.bytes.data(), source.pitch}, sw, sh, bpp);
            referenceStretch(expected.bytes.data(), expected.pitch, tw, th, source.bytes.data(), source.pitch, sw, sh, bpp);
            ASSERT_EQ(target.bytes, expected.bytes) << "bpp " << bpp << " " << sw << "x" << sh << " to " << tw << "x" << th;
        }
    }
}

// Rows of whole frames, as canvases lay them out (pixel-aligned, and in one block where the pitch is the
// row's length): long 32-bit fills take the string store.
TEST(Blitters, LongFillsEqualThePerPixelReference) {
    std::mt19937 random(5);
    for (int bpp : {2, 3, 4})
        for (int w : {511, 512, 640, 1001})
            for (int offset : {0, 1, 3})
                for (int extra : {0, 16}) {  // without offset or gap the rows are one contiguous block
                    int h = 3, pitch = (w + offset) * bpp + extra;
                    std::vector<uint32_t> words((size_t(pitch) * h + 3) / 4 + 1);  // 4-byte aligned
                    auto* target = reinterpret_cast<uint8_t*>(words.data());
                    for (int i = 0; i < pitch * h; ++i) target[i] = static_cast<uint8_t>(random());
                    std::vector<uint8_t> expected(target, target + pitch * h);
                    uint32_t pixel = random() & (bpp == 4 ? 0xFFFFFFFF : (1u << (bpp * 8)) - 1);
                    fillPixels({target + offset * bpp, pitch}, bpp, w, h, pixel);
                    referenceFill(expected.data() + offset * bpp, pitch, bpp, w, h, pixel);
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), target))
                        << "bpp " << bpp << " w " << w << " offset " << offset << " extra " << extra;
                }
}

TEST(Blitters, FastPathsEqualThePerPixelReference) {
    std::mt19937 random(11);
    for (int bpp : {2, 3, 4}) {
        uint32_t keyMask = bpp == 4 ? 0xFFFFFFFF : (1u << (bpp * 8)) - 1;
        for (int trial = 0; trial < 300; ++trial) {
            int w = 1 + random() % 70, h = 1 + random() % 5, offset = random() % 9;
            Buffer target(w + 9, h, bpp, random), source(w + 9, h, bpp, random);
            Buffer expected = target;
            uint32_t pixel = random() & keyMask;
            uint8_t* t = target.bytes.data() + offset * bpp;
            uint8_t* e = expected.bytes.data() + offset * bpp;

            fillPixels({t, target.pitch}, bpp, w, h, pixel);
            referenceFill(e, expected.pitch, bpp, w, h, pixel);
            ASSERT_EQ(target.bytes, expected.bytes) << "fill bpp " << bpp << " w " << w;

            // Keys made of the same few byte values as the source, so that some pixels match.
            uint32_t key = 0;
            std::memcpy(&key, source.bytes.data() + bpp * (random() % w), bpp);
            copyPixelsKeyed({t, target.pitch}, {source.bytes.data(), source.pitch}, bpp, w, h, key);
            referenceKeyed(e, expected.pitch, source.bytes.data(), source.pitch, bpp, w, h, key);
            ASSERT_EQ(target.bytes, expected.bytes) << "keyed bpp " << bpp << " w " << w;

            copyPixels({t, target.pitch}, {source.bytes.data(), source.pitch}, bpp, w, h);
            referenceKeyed(e, expected.pitch, source.bytes.data(), source.pitch, bpp, w, h, 0xFFFFFFFF);
            ASSERT_EQ(target.bytes, expected.bytes) << "copy bpp " << bpp << " w " << w;
        }
    }
}

TEST(Blitters, OverlappingCopyReadsTheSourceFirst) {
    // A 6 x 6 block of 4-byte pixels numbered by position, copied one pixel down and right onto itself.
    const int pitch = 6 * 4;
    std::vector<uint32_t> pixels(36);
    for (int i = 0; i < 36; ++i) pixels[i] = i;
    auto* base = reinterpret_cast<uint8_t*>(pixels.data());
    copyPixels({base + pitch + 4, pitch}, {base, pitch}, 4, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixels[(y + 1) * 6 + x + 1], uint32_t(y * 6 + x));
    copyPixels({base, pitch}, {base + pitch + 4, pitch}, 4, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixels[y * 6 + x], uint32_t(y * 6 + x));
}
