/*
 * Checks the drawing primitives on small canvases by comparing the grids that picture renders, one
 * string per row, with expected grids: lines, rectangles and ovals clipped to the canvas and
 * viewport, clearing of the viewport, pixel reads, writes and copies through the origin, the exact
 * bytes saveCanvasBmp writes, and that a copied pixel raises the target's modCount and reaches its
 * collision mask.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "canvas_picture.h"
#include "graphics/bmp_writer.h"
#include "graphics/primitives.h"

namespace {

using Picture = std::vector<std::string>;
using CanvasPtr = std::unique_ptr<Canvas>;

// Collects the '#' cells of picture's rows top to bottom and left to right, the order in which the
// Line cases list their pixels.
std::vector<std::pair<int, int>> setPixels(Canvas& c) {
    std::vector<std::pair<int, int>> points;
    Picture rows = picture(c);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (rows[y][x] == '#') points.push_back({x, y});
    return points;
}

}  // namespace

TEST(Line, SetsTheBresenhamPixelsBetweenBothEnds) {
    struct Case {
        int x1, y1, x2, y2;
        std::vector<std::pair<int, int>> pixels;  // (x, y), by row, then column
    };
    // The first two cases show that ends matter: from (0,0) to (4,2) the halfway row at x = 1 goes
    // to y = 1, while from (4,2) back to (0,0) it goes to y = 0, so a tie steps towards the end
    // point.
    const Case cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {1, 0, 1, 3, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {0, 3, 3, 0, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        {2, 0, 0, 4, {{2, 0}, {1, 1}, {1, 2}, {0, 3}, {0, 4}}},
        {-2, 1, 7, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},  // cut at the last column
        {0, -1, 5, -1, {}},                                                 // wholly above
        {-4, 5, 2, -1, {{1, 0}, {0, 1}}},                                   // crossing a corner
    };
    for (const Case& c : cases) {
        // A fresh 6 x 5 canvas for each case, so nothing from an earlier line remains.
        CanvasPtr canvas(newCanvas(6, 5));
        drawLine(*canvas, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(setPixels(*canvas), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(Line, APointLineHonoursTheOriginOnce) {
    CanvasPtr canvas(newCanvas(20, 20));
    canvas->setOrigin(10, 10);
    // With origin (10,10) the point (5,5) must land at (15,15), not at (25,25).
    drawLine(*canvas, 5, 5, 5, 5);
    EXPECT_EQ(setPixels(*canvas), (std::vector<std::pair<int, int>>{{15, 15}}));
}

TEST(Line, StopsAtTheViewportsLastRowAndColumn) {
    CanvasPtr canvas(newCanvas(8, 8));
    // The viewport covers columns and rows 2 to 4, so only three pixels of the diagonal from 0 to
    // 7 remain.
    canvas->setViewport(2, 2, 3, 3);
    drawLine(*canvas, 0, 0, 7, 7);
    EXPECT_EQ(setPixels(*canvas), (std::vector<std::pair<int, int>>{{2, 2}, {3, 3}, {4, 4}}));
}

TEST(Rect, OutlineAndSolid) {
    struct Case {
        int x, y, w, h;
        bool solid;
        Picture expected;
    };
    // In the case at (-1,-1) of size 4 x 4 the outline spans -1 to 2, so only its right column and
    // bottom row fall on the canvas; a zero width or a negative height draws nothing.
    const Case cases[] = {
        {1, 1, 4, 3, false, {"......", ".####.", ".#..#.", ".####.", "......"}},
        {1, 1, 4, 3, true, {"......", ".####.", ".####.", ".####.", "......"}},
        {2, 2, 1, 1, false, {"......", "......", "..#...", "......", "......"}},
        {-1, -1, 4, 4, false, {"..#...", "..#...", "###...", "......", "......"}},
        {1, 1, 0, 3, true, {"......", "......", "......", "......", "......"}},
        {1, 1, 3, -2, false, {"......", "......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        CanvasPtr canvas(newCanvas(6, 5));
        drawRect(*canvas, c.x, c.y, c.w, c.h, c.solid);
        EXPECT_EQ(picture(*canvas), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(Rect, OutlineStripsAreClippedSeparately) {
    CanvasPtr canvas(newCanvas(6, 6));
    canvas->setViewport(0, 0, 4, 6);
    // The viewport ends at column 3: the right edge at column 5 vanishes, while the top and bottom
    // strips are cut to columns 1 to 3 and the left edge stays.
    drawRect(*canvas, 1, 1, 5, 4, false);
    EXPECT_EQ(picture(*canvas), (Picture{"......", ".###..", ".#....", ".#....", ".###..", "......"}));
}

TEST(Oval, RowsOfSolidAndOutlinedOvals) {
    struct Case {
        int x, y, w, h;
        bool solid;
        IntRect viewport;
        Picture expected;
    };
    // whole is the full 12 x 8 canvas; the last case's viewport starts at row 3, so only the lower
    // part of the outline shows.
    const IntRect whole{0, 0, 12, 8};
    const Case cases[] = {
        {1, 1, 10, 6, true, whole,
         {"............", "...######...", "..########..", ".##########.", ".##########.", "..########..",
          "...######...", "............"}},
        {1, 1, 10, 6, false, whole,
         {"............", "...######...", "..#......#..", ".#........#.", ".#........#.", "..#......#..",
          "...######...", "............"}},
        {1, 0, 9, 7, false, whole,
         {"...#####....", "..#.....#...", ".#.......#..", ".#.......#..", ".#.......#..", "..#.....#...",
          "...#####....", "............"}},
        {-3, 1, 10, 6, false, whole,
         {"............", "#####.......", ".....#......", "......#.....", "......#.....", ".....#......",
          "#####.......", "............"}},
        {1, 1, 10, 6, false, {0, 3, 12, 8},
         {"............", "............", "............", ".#........#.", ".#........#.", "..#......#..",
          "...######...", "............"}},
    };
    for (const Case& c : cases) {
        CanvasPtr canvas(newCanvas(12, 8));
        canvas->setViewport(c.viewport.left, c.viewport.top, c.viewport.width(), c.viewport.height());
        drawOval(*canvas, c.x, c.y, c.w, c.h, c.solid);
        EXPECT_EQ(picture(*canvas), c.expected) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
}

TEST(Oval, AnOutlineTallerThanTheCanvasDrawsItsVisibleRowsAsTheWholeOvalWould) {
    // The top and the bottom of a 2000-row oval seen through a 4-row canvas, against the same rows of a
    // canvas that holds the whole oval.
    CanvasPtr whole(newCanvas(12, 2000));
    drawOval(*whole, 1, 0, 10, 2000, false);
    Picture rows = picture(*whole);
    for (int top : {0, 1996}) {
        CanvasPtr window(newCanvas(12, 4));
        // Drawing at -top shifts the oval up so that the small canvas's row 0 holds row top of the
        // whole one.
        drawOval(*window, 1, -top, 10, 2000, false);
        EXPECT_EQ(picture(*window), Picture(rows.begin() + top, rows.begin() + top + 4)) << top;
    }
    // Billions of rows on either side of the canvas: only the visible ones are walked. In single precision
    // every visible row lies on the curve's tip, one pixel either side of the centre.
    CanvasPtr tall(newCanvas(12, 4));
    // Starting at -2000000000 with height 2000000004, the oval ends at row 4, so the 4-row canvas
    // shows its last four rows.
    drawOval(*tall, 1, -2000000000, 10, 2000000004, false);
    EXPECT_EQ(picture(*tall), Picture(4, ".....##....."));
}

TEST(Cls, ClearsOnlyTheViewport) {
    CanvasPtr canvas(newCanvas(40, 40));
    // The canvas is filled first, so that cleared pixels can be told from the rest.
    drawRect(*canvas, 0, 0, 40, 40, true);
    canvas->setClsColor(0x00102030);
    canvas->setViewport(10, 10, 20, 20);
    canvas->setOrigin(5, 5);  // the origin does not move the viewport
    clearViewport(*canvas);
    Picture rows = picture(*canvas, 0xFF102030);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(rows[y][x] == '#', x >= 10 && x < 30 && y >= 10 && y < 30) << x << "," << y;
}

TEST(PixelAccess, ReadsAndWritesAreClippedWithTheOrigin) {
    CanvasPtr canvas(newCanvas(4, 4));
    // With origin (1,1), writes to (1,1) and (2,2) go to (2,2) and (3,3) of a viewport that covers
    // 0 to 2.
    canvas->setOrigin(1, 1);
    canvas->setViewport(0, 0, 3, 3);
    writePixel(*canvas, 1, 1, 0x80123456);
    writePixel(*canvas, 2, 2, 0xFFFFFFFF);  // (3, 3) lies outside the viewport
    // The test expects the 0x80 alpha to read back as 0xFF.
    EXPECT_EQ(readPixel(*canvas, 1, 1), 0xFF123456u);
    EXPECT_EQ(readPixel(*canvas, 2, 2), 0xFF000000u) << "outside: the mask colour";
    canvas->setViewport(0, 0, 4, 4);
    // Widening the viewport shows that (3,3) still holds 0xFF000000, so the clipped write changed
    // nothing.
    EXPECT_EQ(readPixel(*canvas, 2, 2), 0xFF000000u) << "nothing was written";

    CanvasPtr other(newCanvas(4, 4));
    // The origin moves the source point to (2,2), where the first write landed.
    copyPixel(*canvas, 1, 1, *other, 0, 0);
    EXPECT_EQ(readPixel(*other, 0, 0), 0xFF123456u);
}

TEST(SaveBuffer, ThreeByTwoIsTheSeventyEightByteFile) {
    CanvasPtr canvas(newCanvas(3, 2));
    canvas->lock();
    canvas->setPixelFast(0, 0, 0xFF010203);
    canvas->setPixelFast(2, 1, 0xFFA0B0C0);
    canvas->unlock();
    std::string path = testing::TempDir() + "save3x2.bmp";
    ASSERT_TRUE(saveCanvasBmp(*canvas, path));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 78 = 14 bytes of file header + 40 of info header + 2 rows of 12 bytes, since 3 pixels of 3
    // bytes make 9, padded to 12; the pixels start at 14 + 40 = 54.
    const std::vector<uint8_t> expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,  // size, width, height, planes, bits
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0xC0, 0xB0, 0xA0, 0, 0, 0,  // bottom row first, blue-green-red, padded to 12
        3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(bytes, expected);
    std::remove(path.c_str());
    // A folder that does not exist makes the save fail, and saveCanvasBmp returns false.
    EXPECT_FALSE(saveCanvasBmp(*canvas, testing::TempDir() + "no/such/folder/x.bmp"));
}

TEST(PixelAccess, CopiedPixelsCountAsChanges) {
    CanvasPtr source(newCanvas(4, 4)), target(newCanvas(4, 4));
    writePixel(*source, 2, 2, 0xFFFFFFFF);
    const CollisionMask& mask = target->collisionMask();
    int before = target->modCount();
    copyPixel(*source, 2, 2, *target, 1, 0);
    EXPECT_GT(target->modCount(), before);
    // The copy sets pixel (1,0), bit 1 of row 0's first word, hence 1 << 1 = 2; mask is taken
    // before the copy and read after it.
    EXPECT_EQ(mask.row(0)[0], 2u) << "the collision mask follows";
}
