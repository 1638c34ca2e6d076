// Overlap and pixel-exact collision tests, checked against a pixel-by-pixel test of the same frames.
#include <climits>

#include "graphics/primitives.h"
#include "image_test_support.h"

using namespace image_test;

namespace {

// Which pixels of a frame differ from its mask colour, read pixel by pixel.
struct Solidity {
    int width, height, handleX, handleY;
    std::vector<char> solid;

    explicit Solidity(Canvas& canvas)
        : width(canvas.width()), height(canvas.height()), handleX(canvas.handleX()), handleY(canvas.handleY()) {
        canvas.lock();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) solid.push_back(((canvas.getPixelFast(x, y) ^ canvas.maskColor()) & 0xFFFFFF) != 0);
        canvas.unlock();
    }
    bool at(int x, int y) const { return solid[size_t(y) * width + x]; }
};

// The pixel-by-pixel answer: some place where both placed frames have a non-mask pixel.
bool collideByPixels(const Solidity& a, int ax, int ay, const Solidity& b, int bx, int by) {
    ax -= a.handleX, ay -= a.handleY, bx -= b.handleX, by -= b.handleY;
    for (int y = std::max(ay, by); y < std::min(ay + a.height, by + b.height); ++y)
        for (int x = std::max(ax, bx); x < std::min(ax + a.width, bx + b.width); ++x)
            if (a.at(x - ax, y - ay) && b.at(x - bx, y - by)) return true;
    return false;
}

bool rectByPixels(const Solidity& a, int ax, int ay, int rx, int ry, int rw, int rh) {
    ax -= a.handleX, ay -= a.handleY;
    for (int y = std::max(ay, ry); y < std::min(ay + a.height, ry + rh); ++y)
        for (int x = std::max(ax, rx); x < std::min(ax + a.width, rx + rw); ++x)
            if (a.at(x - ax, y - ay)) return true;
    return false;
}

}  // namespace

class Collisions : public ImageTest {
protected:
    // A frame of width x height with scattered non-mask pixels (about one in density), from a fixed seed;
    // only inside area when one is given.
    static int speckledImage(int width, int height, uint32_t seed, int density, IntRect area = {0, 0, 1 << 20, 1 << 20}) {
        int image = CreateImage(width, height, 1);
        Picture rows = filled(width, height, '.');
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                if ((seed >> 24) % density == 0 && area.contains(x, y)) rows[y][x] = "#rgb"[(seed >> 8) & 3];
            }
        paint(frame(image), rows);
        return image;
    }

    // Every offset of image2 around image1 within the given ranges, in both argument orders.
    void expectAgreementWithPixels(int image1, int image2, int fromX, int toX, int fromY, int toY, int step = 1) {
        Solidity a(frame(image1)), b(frame(image2));
        int hits = 0, misses = 0;
        for (int dy = fromY; dy <= toY; dy += step)
            for (int dx = fromX; dx <= toX; dx += step) {
                bool expected = collideByPixels(a, 50, 40, b, 50 + dx, 40 + dy);
                ASSERT_EQ(ImagesCollide(image1, 50, 40, 0, image2, 50 + dx, 40 + dy, 0), expected) << dx << ", " << dy;
                ASSERT_EQ(ImagesCollide(image2, 50 + dx, 40 + dy, 0, image1, 50, 40, 0), expected) << "swapped " << dx << ", " << dy;
                (expected ? hits : misses)++;
            }
        EXPECT_GT(hits, 0) << "the fixture never collides";
        EXPECT_GT(misses, 0) << "the fixture always collides";
    }

    // Rectangles of many sizes (zero and negative ones too) at many places over the image at (10, 5).
    void expectRectanglesAgreeWithPixels(int image) {
        Solidity a(frame(image));
        const int w = a.width, h = a.height;
        for (int rw : {0, 1, 5, 31, 33, 80, -4})
            for (int rh : {0, 1, 3, 25, -2})
                for (int ry = std::min(-30, -h - 10); ry <= std::max(30, h + 10); ry += 7)
                    for (int rx = std::min(-90, -w - 20); rx <= std::max(80, w + 30); rx += 3) {
                        bool expected = rectByPixels(a, 10, 5, rx, ry, rw, rh);
                        ASSERT_EQ(ImageRectCollide(image, 10, 5, 0, rx, ry, rw, rh), expected)
                            << w << " wide, " << rx << "," << ry << " " << rw << "x" << rh;
                    }
    }
};

TEST_F(Collisions, RectanglesOverlapOnlyWhenTheyShareAPixel) {
    const struct {
        int x1, y1, w1, h1, x2, y2, w2, h2, overlap;
    } cases[] = {
        {0, 0, 10, 10, 10, 0, 10, 10, 0},  // edges touch
        {0, 0, 10, 10, 9, 9, 10, 10, 1},
        {0, 0, 10, 10, 0, 10, 10, 10, 0},
        {5, 5, 0, 0, 0, 0, 10, 10, 1},     // a zero-sized rectangle strictly inside
        {-5, -5, 3, 3, -2, -2, 1, 1, 0},
        {0, 0, 10, 10, 8, 2, -5, 3, 1},    // sizes taken as given
        {0x7FFFFFF0, 0, 0x7F, 1, 0, 0, 10, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RectsOverlap(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap)
            << c.x1 << "," << c.y1 << " " << c.w1 << "x" << c.h1 << " / " << c.x2 << "," << c.y2 << " " << c.w2 << "x" << c.h2;
}

TEST_F(Collisions, BoundingBoxesUseFrameZeroAndTheHandles) {
    int a = CreateImage(10, 10, 2);
    int b = CreateImage(4, 4, 1);
    HandleImage(a, 5, 5);
    EXPECT_EQ(ImagesOverlap(a, 10, 10, b, 14, 14), 1);
    EXPECT_EQ(ImagesOverlap(a, 10, 10, b, 15, 10), 0);
    EXPECT_EQ(ImagesOverlap(a, 10, 10, b, 2, 2), 1);
    EXPECT_EQ(ImagesOverlap(a, 10, 10, b, 1, 1), 0);
    EXPECT_EQ(ImageRectOverlap(a, 10, 10, 14, 14, 1, 1), 1);
    EXPECT_EQ(ImageRectOverlap(a, 10, 10, 15, 14, 1, 1), 0);
    // Blank frames overlap by their boxes but never collide.
    EXPECT_EQ(ImagesCollide(a, 10, 10, 1, b, 10, 10, 0), 0);
    EXPECT_EQ(ImageRectCollide(a, 10, 10, 0, 0, 0, 100, 100), 0);
}

TEST_F(Collisions, FramesMeetingInOneColumnCollideWhereBothAreSolidInIt) {
    int a = imageOf(filled(10, 10, '.'));
    int b = imageOf(filled(10, 10, '.'));
    HandleImage(a, 5, 5);
    HandleImage(b, 5, 5);
    paint(frame(a), {"#"}, 9, 3);  // a's last column, row 3
    paint(frame(b), {"#"}, 0, 4);  // b's first column, row 4
    EXPECT_EQ(ImagesOverlap(a, 10, 10, b, 19, 10), 1);
    EXPECT_EQ(ImagesCollide(a, 10, 10, 0, b, 19, 10, 0), 0);
    EXPECT_EQ(ImagesCollide(a, 10, 10, 0, b, 19, 9, 0), 1);
    EXPECT_EQ(ImagesCollide(b, 19, 9, 0, a, 10, 10, 0), 1);
}

TEST_F(Collisions, WordWiseTestsAgreeWithPixelByPixelTests) {
    // Widths of one, two and more mask words in every pairing (frames up to 64 wide are compared several
    // rows at a time, with odd rows left over), so that overlaps start inside words (shift not 0), span
    // several words, and end with or without a last word of the right-hand frame.
    const struct {
        int w1, h1, w2, h2, density;
    } sizes[] = {{45, 37, 70, 20, 9}, {32, 8, 33, 9, 5}, {64, 64, 64, 64, 40}, {7, 5, 96, 6, 11},
                 {17, 13, 31, 10, 6}, {1, 1, 32, 5, 1}, {64, 7, 12, 9, 4}, {50, 11, 63, 6, 12}};
    uint32_t seed = 1;
    for (const auto& s : sizes) {
        int a = speckledImage(s.w1, s.h1, seed++, s.density);
        int b = speckledImage(s.w2, s.h2, seed++, s.density);
        HandleImage(b, 3, 2);
        expectAgreementWithPixels(a, b, -s.w2 - 1, s.w1 + 1, -s.h2 - 1, s.h1 + 1, 1);
        FreeImage(a);
        FreeImage(b);
    }
}

TEST_F(Collisions, MasksFollowDrawingAndMaskColourChangesAfterTheFirstTest) {
    int a = speckledImage(45, 37, 7, 9);
    int b = speckledImage(40, 20, 8, 9);
    expectAgreementWithPixels(a, b, -42, 46, -22, 38, 3);  // masks are built here
    // Drawing through the frame's buffer, keyed blits onto it, and a new mask colour all change the answers.
    Canvas& target = *fromHandle<Canvas>(ImageBuffer(a, 0));
    target.setColor(0xFF000000);
    drawRect(target, 0, 0, 20, 37, true);
    int stamp = imageOf({"rr", "rr"});
    setCurrentBuffer(&frame(b));
    DrawImage(stamp, 30, 10, 0);
    paint(frame(b), {"g"}, 39, 19);  // locked writes: the mask is refreshed at the unlock
    expectAgreementWithPixels(a, b, -42, 46, -22, 38, 3);
    MaskImage(a, 255, 0, 0);
    expectAgreementWithPixels(a, b, -42, 46, -22, 38, 3);
}

TEST_F(Collisions, ImageAndRectangleTestsAgreeWithPixelByPixelTests) {
    // Frames of one, two and three mask words.
    for (int width : {70, 20, 50}) {
        int image = speckledImage(width, 20, 3, 13);
        HandleImage(image, 4, -3);
        expectRectanglesAgreeWithPixels(image);
        FreeImage(image);
    }
}

TEST_F(Collisions, OpaqueBoxesLimitTheTestsWithoutChangingThem) {
    // Solid pixels only inside a part of each frame, so that the tests start and end at the part's edges:
    // inside words, at a later word than the first, in frames of one, two and three words.
    const struct {
        int w1, h1, w2, h2;
        IntRect area1, area2;
    } cases[] = {{40, 30, 150, 40, {5, 4, 33, 20}, {70, 10, 140, 30}},
                 {150, 20, 130, 25, {65, 2, 129, 18}, {3, 5, 100, 24}},
                 {64, 16, 20, 30, {40, 3, 64, 9}, {0, 20, 7, 30}}};
    uint32_t seed = 11;
    for (const auto& c : cases) {
        int a = speckledImage(c.w1, c.h1, seed++, 4, c.area1);
        int b = speckledImage(c.w2, c.h2, seed++, 4, c.area2);
        HandleImage(a, 1, 2);
        expectAgreementWithPixels(a, b, -c.w2 - 1, c.w1 + 1, -c.h2 - 1, c.h1 + 1, 2);
        expectRectanglesAgreeWithPixels(a);
        FreeImage(a);
        FreeImage(b);
    }
}

TEST_F(Collisions, BlankFramesCollideOnlyOnceDrawnIntoAndNotOnceErased) {
    int blank = CreateImage(70, 20, 1);
    int solid = imageOf(filled(70, 20, '#'));
    EXPECT_EQ(ImagesCollide(blank, 0, 0, 0, solid, 0, 0, 0), 0);
    EXPECT_EQ(ImagesCollide(solid, 0, 0, 0, blank, 0, 0, 0), 0);
    EXPECT_EQ(ImageRectCollide(blank, 0, 0, 0, -10, -10, 100, 100), 0);
    EXPECT_EQ(ImagesCollide(blank, INT_MIN, INT_MIN, 0, solid, INT_MAX, INT_MAX, 0), 0) << "far apart";

    // One pixel drawn at (66, 17): the frame now collides there and nowhere else.
    Canvas& target = *fromHandle<Canvas>(ImageBuffer(blank, 0));
    target.setColor(0xFFFFFFFF);
    drawRect(target, 66, 17, 1, 1, true);
    int dot = imageOf({"#"});
    for (int x = 60; x < 70; ++x)
        for (int y = 14; y < 20; ++y) {
            EXPECT_EQ(ImagesCollide(blank, 0, 0, 0, dot, x, y, 0), x == 66 && y == 17) << x << "," << y;
            EXPECT_EQ(ImageRectCollide(blank, 0, 0, 0, x, y, 1, 1), x == 66 && y == 17) << x << "," << y;
        }
    EXPECT_EQ(ImagesCollide(blank, 0, 0, 0, solid, 0, 0, 0), 1);

    // Erased again with the mask colour: blank once more.
    target.setColor(0xFF000000);
    drawRect(target, 60, 10, 10, 10, true);
    EXPECT_EQ(ImagesCollide(blank, 0, 0, 0, solid, 0, 0, 0), 0);
    EXPECT_EQ(ImageRectCollide(blank, 0, 0, 0, 0, 0, 70, 20), 0);
}

TEST_F(Collisions, ZeroWidthRectanglesNeverCollideThoughTheirBoxesMayOverlap) {
    int image = imageOf(filled(10, 10, '#'));
    for (int x = -2; x <= 12; ++x) {
        EXPECT_EQ(ImageRectCollide(image, 0, 0, 0, x, 0, 0, 10), 0) << x;
        EXPECT_EQ(ImageRectCollide(image, 0, 0, 0, x, 5, 1, 0), 0) << x;
    }
    EXPECT_EQ(ImageRectOverlap(image, 0, 0, 5, 5, 0, 0), 1);
    EXPECT_EQ(ImageRectCollide(image, 0, 0, 0, 5, 5, 1, 1), 1);
}
