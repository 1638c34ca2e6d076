#include <gtest/gtest.h>

#include <memory>

#include "canvas_picture.h"
#include "graphics/primitives.h"

namespace {

using Picture = std::vector<std::string>;
using CanvasPtr = std::unique_ptr<Canvas>;

// A source canvas whose pixels are white ('#') or black ('.') as drawn.
CanvasPtr drawnCanvas(const Picture& rows, int depth = 32) {
    CanvasPtr c(newCanvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), depth));
    c->lock();
    for (int y = 0; y < c->height(); ++y)
        for (int x = 0; x < c->width(); ++x) c->setPixelFast(x, y, rows[y][x] == '#' ? 0xFFFFFFFF : 0xFF000000);
    c->unlock();
    return c;
}

}  // namespace

TEST(Canvas, ViewportIsTheVisiblePartOfTheRectangle) {
    CanvasPtr c(newCanvas(20, 10));
    EXPECT_TRUE(c->setViewport(-5, 2, 10, 100));
    EXPECT_EQ(c->viewport().left, 0);
    EXPECT_EQ(c->viewport().top, 2);
    EXPECT_EQ(c->viewport().right, 5);
    EXPECT_EQ(c->viewport().bottom, 10);
    EXPECT_FALSE(c->setViewport(30, 0, 5, 5));
    EXPECT_TRUE(c->viewport().empty());
    drawRect(*c, 0, 0, 20, 10, true);
    clearViewport(*c);
    EXPECT_EQ(picture(*c), Picture(10, std::string(20, '.'))) << "an empty viewport draws nothing";
}

TEST(Canvas, ColoursInA565Canvas) {
    CanvasPtr c(newCanvas(4, 4, 16));
    c->setColor(0xFFFFFFFF);
    EXPECT_EQ(c->color(), 0xFFF8FCF8u);
    c->setColor(0x00000000);
    EXPECT_EQ(c->colorArgb(), 0xFF000000u) << "alpha is forced";
    EXPECT_EQ(c->maskColor(), 0xFF000000u) << "black mask colour read back in a format without alpha";
}

TEST(Canvas, KeyedBlitLeavesTheTargetWhereTheSourceIsTheMaskColour) {
    for (int depth : {16, 24, 32}) {
        CanvasPtr sprite = drawnCanvas({"#.#", ".#.", "#.#"}, depth);
        CanvasPtr target(newCanvas(5, 3, depth));
        target->setColor(0xFF0000F8);  // exact in every depth
        drawRect(*target, 0, 0, 5, 3, true);
        target->blit(1, 0, *sprite, 0, 0, 3, 3, false);
        EXPECT_EQ(picture(*target, 0xFF0000F8), (Picture{"#.#.#", "##.##", "#.#.#"})) << depth;
        target->blit(1, 0, *sprite, 0, 0, 3, 3, true);
        EXPECT_EQ(picture(*target, 0xFF000000), (Picture{"..#..", ".#.#.", "..#.."})) << depth;
    }
}

TEST(Canvas, BlitIsClippedByTheViewportAndTheSourceBounds) {
    CanvasPtr sprite = drawnCanvas({"#...", ".#..", "..#.", "...#"});
    CanvasPtr target(newCanvas(6, 6));
    target->setViewport(2, 1, 3, 4);
    target->setOrigin(1, 0);
    sprite->setHandle(1, 1);
    // Lands at (0, -1) .. (6, 3): the parts left of column 2 and above row 1 are cut and the source moves
    // with them, so sprite pixels (2, 2) and (3, 3) land at (2, 1) and (3, 2); the source rectangle also
    // runs past the sprite's right edge.
    target->blit(0, 0, *sprite, 0, 0, 6, 4, true);
    EXPECT_EQ(picture(*target), (Picture{"......", "..#...", "...#..", "......", "......", "......"}));
}

TEST(Canvas, OverlappingCopyWithinOneCanvas) {
    CanvasPtr c = drawnCanvas({"##..", "#...", "....", "...."});
    c->blit(1, 1, *c, 0, 0, 3, 3, true);
    EXPECT_EQ(picture(*c), (Picture{"##..", "###.", ".#..", "...."}));
    CanvasPtr k = drawnCanvas({"##..", "#...", "....", "...."});
    k->blit(1, 1, *k, 0, 0, 3, 3, false);
    EXPECT_EQ(picture(*k), (Picture{"##..", "###.", ".#..", "...."}));
}

TEST(Canvas, CollisionMaskFollowsDrawingAndTheOutermostUnlock) {
    CanvasPtr c(newCanvas(40, 2));
    c->setColor(0xFF0000FF);
    plotPixel(*c, 33, 1);
    const uint32_t* mask = c->collisionMask();
    EXPECT_EQ(mask[c->maskWordsPerRow() + 1], 0x40000000u);
    EXPECT_EQ(mask[1] | mask[0] | mask[2], 0u);
    plotPixel(*c, 0, 0);
    EXPECT_EQ(mask[0], 0x80000000u) << "markModified refreshes the drawn rectangle";

    c->lock();
    c->lock();
    c->setPixelFast(31, 0, 0xFFFFFFFF);
    c->unlock();
    EXPECT_EQ(mask[0], 0x80000000u) << "not before the outermost unlock";
    c->unlock();
    EXPECT_EQ(mask[0], 0x80000001u);
    EXPECT_EQ(c->lockCount(), 0);
}

TEST(Canvas, CollisionMaskIgnoresAlphaAndComparesWithTheMaskColour) {
    CanvasPtr c(Canvas::create(2, 1, PixelFormat::fromMasks(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF)));
    c->setMaskColor(0x00FF00FF);
    c->lock();
    c->setPixelFast(0, 0, 0x12FF00FF);
    c->setPixelFast(1, 0, 0xFFFF00FE);
    c->unlock();
    EXPECT_EQ(c->collisionMask()[0], 0x40000000u);
}
