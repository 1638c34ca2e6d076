// Scaling, resizing, rotating and general transforms of images, the sampling filter, and LoadBuffer.
#include <cmath>
#include <limits>
#include <set>

#include "image_test_support.h"

using namespace image_test;

namespace {

std::pair<int, int> handleOf(Canvas& canvas) { return {canvas.handleX(), canvas.handleY()}; }

// Where the first pixel of the character's colour is, or (-1, -1).
std::pair<int, int> find(Canvas& canvas, char c) {
    Picture rows = look(canvas);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (rows[y][x] == c) return {x, y};
    return {-1, -1};
}

// Only the low 24 bits are collected, so alpha plays no part.
std::set<uint32_t> coloursOf(Canvas& canvas) {
    std::set<uint32_t> colours;
    canvas.lock();
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) colours.insert(canvas.getPixelFast(x, y) & 0xFFFFFF);
    canvas.unlock();
    return colours;
}

uint32_t pixel(Canvas& canvas, int x, int y) {
    canvas.lock();
    uint32_t argb = canvas.getPixelFast(x, y) & 0xFFFFFF;
    canvas.unlock();
    return argb;
}

}  // namespace

class Transforms : public ImageTest {};

TEST_F(Transforms, ScalingByTwoDoublesPixelsAndTheHandle) {
    // With the filter off, pixels are copied without blending, so exact pictures can be compared.
    TFormFilter(0);
    for (int handle : {0, 5}) {
        Picture rows = filled(10, 10, '.');
        // Coloured corners make any shift or flip show.
        rows[0] = "rg......b#";
        rows[9] = "#........g";
        int image = imageOf(rows);
        HandleImage(image, handle, handle);
        ScaleImage(image, 2, 2);
        ASSERT_EQ(ImageWidth(image), 20);
        ASSERT_EQ(ImageHeight(image), 20);
        // Handle 5 becomes 10.
        EXPECT_EQ(handleOf(frame(image)), std::make_pair(2 * handle, 2 * handle));
        Picture doubled;
        for (const std::string& row : rows) {
            std::string wide;
            for (char c : row) wide += std::string(2, c);
            doubled.push_back(wide);
            doubled.push_back(wide);
        }
        EXPECT_EQ(look(frame(image)), doubled) << "handle " << handle;
    }
}

TEST_F(Transforms, ScalingByMinusOneMirrorsAndMovesTheHandleToTheOtherEdge) {
    TFormFilter(0);
    int image = imageOf({"rgb#", "r..."});
    // The handle is 1 pixel from the left edge; mirrored it is 1 from the right, at 4 - 1 = 3.
    HandleImage(image, 1, 0);
    ScaleImage(image, -1, 1);
    EXPECT_EQ(look(frame(image)), (Picture{"#bgr", "...r"}));
    EXPECT_EQ(handleOf(frame(image)), std::make_pair(3, 0));
}

TEST_F(Transforms, RotatingByNinetyTurnsClockwise) {
    TFormFilter(0);
    Picture rows = filled(20, 10, '#');
    // Three marked corners show where the top row and the left column go.
    rows[0][0] = 'r';
    rows[0][19] = 'g';
    rows[9][0] = 'b';
    int image = imageOf(rows);
    RotateImage(image, 90);
    Canvas& turned = frame(image);
    // Single-precision sine and cosine may add a row or column of mask colour on a side.
    EXPECT_TRUE(turned.width() == 10 || turned.width() == 11) << turned.width();
    EXPECT_TRUE(turned.height() == 20 || turned.height() == 21) << turned.height();
    // The top-left corner, at handle (0, 0), ends at the top right of the 10-wide result.
    EXPECT_NEAR(turned.handleX(), 10, 1);
    EXPECT_NEAR(turned.handleY(), 0, 1);
    // The top row becomes the right-hand column, top to bottom; the left column the top row, right to left.
    auto [rx, ry] = find(turned, 'r');
    auto [gx, gy] = find(turned, 'g');
    auto [bx, by] = find(turned, 'b');
    // g was 19 to the right of r and ends 19 below it; b was 9 below and ends 9 to its left.
    EXPECT_EQ(std::make_pair(gx, gy), std::make_pair(rx, ry + 19));
    EXPECT_EQ(std::make_pair(bx, by), std::make_pair(rx - 9, ry));
    EXPECT_EQ(std::make_pair(rx - turned.handleX(), ry - turned.handleY()), std::make_pair(-1, 0))
        << "the corner at the handle stays at the handle";
}

TEST_F(Transforms, WithoutTheFilterEveryPixelIsASourceColourOrTheMaskColour) {
    TFormFilter(0);
    Picture rows;
    for (int y = 0; y < 23; ++y) {
        std::string row;
        for (int x = 0; x < 31; ++x) row += "#rgb"[(x * 7 + y * 3) % 4];
        rows.push_back(row);
    }
    for (float angle : {33.0f, -71.5f, 180.0f}) {
        int image = imageOf(rows);
        // Black is the mask colour, so the uncovered corners of the turned picture are black,
        // which allowed includes.
        MaskImage(image, 0, 0, 0);
        MidHandle(image);
        RotateImage(image, angle);
        std::set<uint32_t> allowed = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
        for (uint32_t c : coloursOf(frame(image))) EXPECT_TRUE(allowed.count(c)) << std::hex << c << " at " << angle;
        FreeImage(image);
    }
}

TEST_F(Transforms, WithTheFilterAPlainFrameFadesToTheMaskColourAtItsEdges) {
    TFormFilter(1);
    int image = imageOf(filled(16, 16, 'r'));
    ScaleImage(image, 2, 2);
    Canvas& scaled = frame(image);
    // (16, 16) and (5, 30) have only red neighbours and stay pure red.
    EXPECT_EQ(pixel(scaled, 16, 16), 0xFF0000u);
    EXPECT_EQ(pixel(scaled, 5, 30), 0xFF0000u);
    // The corner blends red with the mask colour: its red part lies strictly between 0 and FF,
    // with no green or blue.
    uint32_t corner = pixel(scaled, 0, 0);
    EXPECT_GT(corner >> 16, 0u);
    EXPECT_LT(corner >> 16, 0xFFu);
    EXPECT_EQ(corner & 0xFFFF, 0u);

    // The four nearest pixels weighted by distance, rounded: black and white stretched over four pixels.
    int ramp = imageOf({".#"});
    ScaleImage(ramp, 2, 1);
    EXPECT_EQ(look(frame(ramp)).size(), 1u);
    const uint32_t expected[] = {0x000000, 0x404040, 0xBFBFBF, 0xBFBFBF};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(frame(ramp), x, 0), expected[x]) << x;
}

TEST_F(Transforms, ResizingUsesFrameZerosFactorsForEveryFrame) {
    int image = CreateImage(10, 8, 2);
    // Frame 0's factors, 2.5 and 0.5, are applied to both frames.
    ResizeImage(image, 25, 4);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(frame(image, i).width(), 25);
        EXPECT_EQ(frame(image, i).height(), 4);
    }
}

TEST_F(Transforms, MapsThatLeaveNoPictureLeaveTheImageUnchanged) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Singular means determinant 1 x 4 - 2 x 2 = 0.
    const struct {
        const char* what;
        float a, b, c, d;
    } cases[] = {
        {"singular", 1, 2, 2, 4}, {"zero scale", 0, 0, 0, 1}, {"not a number", nan, 0, 0, 1},
        {"infinite", inf, 0, 0, 1}, {"too large for a canvas", 1e30f, 0, 0, 1e30f},
    };
    int image = imageOf({"rg", "b#"});
    HandleImage(image, 1, 1);
    Canvas* before = &frame(image);
    for (const auto& c : cases) {
        TFormImage(image, c.a, c.b, c.c, c.d);
        // The same canvas stays, so no new frame was made.
        EXPECT_EQ(&frame(image), before) << c.what;
        EXPECT_EQ(look(frame(image)), (Picture{"rg", "b#"})) << c.what;
        EXPECT_EQ(handleOf(frame(image)), std::make_pair(1, 1)) << c.what;
    }
}

TEST_F(Transforms, TransformingTheCurrentBufferMakesTheFrontBufferCurrent) {
    int image = CreateImage(4, 4, 1);
    setCurrentBuffer(&frame(image));
    // Scaling replaces the frame the current buffer was on, so the front buffer becomes current.
    ScaleImage(image, 2, 2);
    EXPECT_EQ(gfx.currentBuffer, gfx.display->frontCanvas());
    EXPECT_EQ(ImageWidth(image), 8);
}

TEST_F(Transforms, LoadBufferScalesThePictureToTheWholeBuffer) {
    Picture quarters = filled(320, 240, 'r');
    // Top half red; bottom half green on the left and white on the right. Doubled to 640 x 480,
    // each lower row must be 320 green then 320 white.
    for (int y = 120; y < 240; ++y) quarters[y] = std::string(160, 'g') + std::string(160, '#');
    writeFile("screen.png", encodePicture(FIF_PNG, quarters));
    int screen = CreateImage(640, 480, 1);
    Canvas& target = frame(screen);
    // A moved origin, which LoadBuffer must neither use nor reset.
    target.setOrigin(13, 7);

    TFormFilter(0);
    EXPECT_EQ(LoadBuffer(ImageBuffer(screen, 0), text(path("screen.png"))), 1);
    Picture drawn = look(target);
    EXPECT_EQ(drawn[0], std::string(640, 'r'));
    EXPECT_EQ(drawn[239], std::string(640, 'r'));
    EXPECT_EQ(drawn[240], std::string(320, 'g') + std::string(320, '#'));
    EXPECT_EQ(drawn[479], std::string(320, 'g') + std::string(320, '#'));
    EXPECT_EQ(std::make_pair(target.originX(), target.originY()), std::make_pair(13, 7)) << "the origin is kept";

    // With the filter the whole buffer is covered as well; only the edges blend with black.
    TFormFilter(1);
    // Blue everywhere first: any pixel still blue would be one the load did not reach.
    target.fill(target.bounds(), target.format().toPixel(0xFF0000FF));
    setCurrentBuffer(&target);
    // Buffer 0 loads into the current buffer, which is the target here.
    EXPECT_EQ(LoadBuffer(0, text(path("screen.png"))), 1);
    EXPECT_EQ(coloursOf(target).count(0x0000FF), 0u);
    // (320, 100) is in the red half, away from every edge.
    EXPECT_EQ(pixel(target, 320, 100), 0xFF0000u);

    // A missing file gives 0.
    EXPECT_EQ(LoadBuffer(0, text(path("missing.png"))), 0);
    int freed = CreateImage(2, 2, 1);
    int stale = ImageBuffer(freed, 0);
    FreeImage(freed);
    std::string picture = path("screen.png");  // outside the body, which the error leaves without unwinding
    EXPECT_EQ(runtimeErrorOf([&] { LoadBuffer(stale, text(picture)); }),
              std::optional<std::string>("Buffer does not exist"));
}
