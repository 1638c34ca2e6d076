// Making, cutting, copying and freeing images; handles; the checks of image arguments.
#include "image_test_support.h"
#include "graphics/graphics_commands.h"
#include "support/sanitizer_build.h"

using namespace image_test;

namespace {

// A sheet of width x height whose 32 x 32 cells are painted with the colours of cells, left to right and
// top to bottom; everything outside whole cells is white.
Picture sheet(int width, int height, const std::string& cells) {
    // Starts all white so that only whole 32 x 32 cells get a colour; for 100 x 50 the strip x
    // 96..99 and the rows y 32..49 stay white.
    Picture rows = filled(width, height, '#');
    // Whole cells per row, truncated: 100 / 32 = 3 and 64 / 32 = 2. Cell i goes to cell row i /
    // perRow and column i % perRow, so with 2 per row cell 3 starts at (32, 32).
    int perRow = width / 32;
    for (size_t i = 0; i < cells.size(); ++i)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) rows[i / perRow * 32 + y][i % perRow * 32 + x] = cells[i];
    return rows;
}

// The colour of each frame, '?' for a frame of several colours.
std::string frameColours(int image) {
    std::string colours;
    // Frames are visited in order, so character k of the result belongs to frame k.
    for (Canvas* frame : fromHandle<Image>(image)->frames) {
        Picture rows = look(*frame);
        char first = rows[0][0];
        // A single pixel that differs from the top-left one makes the whole frame '?'.
        bool uniform = rows == filled(frame->width(), frame->height(), first);
        colours += uniform ? first : '?';
    }
    return colours;
}

}  // namespace

class Images : public ImageTest {};

TEST_F(Images, AnimationCellsAreCutLeftToRightThenTopToBottom) {
    writeFile("row.bmp", encodePicture(FIF_BMP, sheet(100, 50, "rgb")));      // 3 cells: partial ones are not cells
    writeFile("grid.bmp", encodePicture(FIF_BMP, sheet(64, 64, "rgb#")));     // 2 x 2 cells
    // Each case takes count cells starting at cell first. Grid from 1 for 3 gives cells 1, 2 and
    // 3, crossing from the top row of cells into the bottom one.
    const struct {
        const char* file;
        int first, count;
        std::string colours;
    } cases[] = {
        {"row.bmp", 0, 3, "rgb"},
        {"row.bmp", 1, 2, "gb"},
        {"row.bmp", 2, 1, "b"},
        {"grid.bmp", 1, 3, "gb#"},
        {"grid.bmp", 0, 4, "rgb#"},
        {"grid.bmp", 3, 1, "#"},
    };
    for (const auto& c : cases) {
        int image = LoadAnimImage(text(path(c.file)), 32, 32, c.first, c.count);
        ASSERT_NE(image, 0) << c.file << " " << c.first;
        EXPECT_EQ(frameColours(image), c.colours) << c.file << " from " << c.first;
        // The image is as wide as one cell, not as the sheet.
        EXPECT_EQ(ImageWidth(image), 32);
        // Freed every round so that the images of earlier cases do not pile up.
        FreeImage(image);
    }
}

TEST_F(Images, AnimationErrorsComeBeforeTheFileIsRead) {
    writeFile("row.bmp", encodePicture(FIF_BMP, sheet(100, 50, "rgb")));
    // The display's pixel bytes before any error, kept to show at the end that no sheet read from
    // row.bmp stays allocated.
    int64_t pixelsBefore = gfx.display->pixelBytes();
    // The count is checked first, even when first is also bad and the file is missing, then first,
    // and only then the file. row.bmp has 3 cells, so first 2 with count 2 and first 3 with count
    // 1 run past them. So does 0x7FFFFFFF, whose sum with count leaves the int range.
    const struct {
        const char* file;
        int first, count;
        const char* error;
    } cases[] = {
        {"missing.bmp", 0, 0, "Illegal frame count"},
        {"missing.bmp", -1, 0, "Illegal frame count"},
        {"row.bmp", 0, -2, "Illegal frame count"},
        {"missing.bmp", -1, 1, "Illegal first frame"},
        {"row.bmp", 2, 2, "Not enough frames in bitmap"},
        {"row.bmp", 3, 1, "Not enough frames in bitmap"},
        {"row.bmp", 0x7FFFFFFF, 1, "Not enough frames in bitmap"},
    };
    for (const auto& c : cases) {
        std::string file = path(c.file);  // outside the body, which the error leaves without unwinding
        auto error = runtimeErrorOf([&] { LoadAnimImage(text(file), 32, 32, c.first, c.count); });
        EXPECT_EQ(error, std::optional<std::string>(c.error)) << c.file << " " << c.first << " " << c.count;
    }
    EXPECT_EQ(gfx.display->pixelBytes(), pixelsBefore) << "a sheet was left behind";
    // A missing file with legal arguments is not an error: it gives 0.
    EXPECT_EQ(LoadAnimImage(text(path("missing.bmp")), 32, 32, 0, 1), 0);
    EXPECT_EQ(LoadAnimImage(text(path("row.bmp")), 0, 32, 0, 1), 0) << "cells must be at least a pixel";
}

TEST_F(Images, AutoMidHandleGivesNewFramesTheirMiddleRoundedDown) {
    // Odd sizes so that halving rounds down: 33 / 2 = 16 and 17 / 2 = 8.
    writeFile("odd.png", encodePicture(FIF_PNG, filled(33, 17, 'r')));
    auto handles = [](int image) { return std::make_pair(ImageXHandle(image), ImageYHandle(image)); };
    AutoMidHandle(1);
    EXPECT_EQ(handles(CreateImage(33, 17, 1)), std::make_pair(16, 8));
    EXPECT_EQ(handles(load("odd.png")), std::make_pair(16, 8));
    // 11 x 17 cells of the 33 x 17 picture make 3 cells. The frames are cells 1 and 2, and each
    // gets 11 / 2 = 5 and 17 / 2 = 8.
    int cells = LoadAnimImage(text(path("odd.png")), 11, 17, 1, 2);
    EXPECT_EQ(frame(cells, 1).handleX(), 5);
    EXPECT_EQ(frame(cells, 1).handleY(), 8);
    // Once it is off, new images start at (0, 0) instead.
    AutoMidHandle(0);
    EXPECT_EQ(handles(CreateImage(33, 17, 1)), std::make_pair(0, 0));
    EXPECT_EQ(handles(load("odd.png")), std::make_pair(0, 0));
}

TEST_F(Images, HandlesApplyToEveryFrame) {
    int image = CreateImage(33, 17, 3);
    // A handle may be negative. It is set on each frame and checked here on the last.
    HandleImage(image, -3, 5);
    EXPECT_EQ(frame(image, 2).handleX(), -3);
    EXPECT_EQ(frame(image, 2).handleY(), 5);
    // The middle of every frame, rounded down: (16, 8).
    MidHandle(image);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame(image, i).handleX(), 16);
        EXPECT_EQ(frame(image, i).handleY(), 8);
    }
    EXPECT_EQ(ImageXHandle(image), 16);
    EXPECT_EQ(ImageYHandle(image), 8);
    // Moving the handle leaves the size alone.
    EXPECT_EQ(ImageWidth(image), 33);
    EXPECT_EQ(ImageHeight(image), 17);
}

TEST_F(Images, CopiesHaveTheirOwnPixelsWithTheSameHandlesAndMasks) {
    int image = CreateImage(3, 2, 2);
    paint(frame(image, 0), {"r.g", "#b."});
    paint(frame(image, 1), {"ggg", "..."});
    HandleImage(image, 1, 1);
    // Red becomes the mask colour of the frames.
    MaskImage(image, 255, 0, 0);
    int copy = CopyImage(image);
    ASSERT_EQ(frameCount(copy), 2);
    EXPECT_EQ(look(frame(copy, 0)), (Picture{"r.g", "#b."}));
    EXPECT_EQ(look(frame(copy, 1)), (Picture{"ggg", "..."}));
    EXPECT_EQ(frame(copy, 1).handleX(), 1);
    // Only the low 24 bits are compared, leaving the top byte out of the check.
    EXPECT_EQ(frame(copy, 1).maskColor() & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(frame(image, 0).handleX(), 1) << "the original keeps its handle";
    // Painting the copy must leave the original's pixels as they were.
    paint(frame(copy, 0), {"###"});
    EXPECT_EQ(look(frame(image, 0)), (Picture{"r.g", "#b."}));
}

TEST_F(Images, BlankImagesAreBlackAndNeedAFrameAndASize) {
    int image = CreateImage(4, 2, 2);
    ASSERT_NE(image, 0);
    // '.' is black, so new frames start black.
    EXPECT_EQ(frameColours(image), "..");
    // A frame count of 0, a width of 0 or a negative height each give handle 0.
    EXPECT_EQ(CreateImage(4, 2, 0), 0);
    EXPECT_EQ(CreateImage(0, 2, 1), 0);
    EXPECT_EQ(CreateImage(4, -1, 1), 0);
}

// All the frames of an image together are held to the size of one picture: a huge frame count gives 0 at
// once, without making any frame.
TEST_F(Images, ImagesLargerThanOnePictureAreRefusedAtOnce) {
    // hugeRequestSkip gives the reason in the test output.
    if (underAddressSanitizer()) GTEST_SKIP() << hugeRequestSkip;
    writeFile("sheet.png", encodePicture(FIF_PNG, filled(2000, 2000, 'r')));
    int64_t pixelsBefore = gfx.display->pixelBytes();
    AddressSpaceCap cap(64 << 20);
    // These requests are far beyond 64 << 20 = 67108864: 1 x 1 x 100000000 pixels here and 4096 x
    // 4096 x 100 = 1677721600 next.
    EXPECT_EQ(CreateImage(1, 1, 100000000), 0);
    EXPECT_EQ(CreateImage(4096, 4096, 100), 0);
    // The 2000 x 2000 sheet holds exactly 4000000 cells of 1 x 1, so this request is refused for
    // its size, not for running out of cells.
    EXPECT_EQ(LoadAnimImage(text(path("sheet.png")), 1, 1, 0, 4000000), 0);
    // The sheet read for the refused load is not left allocated.
    EXPECT_EQ(gfx.display->pixelBytes(), pixelsBefore);
    // Many small frames are still accepted: the limit is on the total, not on the count.
    EXPECT_EQ(frameCount(CreateImage(1, 1, 10000)), 10000);
}

TEST_F(Images, ImageBuffersAreBuffersThatDrawOnTheFrame) {
    int image = CreateImage(4, 2, 2);
    // The buffer handle of frame 1 is the frame's own canvas.
    Canvas* canvas = fromHandle<Canvas>(ImageBuffer(image, 1));
    EXPECT_EQ(canvas, &frame(image, 1));
    // The display recognises it as a live canvas.
    EXPECT_EQ(gfx.display->verifyCanvas(canvas), canvas);
    setCurrentBuffer(canvas);
    gfx.currentBuffer->setColor(0xFF00FF00);
    // Green fills the viewport of the current buffer. Only frame 1 must change; frame 0 stays
    // black.
    gfx.currentBuffer->fill(gfx.currentBuffer->viewport(), gfx.currentBuffer->colorPixel());
    EXPECT_EQ(frameColours(image), ".g");
}

TEST_F(Images, FreeingTheImageOfTheCurrentBufferMakesTheFrontBufferCurrent) {
    int image = CreateImage(4, 2, 2);
    Canvas& front = *gfx.display->frontCanvas();
    // A moved origin, to show that making the front buffer current resets it.
    front.setOrigin(7, 7);
    setCurrentBuffer(&frame(image, 1));
    FreeImage(image);
    EXPECT_EQ(gfx.currentBuffer, &front);
    EXPECT_EQ(front.originX(), 0) << "made current with its resets";
    FreeImage(image);  // already freed: nothing
    // Handle 0 is likewise ignored.
    FreeImage(0);
    EXPECT_FALSE(isLiveImage(fromHandle<Image>(image)));
}

// A stale or unknown handle would reach freed memory: images, frames, buffers and fonts are checked in every
// mode, with the errors debug mode has always given.
TEST_F(Images, StaleHandlesAreErrorsInEveryMode) {
    int image = CreateImage(4, 2, 2);
    // freed, its buffer and freedFont are each made and then released, so that every case below
    // holds a stale handle.
    int freed = CreateImage(4, 2, 1);
    int freedBuffer = ImageBuffer(freed, 0);
    FreeImage(freed);
    int freedFont = LoadFont(text("courier"), 14, 0, 0, 0);
    ASSERT_NE(freedFont, 0);
    FreeFont(freedFont);
    // Where two images are checked, the first image and its frame come before the second image. A
    // freed first image is reported even with a bad second frame, and frame 2 of the first is
    // reported before the freed second.
    const struct {
        const char* what;
        std::function<void()> call;
        const char* error;
    } cases[] = {
        {"DrawImage of a freed image", [&] { DrawImage(freed, 0, 0, 0); }, "Image does not exist"},
        {"ImageWidth of no image", [&] { ImageWidth(0); }, "Image does not exist"},
        {"MaskImage of a freed image", [&] { MaskImage(freed, 0, 0, 0); }, "Image does not exist"},
        {"ImagesCollide with a freed image", [&] { ImagesCollide(image, 0, 0, 0, freed, 0, 0, 0); }, "Image does not exist"},
        {"ImagesCollide checks its first image first", [&] { ImagesCollide(freed, 0, 0, 0, image, 0, 0, 2); }, "Image does not exist"},
        {"ImagesCollide checks its first frame first", [&] { ImagesCollide(image, 0, 0, 2, freed, 0, 0, 0); }, "Image frame out of range"},
        {"DrawBlock past the last frame", [&] { DrawBlock(image, 0, 0, 2); }, "Image frame out of range"},
        {"DrawImage of frame 1000000", [&] { DrawImage(image, 0, 0, 1000000); }, "Image frame out of range"},
        {"ImageBuffer of frame -1", [&] { ImageBuffer(image, -1); }, "Image frame out of range"},
        {"ImageRectCollide past the last frame", [&] { ImageRectCollide(image, 0, 0, 5, 0, 0, 1, 1); }, "Image frame out of range"},
        {"GrabImage past the last frame", [&] { GrabImage(image, 0, 0, 2); }, "Image frame out of range"},
        {"SaveImage past the last frame", [&] { SaveImage(image, text("x.bmp"), 2); }, "Image frame out of range"},
        {"ScaleImage of a freed image", [&] { ScaleImage(freed, 2, 2); }, "Image does not exist"},
        {"SetBuffer to a freed image's buffer", [&] { SetBuffer(freedBuffer); }, "Buffer does not exist"},
        {"WritePixelFast into it", [&] { WritePixelFast(0, 0, -1, freedBuffer); }, "Buffer does not exist"},
        {"CopyRect out of it", [&] { CopyRect(0, 0, 4, 2, 0, 0, freedBuffer, 0); }, "Buffer does not exist"},
        {"SetFont of a freed font", [&] { SetFont(freedFont); }, "Font does not exist"},
        {"FreeFont of it again", [&] { FreeFont(freedFont); }, "Font does not exist"},
    };
    // Each case runs with debug mode on and then off, and must give the same error both times.
    for (bool debug : {true, false}) {
        debugMode = debug;
        for (const auto& c : cases) {
            EXPECT_EQ(runtimeErrorOf(c.call), std::optional<std::string>(c.error)) << c.what << (debug ? "" : " (release)");
        }
        // A legal frame of a live image passes, so the checks do not refuse everything.
        EXPECT_EQ(runtimeErrorOf([&] { DrawImage(image, 0, 0, 1); }), std::nullopt);
    }
}
