// Drawing frames onto the current buffer: keyed and solid, placement by handle and origin, parts of frames,
// tiling, and grabbing frames back from the buffer.
#include <set>

#include "image_test_support.h"

using namespace image_test;

namespace {

using Points = std::set<std::pair<int, int>>;

// Where the canvas has pixels of the character's colour.
Points pointsOf(Canvas& canvas, char c) {
    Points points;
    Picture rows = look(canvas);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (rows[y][x] == c) points.insert({x, y});
    return points;
}

}  // namespace

class Drawing : public ImageTest {
protected:
    void fillBuffer(char c) { buffer().fill(buffer().bounds(), buffer().format().toPixel(colourOf(c))); }
};

TEST_F(Drawing, KeyedDrawingShowsTheBufferThroughMaskPixelsAndSolidDrawingDoesNot) {
    const PixelFormat formats[] = {PixelFormat::xrgb8888(), PixelFormat::rgb888(), PixelFormat::rgb565()};
    for (const PixelFormat& format : formats) {
        openDisplay(format);
        int image = imageOf({"r.", ".g"});
        fillBuffer('#');
        DrawImage(image, 1, 1, 0);
        EXPECT_EQ(look(buffer(), 0, 0, 4, 4), (Picture{"####", "#r##", "##g#", "####"})) << "keyed, depth " << format.depth;
        DrawBlock(image, 1, 1, 0);
        EXPECT_EQ(look(buffer(), 0, 0, 4, 4), (Picture{"####", "#r.#", "#.g#", "####"})) << "solid, depth " << format.depth;
        MaskImage(image, 255, 0, 0);
        fillBuffer('#');
        DrawImage(image, 1, 1, 0);
        EXPECT_EQ(look(buffer(), 0, 0, 4, 4), (Picture{"####", "##.#", "#.g#", "####"})) << "red mask, depth " << format.depth;
    }
}

TEST_F(Drawing, FramesLandAtThePositionPlusOriginMinusHandle) {
    int image = CreateImage(20, 20, 1);
    paint(frame(image), {"r"});
    HandleImage(image, 16, 16);
    DrawImage(image, 100, 100, 0);
    EXPECT_EQ(pointsOf(buffer(), 'r'), (Points{{84, 84}}));
    fillBuffer('.');
    buffer().setOrigin(5, 3);
    DrawBlock(image, 100, 100, 0);
    EXPECT_EQ(pointsOf(buffer(), 'r'), (Points{{89, 87}}));
}

TEST_F(Drawing, PartsOfFramesAreClippedToTheFrameAndTheViewport) {
    int image = imageOf({"rgb#", "#rgb", "b#rg", "gb#r"});
    const struct {
        const char* what;
        int x, y, rectX, rectY, rectWidth, rectHeight;
        IntRect viewport;
        Picture drawn;  // the buffer from (10, 10), 5 x 4
    } cases[] = {
        {"inside", 10, 10, 1, 1, 2, 2, {0, 0, 160, 120}, {"rg...", "#r...", ".....", "....."}},
        {"left of and below the frame", 10, 10, -1, 2, 3, 3, {0, 0, 160, 120}, {".b#..", ".gb..", ".....", "....."}},
        {"above and right of the frame", 10, 10, 2, -2, 4, 4, {0, 0, 160, 120}, {".....", ".....", "b#...", "gb..."}},
        {"wholly outside the frame", 10, 10, 4, 0, 2, 2, {0, 0, 160, 120}, {".....", ".....", ".....", "....."}},
        {"cut by the viewport", 10, 10, 0, 0, 4, 4, {11, 11, 13, 160}, {".....", ".rg..", ".#r..", ".b#.."}},
        {"zero width", 10, 10, 0, 0, 0, 4, {0, 0, 160, 120}, {".....", ".....", ".....", "....."}},
    };
    for (const auto& c : cases) {
        fillBuffer('.');
        buffer().setViewport(c.viewport.left, c.viewport.top, c.viewport.width(), c.viewport.height());
        DrawBlockRect(image, c.x, c.y, c.rectX, c.rectY, c.rectWidth, c.rectHeight, 0);
        EXPECT_EQ(look(buffer(), 10, 10, 5, 4), c.drawn) << c.what;
    }
    // Keyed parts leave the buffer alone where the part is black.
    MaskImage(image, 0, 0, 255);
    fillBuffer('.');
    buffer().setViewport(0, 0, 160, 120);
    DrawImageRect(image, 10, 10, 0, 2, 2, 2, 0);
    EXPECT_EQ(look(buffer(), 10, 10, 2, 2), (Picture{".#", "g."}));
}

TEST_F(Drawing, TilesLieOnAGridThroughTheDrawingPositionAndCoverTheViewport) {
    const struct {
        int x, y, originX, originY, handleX, handleY;
        IntRect viewport;
    } cases[] = {
        {5, 0, 0, 0, 0, 0, {0, 0, 160, 120}},
        {0, 0, 0, 0, 0, 0, {0, 0, 160, 120}},
        {-37, 123, 0, 0, 0, 0, {0, 0, 160, 120}},
        {5, 2, 2, 1, 1, 3, {3, 2, 53, 22}},
        {-4, -9, -7, 5, 9, -2, {20, 30, 67, 61}},
        {16, 4, 0, 0, 0, 0, {16, 4, 40, 30}},  // the grid meets the viewport's edge exactly
    };
    for (bool solid : {false, true}) {
        for (const auto& c : cases) {
            int image = imageOf({"r...............", "................", "................", "................"});
            HandleImage(image, c.handleX, c.handleY);
            fillBuffer('#');
            buffer().setOrigin(c.originX, c.originY);
            buffer().setViewport(c.viewport.left, c.viewport.top, c.viewport.width(), c.viewport.height());
            (solid ? TileBlock : TileImage)(image, c.x, c.y, 0);
            // Every grid point inside the viewport has a marker, and nothing else is drawn.
            Points expected;
            int startX = c.x + c.originX - c.handleX, startY = c.y + c.originY - c.handleY;
            for (int y = 0; y < displayHeight; ++y)
                for (int x = 0; x < displayWidth; ++x)
                    if (c.viewport.contains(x, y) && (x - startX) % 16 == 0 && (y - startY) % 4 == 0) expected.insert({x, y});
            EXPECT_EQ(pointsOf(buffer(), 'r'), expected) << "tile at " << c.x << ", " << c.y;
            // Solid tiles cover the whole viewport; keyed ones show the buffer through the black.
            Points untouched = pointsOf(buffer(), '#');
            size_t outside = size_t(displayWidth) * displayHeight - size_t(c.viewport.width()) * c.viewport.height();
            EXPECT_EQ(untouched.size(), solid ? outside : outside + c.viewport.width() * c.viewport.height() - expected.size());
            FreeImage(image);
        }
    }
}

TEST_F(Drawing, GrabbingTakesWhatDrawingWouldCoverAndKeepsPixelsOutsideTheBuffer) {
    paint(buffer(), {"rgb", "#rg", "b#r"});
    int image = imageOf({"gggg", "gggg", "gggg"});
    GrabImage(image, -2, 1, 0);
    EXPECT_EQ(look(frame(image)), (Picture{"gg#r", "ggb#", "gg.."}));

    // With a handle, an origin and a viewport of its own, the frame still takes what DrawBlock would cover.
    fillBuffer('.');
    paint(buffer(), {"rgb", "#rg", "b#r"}, 40, 30);
    HandleImage(image, 1, 2);
    buffer().setOrigin(6, 4);
    frame(image).setViewport(0, 0, 1, 1);
    GrabImage(image, 35, 28, 0);
    EXPECT_EQ(look(frame(image)), (Picture{"rgb.", "#rg.", "b#r."}));
    fillBuffer('.');
    DrawBlock(image, 35, 28, 0);
    EXPECT_EQ(look(buffer(), 40, 30, 4, 3), (Picture{"rgb.", "#rg.", "b#r."}));
}
