/*
 * Checks the canvas against pictures written as text: viewport clipping, colour rounding in a
 * 16-bit format, keyed and solid blits and their clipping, copies of a canvas onto itself, and the
 * collision mask. Sources come from drawnCanvas, and results are read back through picture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "canvas_picture.h"
#include "graphics/primitives.h"

namespace {

using Picture = std::vector<std::string>;
using CanvasPtr = std::unique_ptr<Canvas>;

// A source canvas whose pixels are white ('#') or black ('.') as drawn.
CanvasPtr drawnCanvas(const Picture& rows, int depth = 32) {
    // The width comes from the first row and the height from the row count, so the rows must be
    // non-empty and all the same length.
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
    // Only columns 0 to 5 of the rectangle are on the canvas, and its rows stop at the height of
    // 10, but something remains, so the call returns true.
    EXPECT_TRUE(c->setViewport(-5, 2, 10, 100));
    EXPECT_EQ(c->viewport().left, 0);
    EXPECT_EQ(c->viewport().top, 2);
    EXPECT_EQ(c->viewport().right, 5);
    EXPECT_EQ(c->viewport().bottom, 10);
    EXPECT_FALSE(c->setViewport(30, 0, 5, 5));
    EXPECT_TRUE(c->viewport().empty());
    // With the viewport empty, both the filled rectangle and the clear are clipped away, so no
    // pixel becomes white.
    drawRect(*c, 0, 0, 20, 10, true);
    clearViewport(*c);
    EXPECT_EQ(picture(*c), Picture(10, std::string(20, '.'))) << "an empty viewport draws nothing";
}

TEST(Canvas, ColoursInA565Canvas) {
    CanvasPtr c(newCanvas(4, 4, 16));
    c->setColor(0xFFFFFFFF);
    // White is rounded to 5-6-5: red and blue keep their top five bits (0xFF becomes 0xF8), and
    // green keeps its top six (0xFF becomes 0xFC).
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
        // With false, black sprite pixels leave the blue showing, so the sprite row "#.#" gives
        // ".#." on columns 1 to 3; with true below, black is copied too.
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
    // The viewport keeps columns 2 to 4 and rows 1 to 4. Target (4, 3) would take sprite pixel (4,
    // 4), which lies past the sprite, so only the two diagonal pixels remain.
    EXPECT_EQ(picture(*target), (Picture{"......", "..#...", "...#..", "......", "......", "......"}));
}

TEST(Canvas, OverlappingCopyWithinOneCanvas) {
    CanvasPtr c = drawnCanvas({"##..", "#...", "....", "...."});
    // The source is read before it is overwritten, so row 2 gets the old row 1 "#.." as ".#..".
    // Copying row by row in place would have carried the new row 1 down as ".###".
    c->blit(1, 1, *c, 0, 0, 3, 3, true);
    EXPECT_EQ(picture(*c), (Picture{"##..", "###.", ".#..", "...."}));
    CanvasPtr k = drawnCanvas({"##..", "#...", "....", "...."});
    k->blit(1, 1, *k, 0, 0, 3, 3, false);
    EXPECT_EQ(picture(*k), (Picture{"##..", "###.", ".#..", "...."}));
}

TEST(Canvas, CollisionMaskFollowsDrawingAndTheOutermostUnlock) {
    CanvasPtr c(newCanvas(70, 2));
    c->setColor(0xFF0000FF);
    plotPixel(*c, 66, 1);
    // The reference stays valid, and later drawing updates this same mask. A 70-pixel row takes
    // two 64-bit words, so x 66 is bit 2 of word 1.
    const CollisionMask& mask = c->collisionMask();
    EXPECT_EQ(mask.row(1)[1], uint64_t(1) << 2);
    EXPECT_EQ(mask.row(0)[0] | mask.row(0)[1] | mask.row(1)[0], 0u);
    EXPECT_EQ(mask.box().left, 66);
    plotPixel(*c, 0, 0);
    EXPECT_EQ(mask.row(0)[0], 1u) << "markModified refreshes the drawn rectangle";

    c->lock();
    c->lock();
    c->setPixelFast(63, 0, 0xFFFFFFFF);
    c->unlock();
    EXPECT_EQ(mask.row(0)[0], 1u) << "not before the outermost unlock";
    c->unlock();
    EXPECT_EQ(mask.row(0)[0], 1u | uint64_t(1) << 63);
    EXPECT_EQ(c->lockCount(), 0);
    // The box follows at the next use of the mask, growing and shrinking.
    EXPECT_EQ(c->collisionMask().box().left, 0);
    EXPECT_EQ(c->collisionMask().box().top, 0);
    // Black is the mask colour here, so plotting it clears bits. With (0, 0) and (63, 0) cleared,
    // only (66, 1) is left, and the box shrinks to it, its right and bottom edges one past the
    // pixel.
    c->setColor(0xFF000000);
    plotPixel(*c, 0, 0);
    plotPixel(*c, 63, 0);
    EXPECT_EQ(c->collisionMask().box().left, 66);
    EXPECT_EQ(c->collisionMask().box().top, 1);
    EXPECT_EQ(c->collisionMask().box().right, 67);
    EXPECT_EQ(c->collisionMask().box().bottom, 2);
}

TEST(Canvas, CollisionMaskIgnoresAlphaAndComparesWithTheMaskColour) {
    CanvasPtr c(Canvas::create(2, 1, PixelFormat::fromMasks(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF)));
    c->setMaskColor(0x00FF00FF);
    c->lock();
    c->setPixelFast(0, 0, 0x12FF00FF);
    c->setPixelFast(1, 0, 0xFFFF00FE);
    c->unlock();
    // Pixel 0 differs from the mask colour only in alpha, so its bit stays clear. Pixel 1 differs
    // in blue and sets bit 1, which gives 2.
    EXPECT_EQ(c->collisionMask().row(0)[0], 2u);
}
