// Drawing frames onto the current buffer: keyed and solid, placement by handle and origin, parts of frames,
// tiling, and grabbing frames back from the buffer.
#include <cstring>
#include <functional>
#include <set>

#include "graphics/graphics_commands.h"
#include "image_test_support.h"

using namespace image_test;

namespace {

using Points = std::set<std::pair<int, int>>;

// Where the canvas has pixels of the character's colour.
Points pointsOf(Canvas& canvas, char c) {
    Points points;
    // Colours are read by their top bits, so the same points come back from 16-bit buffers.
    Picture rows = look(canvas);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (rows[y][x] == c) points.insert({x, y});
    return points;
}

}  // namespace

class Drawing : public ImageTest {
protected:
    // Fills the whole buffer, not just the viewport, with the colour converted to the buffer's own
    // pixel format; the origin and viewport are left as they were.
    void fillBuffer(char c) { buffer().fill(buffer().bounds(), buffer().format().toPixel(colourOf(c))); }

    // DrawImage of the frame at (x, y) onto the current buffer, against the same draw done pixel by pixel
    // from the frame's pixels as they are now: every pixel whose raw value is not the mask pixel is copied.
    void expectDrawnAsItIsNow(int image, int x, int y, const std::string& context) {
        Canvas& target = buffer();
        Canvas& source = frame(image);
        int bpp = target.format().bytesPerPixel;
        // The mask pixel is cut to the target's pixel width, e.g. 0xFFFF for 2 bytes. Four bytes
        // keep all 32 bits without shifting 1u by 32.
        uint32_t key = source.maskPixel() & (bpp == 4 ? 0xFFFFFFFFu : (1u << (8 * bpp)) - 1);
        // A copy of the buffer's bytes, row padding included, taken before the draw; the reference
        // draw is made on this copy.
        std::vector<uint8_t> expected(target.pixels(), target.pixels() + size_t(target.pitch()) * target.height());
        for (int sy = 0; sy < source.height(); ++sy)
            for (int sx = 0; sx < source.width(); ++sx) {
                // Placement takes only the handle, not the origin or the viewport, so callers must
                // leave the current buffer with neither set.
                int tx = x - source.handleX() + sx, ty = y - source.handleY() + sy;
                uint32_t raw = source.format().readRaw(source.pixelAddress(sx, sy));
                // The raw value is compared with the key, not the colour, so only pixels that
                // exactly equal the mask pixel are skipped. Pixels that fall off the buffer are
                // dropped.
                if (raw != key && target.bounds().contains(tx, ty))
                    std::memcpy(&expected[size_t(ty) * target.pitch() + size_t(tx) * bpp], &raw, bpp);
            }
        DrawImage(image, x, y, 0);
        std::vector<uint8_t> drawn(target.pixels(), target.pixels() + expected.size());
        EXPECT_TRUE(drawn == expected) << context << ", depth " << target.format().depth;
    }
};

TEST_F(Drawing, FramesChangedByAnyMeansDrawAsTheyAreNow) {
    // The file that LoadBuffer reads into the frame.
    writeFile("picture.bmp", encodePicture(FIF_BMP, {"r.g.", "b#r.", "..gb"}));
    const std::string picturePath = path("picture.bmp");
    // Each change in turn, through the commands a program has, to a frame already drawn once.
    const struct {
        const char* what;
        std::function<void(int image, int other)> change;
    } changes[] = {
        {"Rect, Line, Plot and Oval into its buffer", [](int image, int) {
             SetBuffer(ImageBuffer(image, 0));
             Color(255, 0, 0), Rect(3, 2, 9, 4, 1), Rect(20, 1, 5, 9, 0);
             Color(0, 0, 0), Line(0, 0, 29, 11), Plot(7, 7), Oval(12, 2, 10, 8, 1);
         }},
        {"Cls of a viewport", [](int image, int) {
             SetBuffer(ImageBuffer(image, 0));
             Viewport(5, 3, 10, 4), ClsColor(0, 255, 0), Cls(), Viewport(0, 4, 30, 3), ClsColor(0, 0, 0), Cls();
         }},
        {"Text", [](int image, int) {
             SetBuffer(ImageBuffer(image, 0));
             Color(255, 255, 255), Text(2, 1, text("Vorn"), 0, 0);
         }},
        {"WritePixel", [](int image, int) { WritePixel(4, 4, int(0xFF0000FF), ImageBuffer(image, 0)); }},
        {"WritePixelFast in a lock", [](int image, int) {
             LockBuffer(ImageBuffer(image, 0));
             for (int x = 0; x < 30; x += 3) WritePixelFast(x, 9, x % 2 ? int(0xFF000000) : int(0xFFFFFFFF), ImageBuffer(image, 0));
             UnlockBuffer(ImageBuffer(image, 0));
         }},
        {"WritePixelFast without a lock", [](int image, int) { WritePixelFast(29, 11, int(0xFFFF0000), ImageBuffer(image, 0)); }},
        {"CopyPixel and CopyPixelFast", [](int image, int other) {
             CopyPixel(0, 0, ImageBuffer(other, 0), 8, 2, ImageBuffer(image, 0));
             CopyPixelFast(1, 1, ImageBuffer(other, 0), 27, 5, ImageBuffer(image, 0));
         }},
        {"CopyRect", [](int image, int other) { CopyRect(0, 0, 6, 3, 22, 8, ImageBuffer(other, 0), ImageBuffer(image, 0)); }},
        {"another image drawn into it", [](int image, int other) {
             SetBuffer(ImageBuffer(image, 0));
             DrawImage(other, 13, 6, 0), DrawBlock(other, -2, -1, 0);
         }},
        {"drawn into itself", [](int image, int) {
             // Source and target are the same frame here.
             SetBuffer(ImageBuffer(image, 0));
             DrawImage(image, 3, 2, 0);
         }},
        {"GrabImage", [](int image, int) {
             // A 30 x 12 grab at (150, 110) runs past the 160 x 120 buffer's right and bottom
             // edges.
             SetBuffer(FrontBuffer());
             GrabImage(image, 150, 110, 0);
         }},
        {"MaskImage", [](int image, int) { MaskImage(image, 255, 0, 0); }},
        {"LoadBuffer", [&picturePath](int image, int) { LoadBuffer(ImageBuffer(image, 0), text(picturePath)); }},
        {"RotateImage", [](int image, int) { RotateImage(image, 30); }},
        {"ScaleImage", [](int image, int) { ScaleImage(image, 1.5f, 0.75f); }},
    };
    // Four, three and two bytes per pixel in turn.
    for (const PixelFormat& format : {PixelFormat::xrgb8888(), PixelFormat::rgb888(), PixelFormat::rgb565()}) {
        openDisplay(format);
        int image = imageOf({"rr..gg..bb..##..rr..gg..bb..##", ".r.g.b.#.r.g.b.#.r.g.b.#.r.g.b", "......##########..............",
                             "#....#....#....#....#....#....", "r.g.b.#.r.g.b.#.r.g.b.#.r.g.b.", "..............................",
                             "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", ".#.#.#.#.#.#.#.#.#.#.#.#.#.#.#", "rgb#rgb#rgb#rgb#rgb#rgb#rgb#rg",
                             "..r...g...b...#...r...g...b...", "gggggggggg..........rrrrrrrrrr", "#............................#"});
        int other = imageOf({"g#r.", ".bg#", "r..g"});
        paint(buffer(), {"rgb#rgb#rgb", "#rgb#rgb#rg"}, 140, 105);
        expectDrawnAsItIsNow(image, 20, 30, "first draw");
        for (const auto& c : changes) {
            // The changes build on each other; each draw checks the frame as it is after all of
            // the changes so far.
            c.change(image, other);
            SetBuffer(FrontBuffer());
            // Each draw starts from the same white background, so any pixel that is not drawn
            // shows as '#'.
            fillBuffer('#');
            expectDrawnAsItIsNow(image, 20, 30, c.what);
        }
    }
}

TEST_F(Drawing, KeyedDrawingShowsTheBufferThroughMaskPixelsAndSolidDrawingDoesNot) {
    const PixelFormat formats[] = {PixelFormat::xrgb8888(), PixelFormat::rgb888(), PixelFormat::rgb565()};
    for (const PixelFormat& format : formats) {
        openDisplay(format);
        int image = imageOf({"r.", ".g"});
        fillBuffer('#');
        DrawImage(image, 1, 1, 0);
        // The black '.' pixels are the mask colour, so the white buffer shows through them.
        EXPECT_EQ(look(buffer(), 0, 0, 4, 4), (Picture{"####", "#r##", "##g#", "####"})) << "keyed, depth " << format.depth;
        DrawBlock(image, 1, 1, 0);
        // DrawBlock copies the black pixels too, over the keyed result.
        EXPECT_EQ(look(buffer(), 0, 0, 4, 4), (Picture{"####", "#r.#", "#.g#", "####"})) << "solid, depth " << format.depth;
        // With red as the mask, the red pixel lets the buffer through and the black ones are now
        // drawn.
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
    // 100 - 16 = 84 on each axis.
    EXPECT_EQ(pointsOf(buffer(), 'r'), (Points{{84, 84}}));
    fillBuffer('.');
    buffer().setOrigin(5, 3);
    DrawBlock(image, 100, 100, 0);
    // The origin adds (5, 3) to the same spot: 84 + 5 = 89 and 84 + 3 = 87.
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
            // For the fourth case: 5 + 2 - 1 = 6 and 2 + 1 - 3 = 0.
            int startX = c.x + c.originX - c.handleX, startY = c.y + c.originY - c.handleY;
            for (int y = 0; y < displayHeight; ++y)
                for (int x = 0; x < displayWidth; ++x)
                    if (c.viewport.contains(x, y) && (x - startX) % 16 == 0 && (y - startY) % 4 == 0) expected.insert({x, y});
            EXPECT_EQ(pointsOf(buffer(), 'r'), expected) << "tile at " << c.x << ", " << c.y;
            // Solid tiles cover the whole viewport; keyed ones show the buffer through the black.
            Points untouched = pointsOf(buffer(), '#');
            // Pixels outside the viewport, which no tile may touch. Every case's viewport lies
            // inside the display.
            size_t outside = size_t(displayWidth) * displayHeight - size_t(c.viewport.width()) * c.viewport.height();
            // In keyed tiling, all of the frame except the marker is mask black, so every viewport
            // pixel except the markers stays white.
            EXPECT_EQ(untouched.size(), solid ? outside : outside + c.viewport.width() * c.viewport.height() - expected.size());
            FreeImage(image);
        }
    }
}

TEST_F(Drawing, GrabbingTakesWhatDrawingWouldCoverAndKeepsPixelsOutsideTheBuffer) {
    paint(buffer(), {"rgb", "#rg", "b#r"});
    int image = imageOf({"gggg", "gggg", "gggg"});
    GrabImage(image, -2, 1, 0);
    // Columns -2 and -1 lie off the buffer and keep their green. Buffer rows 1 to 3 fill the other
    // two columns, and row 3 holds no paint, so it reads as black.
    EXPECT_EQ(look(frame(image)), (Picture{"gg#r", "ggb#", "gg.."}));

    // With a handle, an origin and a viewport of its own, the frame still takes what DrawBlock would cover.
    fillBuffer('.');
    paint(buffer(), {"rgb", "#rg", "b#r"}, 40, 30);
    HandleImage(image, 1, 2);
    buffer().setOrigin(6, 4);
    frame(image).setViewport(0, 0, 1, 1);
    // 35 + 6 - 1 = 40 and 28 + 4 - 2 = 30: exactly the painted corner. The frame's own 1 x 1
    // viewport does not limit the grab.
    GrabImage(image, 35, 28, 0);
    EXPECT_EQ(look(frame(image)), (Picture{"rgb.", "#rg.", "b#r."}));
    fillBuffer('.');
    // The buffer's origin is still (6, 4), so DrawBlock puts the frame back where it was taken.
    DrawBlock(image, 35, 28, 0);
    EXPECT_EQ(look(buffer(), 40, 30, 4, 3), (Picture{"rgb.", "#rg.", "b#r."}));
}
