// Keyed drawing of canvases that keep opaque spans (image frames) against a per-pixel reference: random
// pictures in every pixel format, random mask colours, placements, handles, origins, viewports and source
// rectangles, and random changes to the source between draws, which its spans must follow.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/primitives.h"

namespace {

using CanvasPtr = std::unique_ptr<Canvas>;

const PixelFormat formats[] = {
    PixelFormat::xrgb8888(), PixelFormat::rgb888(), PixelFormat::rgb565(),
    PixelFormat::fromMasks(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF),  // alpha: a pixel differs in any of its bits
};

// Few colours, so that runs of the mask colour and of others both occur; alpha varies in formats with it.
uint32_t randomColour(std::mt19937& random) {
    static const uint32_t palette[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0x7F000000, 0xFF00FF00};
    return palette[random() % 5];
}

void paintRandomly(Canvas& c, std::mt19937& random) {
    c.lock();
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) c.setPixelFast(x, y, randomColour(random));
    c.unlock();
}

std::vector<uint8_t> bytesOf(const Canvas& c) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < c.height(); ++y)
        bytes.insert(bytes.end(), c.pixelAddress(0, y), c.pixelAddress(0, y) + c.width() * c.format().bytesPerPixel);
    return bytes;
}

// The keyed copy pixel by pixel: each pixel of the width x height source area that lies inside the source
// and lands inside the target's viewport is copied unless its raw value is the mask pixel.
std::vector<uint8_t> referenceDraw(const Canvas& target, int x, int y, const Canvas& source, int sourceX, int sourceY,
                                   int width, int height) {
    std::vector<uint8_t> result = bytesOf(target);
    int bpp = target.format().bytesPerPixel;
    uint32_t key = source.maskPixel() & (bpp == 4 ? 0xFFFFFFFFu : (1u << (8 * bpp)) - 1);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            int sx = sourceX + i, sy = sourceY + j;
            int tx = x + target.originX() - source.handleX() + i, ty = y + target.originY() - source.handleY() + j;
            if (!source.bounds().contains(sx, sy) || !target.viewport().contains(tx, ty)) continue;
            uint32_t raw = source.format().readRaw(source.pixelAddress(sx, sy));
            if (raw != key) std::memcpy(&result[(size_t(ty) * target.width() + tx) * bpp], &raw, bpp);
        }
    return result;
}

// A random keyed draw of source onto target, checked against the reference.
void drawAndCompare(Canvas& target, Canvas& source, std::mt19937& random, const std::string& context) {
    auto in = [&random](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
    target.setOrigin(in(-8, 8), in(-8, 8));
    target.setViewport(in(-10, target.width()), in(-10, target.height()), in(0, target.width() + 10), in(0, target.height() + 10));
    source.setHandle(in(-5, source.width()), in(-5, source.height()));
    int x = in(-source.width() - 10, target.width() + 10), y = in(-source.height() - 10, target.height() + 10);
    bool whole = random() % 2;
    int sx = whole ? 0 : in(-5, source.width()), sy = whole ? 0 : in(-5, source.height());
    int w = whole ? source.width() : in(-2, source.width() + 5), h = whole ? source.height() : in(-2, source.height() + 5);
    std::vector<uint8_t> expected = referenceDraw(target, x, y, source, sx, sy, w, h);
    target.blit(x, y, source, sx, sy, w, h, false);
    ASSERT_EQ(bytesOf(target), expected) << context << ": at " << x << "," << y << " part " << sx << "," << sy << " "
                                         << w << "x" << h << " depth " << target.format().depth;
}

}  // namespace

TEST(OpaqueSpans, KeyedDrawingEqualsThePerPixelReference) {
    std::mt19937 random(20);
    for (const PixelFormat& format : formats)
        for (int trial = 0; trial < 60; ++trial) {
            // Every fourth source is wide enough for runs of over a kilobyte, which are copied another way.
            bool wide = trial % 4 == 0;
            CanvasPtr source(Canvas::create(1 + random() % (wide ? 400 : 70), 1 + random() % 12, format));
            CanvasPtr target(Canvas::create(wide ? 420 : 60, 30, format));
            paintRandomly(*source, random);
            paintRandomly(*target, random);
            source->setMaskColor(randomColour(random));
            source->keepOpaqueSpans();
            ASSERT_TRUE(source->keepsOpaqueSpans());
            for (int draw = 0; draw < 8; ++draw) drawAndCompare(*target, *source, random, "fresh spans");
        }
}

TEST(OpaqueSpans, FollowEveryChangeOfTheSource) {
    std::mt19937 random(7);
    for (const PixelFormat& format : formats) {
        CanvasPtr source(Canvas::create(45, 20, format));
        CanvasPtr other(Canvas::create(30, 10, format));
        CanvasPtr target(Canvas::create(70, 40, format));
        paintRandomly(*source, random);
        paintRandomly(*other, random);
        paintRandomly(*target, random);
        source->keepOpaqueSpans();
        auto in = [&random](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
        for (int step = 0; step < 200; ++step) {
            source->setOrigin(0, 0);
            source->setHandle(0, 0);
            source->setViewport(0, 0, source->width(), source->height());
            source->setColor(randomColour(random));
            std::string change;
            switch (step % 8) {
                case 0: change = "rectangle"; drawRect(*source, in(-5, 45), in(-5, 20), in(0, 20), in(0, 8), random() % 2); break;
                case 1: change = "line"; drawLine(*source, in(-5, 50), in(-5, 25), in(-5, 50), in(-5, 25)); break;
                case 2: change = "pixel"; writePixel(*source, in(0, 44), in(0, 19), randomColour(random)); break;
                case 3:
                    change = "locked pixels";
                    source->lock();
                    for (int i = 0; i < 5; ++i) source->setPixelFast(in(0, 44), in(0, 19), randomColour(random));
                    source->unlock();
                    break;
                case 4: change = "copied pixel"; copyPixelFast(*other, in(0, 29), in(0, 9), *source, in(0, 44), in(0, 19)); break;
                case 5:
                    change = "drawn into";
                    other->setMaskColor(randomColour(random));
                    source->blit(in(-20, 40), in(-8, 18), *other, 0, 0, 30, 10, random() % 2);
                    break;
                case 6: change = "drawn onto itself"; source->blit(in(-5, 5), in(-3, 3), *source, 0, 0, 45, 20, false); break;
                default: change = "mask colour"; source->setMaskColor(randomColour(random)); break;
            }
            drawAndCompare(*target, *source, random, change);
        }
    }
}
