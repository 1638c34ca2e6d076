// Movies of the common formats, made at test time, drawn into the buffer: sizes, frames, scaling, the
// movie's clock and its end.
#include "core/clock.h"
#include "core/virtual_clock.h"
#include "movie_test_support.h"

using namespace movie_test;

namespace {

// Checks the centre of each quadrant of the rectangle, and that the pixels just right of and below it are
// still black.
void expectQuadrants(int left, int top, int width, int height, const std::string& what) {
    // The sample points sit at a quarter and three quarters of each side; for width 80 at left 0
    // that is x 20 and 60, well inside each quadrant so blur at the edges from scaling or coding
    // does not matter.
    for (int qy : {0, 1})
        for (int qx : {0, 1}) {
            int x = left + width / 4 + qx * width / 2, y = top + height / 4 + qy * height / 2;
            uint32_t expected = quadrant(width, height, x - left, y - top);
            EXPECT_TRUE(near(pixel(x, y), expected))
                << what << " at " << x << "," << y << ": " << hex(pixel(x, y)) << " for " << hex(expected);
        }
    // The black checks run only where the pixel lies inside the display, so a rectangle touching
    // the right or bottom edge skips them.
    if (left + width < displayWidth) {
        EXPECT_EQ(pixel(left + width, top) & 0xFFFFFF, 0u) << what;
    }
    if (top + height < displayHeight) {
        EXPECT_EQ(pixel(left, top + height) & 0xFFFFFF, 0u) << what;
    }
}

MovieSpec quadrants(int width, int height) {
    MovieSpec spec;
    spec.width = width;
    spec.height = height;
    // The frame number is ignored, so every frame shows the same four quadrants.
    spec.paint = [width, height](int, int x, int y) { return quadrant(width, height, x, y); };
    return spec;
}

TEST_F(MovieTest, CommonFormatsOpenWithTheirSizeAndShowTheirPictures) {
    struct Format {
        const char* name;
        const char* container;
        const char* video;
        const char* sound;
    } formats[] = {
        {"h264.mp4", "mp4", "libx264", "aac"},
        {"vp8.webm", "webm", "libvpx", "libvorbis"},
        {"vp9.webm", "webm", "libvpx-vp9", "libopus"},
        {"theora.ogv", "ogg", "libtheora", "libvorbis"},
        {"mpeg4.avi", "avi", "mpeg4", "libmp3lame"},
        {"mpeg1.mpg", "mpeg", "mpeg1video", "mp2"},
        {"mpeg2.mpg", "mpeg", "mpeg2video", "mp2"},
        {"mjpeg.mkv", "matroska", "mjpeg", ""},
    };
    for (const Format& format : formats) {
        MovieSpec spec = quadrants(80, 48);
        spec.container = format.container;
        spec.videoCodec = format.video;
        spec.soundCodec = format.sound;
        spec.framesPerSecond = 25;  // a rate every one of these formats allows
        int movie = open(make(format.name, spec));
        ASSERT_NE(movie, 0) << format.name;
        EXPECT_EQ(MovieWidth(movie), 80) << format.name;
        EXPECT_EQ(MovieHeight(movie), 48) << format.name;
        EXPECT_EQ(MoviePlaying(movie), 1) << format.name;
        // Width and height -1 draw the frame at its own size, as the defaults test checks.
        EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 1) << format.name;
        expectQuadrants(0, 0, 80, 48, format.name);
        CloseMovie(movie);
        // Clearing between formats keeps one format's picture from satisfying the next one's
        // checks.
        Cls();
    }
}

TEST_F(MovieTest, DefaultsDrawTheFirstFrameUnscaledAtTheBufferCornerWhateverTheOrigin) {
    MovieSpec spec;
    spec.framesPerSecond = 1;  // frame 0 (red) is due for a whole second
    int movie = open(make("colours.mp4", spec));
    ASSERT_NE(movie, 0);
    // Origin and viewport are moved away from the corner to show that the draw ignores both.
    Origin(50, 40);
    Viewport(100, 100, 10, 10);
    EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 1);
    EXPECT_TRUE(near(pixel(0, 0), red)) << hex(pixel(0, 0));
    // The default movie is 64 by 48, so 63,47 is its last pixel and 64,10 and 10,48 lie just
    // outside it.
    EXPECT_TRUE(near(pixel(63, 47), red)) << hex(pixel(63, 47));
    EXPECT_EQ(pixel(64, 10), black);
    EXPECT_EQ(pixel(10, 48), black);
}

TEST_F(MovieTest, FramesAreStretchedIntoTheRectangleGiven) {
    MovieSpec spec = quadrants(640, 480);
    spec.frames = 1;
    spec.framesPerSecond = 1;
    int movie = open(make("large.mp4", spec));
    ASSERT_NE(movie, 0);
    // 640 by 480 into 320 by 240 halves each side; expectQuadrants then samples at 80 and 240
    // across, 60 and 180 down.
    EXPECT_EQ(DrawMovie(movie, 0, 0, 320, 240), 1);  // halved
    expectQuadrants(0, 0, 320, 240, "halved");
    Cls();
    // 64 by 200 changes the aspect; the samples fall at x 46 and 78, y 70 and 170, and 94,20 and
    // 30,220 must stay black.
    EXPECT_EQ(DrawMovie(movie, 30, 20, 64, 200), 1);  // any shape
    expectQuadrants(30, 20, 64, 200, "squeezed");
}

TEST_F(MovieTest, RectanglesNotInsideTheBufferDrawNothing) {
    MovieSpec spec;
    spec.framesPerSecond = 1;
    int movie = open(make("small.mp4", spec));
    ASSERT_NE(movie, 0);
    // In order: past the right edge (350 + 64 > 400), a negative x, past the bottom (260 + 48 >
    // 300), zero width, zero height, and an x so near the int maximum that adding the width passes
    // it.
    const int rectangles[][4] = {{350, 0, 64, 48}, {-1, 0, 64, 48}, {0, 260, 64, 48}, {0, 0, 0, 48}, {0, 0, 64, 0},
                                 {2147483600, 0, 64, 48}};
    for (const auto& r : rectangles) {
        // A refused rectangle still returns 1 because the movie keeps playing; only the drawing is
        // skipped.
        EXPECT_EQ(DrawMovie(movie, r[0], r[1], r[2], r[3]), 1);  // still playing
        for (int y = 0; y < displayHeight; y += 7)
            for (int x = 0; x < displayWidth; x += 7) ASSERT_EQ(pixel(x, y), black) << r[0] << "," << r[1];
    }
}

// On a virtual clock time moves only when the test moves it, so each draw shows exactly the frame due.
TEST_F(MovieTest, EachDrawShowsTheFrameDueOnTheRunsClockAndTheEndStopsPlaying) {
    useClock(std::make_unique<VirtualClock>(false));
    MovieSpec spec;
    spec.frames = 4;
    spec.framesPerSecond = 10;  // frames due at 0, 100, 200 and 300 ms; over at 400 ms
    int movie = open(make("clock.mp4", spec));
    ASSERT_NE(movie, 0);
    // runClock returns the virtual clock just installed, for the test to move.
    Clock& clock = runClock();
    const uint64_t start = clock.now();
    // At 320 ms frame 3 is due, so frame 2 is never drawn; at 399 ms frame 3 is still due.
    const std::pair<int, int> steps[] = {{0, 0}, {99, 0}, {100, 1}, {320, 3}, {399, 3}};  // frame 2 is passed over
    for (auto [milliseconds, frame] : steps) {
        // The clock counts microseconds, hence milliseconds times 1000 and 400000 for 400 ms.
        clock.waitUntil(start + uint64_t(milliseconds) * 1000);
        EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 1) << milliseconds;
        EXPECT_TRUE(near(pixel(5, 5), solidColour(frame))) << milliseconds << " ms: " << hex(pixel(5, 5));
    }
    clock.waitUntil(start + 400000);
    // Clearing first shows that the draw after the end paints nothing at 5,5.
    Cls();
    EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 0);
    EXPECT_EQ(MoviePlaying(movie), 0);
    EXPECT_EQ(DrawMovie(movie, 0, 0, -1, -1), 0);
    EXPECT_EQ(pixel(5, 5), black);
    EXPECT_EQ(MovieWidth(movie), 64);  // a movie that has ended is still open
    CloseMovie(movie);
}

TEST_F(MovieTest, EveryDisplayFormatShowsTheColours) {
    // Formats of 16, 24 and 32 bits, the last two 32-bit ones given by channel masks in other
    // layouts.
    const PixelFormat formats[] = {PixelFormat::rgb565(), PixelFormat::rgb888(), PixelFormat::xrgb8888(),
                                   PixelFormat::fromMasks(32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF),
                                   PixelFormat::fromMasks(32, 0, 0xFF, 0xFF00, 0xFF0000)};
    std::string file = make("quadrants.webm", [] {
        MovieSpec spec = quadrants(64, 48);
        spec.container = "webm";
        spec.videoCodec = "libvpx";
        spec.framesPerSecond = 1;
        return spec;
    }());
    for (const PixelFormat& format : formats) {
        // openDisplay closes the previous display before creating one in the new format, and each
        // display gets a movie opened anew.
        openDisplay(format);
        int movie = open(file);
        ASSERT_NE(movie, 0);
        EXPECT_EQ(DrawMovie(movie, 10, 10, -1, -1), 1);
        expectQuadrants(10, 10, 64, 48, std::to_string(format.depth) + " bits");
    }
}

TEST_F(MovieTest, HandlesOfNoLiveMovieAreNotPlaying) {
    MovieSpec spec;
    int movie = open(make("closed.mp4", spec));
    ASSERT_NE(movie, 0);
    CloseMovie(movie);
    // A second close of the same handle and a close of a handle never issued must both do nothing.
    CloseMovie(movie);  // no longer open: nothing happens
    CloseMovie(12345);
    // A closed handle, 0 and a number never issued all answer 0 to every query.
    for (int handle : {movie, 0, 12345}) {
        EXPECT_EQ(DrawMovie(handle, 0, 0, -1, -1), 0);
        EXPECT_EQ(MoviePlaying(handle), 0);
        EXPECT_EQ(MovieWidth(handle), 0);
        EXPECT_EQ(MovieHeight(handle), 0);
    }
}

}  // namespace
