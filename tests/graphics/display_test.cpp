/*
 * Exercises the display commands with a real host window. It covers the start-up window; the
 * window, full-screen and scaled-window modes and what chooses among them; debug-mode errors; mode
 * lists; gamma ramps; colour packing; text centring; SaveBuffer; focus suspension; fast pixel
 * access; and the return to the start-up window. Each case gets a fresh host from DisplayTest, and
 * shownPixel compares what the window shows with what the buffers hold.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "display_test_support.h"
#include "graphics/display.h"
#include "support/run_process.h"

using namespace display_test;

TEST_F(DisplayTest, StartsWithAFourHundredByThreeHundredWindow) {
    // Before the program calls Graphics, a 32-bit window of 400 by 300 is open, and drawing goes
    // to its front buffer.
    EXPECT_EQ(host::displayMode, Window);
    EXPECT_EQ(GraphicsWidth(), 400);
    EXPECT_EQ(GraphicsHeight(), 300);
    EXPECT_EQ(GraphicsDepth(), 32);
    int w = 0, h = 0;
    SDL_GetWindowSize(host_->window(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(GraphicsBuffer(), FrontBuffer());
}

TEST_F(DisplayTest, WindowBuffersAreTwoHandlesOverTheSamePixels) {
    // Mode 2 is a window here. Its front and back handles differ but share pixels, so a plot on
    // the back reads back at once from the front.
    Graphics(64, 48, 32, 2);
    EXPECT_EQ(host::displayMode, Window);
    ASSERT_NE(FrontBuffer(), BackBuffer());
    SetBuffer(BackBuffer());
    Color(255, 0, 0);
    Plot(3, 4);
    EXPECT_EQ(ReadPixel(3, 4, FrontBuffer()), static_cast<int>(0xFFFF0000));
    Flip(0);
    EXPECT_EQ(shownPixel(*host_, 3, 4), 0xFFFF0000u);
    EXPECT_EQ(ReadPixel(3, 4, BackBuffer()), static_cast<int>(0xFFFF0000)) << "the back buffer keeps what was drawn";
}

TEST_F(DisplayTest, FullScreenFlipsBetweenTwoBuffersIn565) {
    // Mode 1 is full screen. Depth 16 gives 5-6-5 pixels, so red 255 reads back as 248 with its
    // low three bits dropped.
    Graphics(64, 48, 16, 1);
    EXPECT_EQ(host::displayMode, FullScreen);
    EXPECT_EQ(GraphicsDepth(), 16);
    SetBuffer(BackBuffer());
    Color(255, 255, 255);
    EXPECT_EQ(ColorRed(), 248);
    Plot(1, 1);
    EXPECT_EQ(ReadPixel(1, 1, FrontBuffer()), static_cast<int>(0xFF000000)) << "not shown before the flip";
    Flip(1);
    // After the flip the two buffers have swapped: the front holds the white plot, and the back
    // holds the black that was shown before.
    EXPECT_EQ(ReadPixel(1, 1, FrontBuffer()), static_cast<int>(0xFFF8FCF8));
    EXPECT_EQ(ReadPixel(1, 1, BackBuffer()), static_cast<int>(0xFF000000)) << "the back buffer holds the old picture";
    EXPECT_EQ(shownPixel(*host_, 1, 1), 0xFFFFFFFFu) << "the screen widens 5-6-5 to full white";
    EXPECT_EQ(shownPixel(*host_, 2, 1), 0xFF000000u);
}

TEST_F(DisplayTest, EnvironmentTurnsFullScreenIntoAWindow) {
    // VORN_DISPLAY overrides the mode asked for: "window" turns full screen into a window, and
    // "scaledwindow" turns mode 0 into a scaled window.
    setenv("VORN_DISPLAY", "window", 1);
    Graphics(80, 60, 32, 1);
    EXPECT_EQ(host::displayMode, Window);
    setenv("VORN_DISPLAY", "scaledwindow", 1);
    Graphics(80, 60, 0, 0);
    EXPECT_EQ(host::displayMode, ScaledWindow);
}

TEST_F(DisplayTest, ModeZeroIsAWindowInDebugModeAndFullScreenOtherwise) {
    // Mode 0 depends on debugMode: full screen when it is off, a window when it is on.
    Graphics(80, 60, 0, 0);
    EXPECT_EQ(host::displayMode, FullScreen);
    debugMode = true;
    Graphics(80, 60, 0, 0);
    EXPECT_EQ(host::displayMode, Window);
}

// A scaled window opens at a whole multiple of the resolution and, resized, shows the picture in its shape.
TEST_F(DisplayTest, ScaledWindowOpensAtAWholeMultipleAndKeepsTheShape) {
    Graphics(80, 60, 0, 3);
    EXPECT_EQ(host::displayMode, ScaledWindow);
    int w = 0, h = 0;
    SDL_GetWindowSize(host_->window(), &w, &h);
    EXPECT_GE(w, 80);
    EXPECT_EQ(w % 80, 0);
    // The window keeps the 4:3 shape of 80 by 60.
    EXPECT_EQ(h * 80, w * 60);
    Color(0, 0, 255);
    Rect(40, 30, 40, 30, 1);
    Flip(0);
    // Coordinates are in picture pixels: (79, 59) lies in the blue bottom-right quarter, and (30,
    // 20) lies outside it.
    EXPECT_EQ(shownPixel(*host_, 79, 59), 0xFF0000FFu);
    EXPECT_EQ(shownPixel(*host_, 30, 20), 0xFF000000u);
    // At 400 by 100 the height limits the scale, so both axes take 100 / 60. The picture, about
    // 133 wide, keeps its shape inside the 400-wide window.
    SDL_SetWindowSize(host_->window(), 400, 100);
    host_->pumpMessages();
    Flip(1);
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(SDL_GetRenderer(host_->window()), &scaleX, &scaleY);
    EXPECT_FLOAT_EQ(scaleX, scaleY) << "stretched out of shape";
    EXPECT_FLOAT_EQ(scaleY, 100.0f / 60);
}

// Each error ends the program, so each gets a fresh host.
TEST_F(DisplayTest, AnUnknownModeIsAnError) {
    EXPECT_EQ(runtimeErrorOf([] { Graphics(640, 480, 32, 4); }), "Illegal Graphics mode");
    EXPECT_EQ(GraphicsWidth(), 400) << "the display is left as it was";
}

TEST_F(DisplayTest, AnUnknownDepthIsAnError) {
    // Depth 12 has no pixel format, and the error also reaches the debug host as a serious
    // message.
    EXPECT_EQ(runtimeErrorOf([] { Graphics(640, 480, 12, 1); }), "Unable to set graphics mode");
    EXPECT_EQ(debugHost_.messages, (std::vector<std::string>{"serious: Unable to set graphics mode"}));
}

TEST_F(DisplayTest, DebugModeChecksIndicesAndBuffers) {
    debugMode = true;
    // The mode list stays empty until CountGfxModes builds it, so index 1 is out of range.
    EXPECT_EQ(runtimeErrorOf([] { GfxModeWidth(1); }), "Illegal graphics mode index") << "before CountGfxModes";
    EXPECT_EQ(runtimeErrorOf([] { SetBuffer(12345); }), "Buffer does not exist");
    EXPECT_EQ(runtimeErrorOf([] { GfxDriverName(0); }), "Illegal graphics driver index");
}

TEST_F(DisplayTest, ModesListEveryDepthOfEveryResolution) {
    ASSERT_GE(CountGfxDrivers(), 1);
    int count = CountGfxModes();
    ASSERT_GT(count, 0);
    // Every resolution is listed once for each of three depths, so the count is a multiple of 3.
    // Depth 16 is among them and depth 8 is not.
    EXPECT_EQ(count % 3, 0);
    EXPECT_EQ(GfxModeExists(GfxModeWidth(1), GfxModeHeight(1), 16), 1);
    EXPECT_EQ(GfxModeExists(GfxModeWidth(1), GfxModeHeight(1), 8), 0);
    // Choosing a driver empties the list, so index 1 fails until the modes are counted again.
    SetGfxDriver(1);
    EXPECT_EQ(runtimeErrorOf([] { debugMode = true; GfxModeDepth(1); }), "Illegal graphics mode index")
        << "SetGfxDriver empties the list";
}

TEST_F(DisplayTest, GammaRampsClampAndReadBack) {
    EXPECT_EQ(GammaRed(7), 7.0f) << "the identity ramp without gamma control";
    // Entry 0 of each channel is set to 300, which clamps to 255.
    SetGamma(0, 0, 0, 300, 300, 300);
    EXPECT_EQ(GammaRed(0), 255.0f);
    EXPECT_EQ(GammaGreen(0), 255.0f);
    // Red index 261 wraps to 5, and its value of -4 clamps to 0. Green entry 5 gets 1.5, which the
    // 16-bit ramp stores as 1.5 x 257 = 385.5.
    SetGamma(256 + 5, 5, 5, -4, 1.5f, 2);
    EXPECT_EQ(GammaRed(5), 0.0f) << "the source index wraps at 256, the value clamps at 0";
    EXPECT_EQ(gfx.display->gammaRamp(1)[5], 385) << "1.5 x 257 truncated";
    UpdateGamma(0);
}

TEST_F(DisplayTest, SetBufferResetsOriginAndViewport) {
    Origin(5, 5);
    Viewport(10, 10, 5, 5);
    // SetBuffer, even on the buffer already in use, moves the origin back to 0 and the viewport
    // back to the whole 400 by 300 buffer.
    SetBuffer(FrontBuffer());
    Canvas& c = buffer(FrontBuffer());
    EXPECT_EQ(c.originX(), 0);
    EXPECT_EQ(c.viewport().right, 400);
}

TEST_F(DisplayTest, FrontBufferChangesAreShownWithoutAFlip) {
    SetBuffer(FrontBuffer());
    Color(0, 255, 0);
    Rect(0, 0, 10, 10, 1);
    host_->delay(350);  // the refresh timer asks for a repaint within 100 ms
    EXPECT_EQ(shownPixel(*host_, 5, 5), 0xFF00FF00u);
}

TEST_F(DisplayTest, ColourComponentsSpillIntoTheirNeighbours) {
    struct Case {
        int red, green, blue;
        uint32_t argb;
    };
    // Each component is shifted into place without masking it first, so large or negative values
    // spill over. Red 300 is 0x12C: its low byte 0x2C stays, and the 1 falls above the colour.
    const Case cases[] = {
        {1, 2, 3, 0xFF010203},
        {0, 256, 0, 0xFF010000},          // green 256 is red 1
        {300, 0, 0, 0xFF2C0000},          // red's high bits go past the colour
        {0, 0x1000001, 0, 0xFF000100},    // green keeps its low 24 bits
        {0, 0, -1, 0xFFFFFFFF},           // a negative blue sets every bit
    };
    for (const Case& c : cases) {
        Color(c.red, c.green, c.blue);
        // Only the low 24 bits are compared, because each of ColorRed, ColorGreen and ColorBlue
        // gives one channel.
        EXPECT_EQ(uint32_t(ColorRed() << 16 | ColorGreen() << 8 | ColorBlue()), c.argb & 0xFFFFFF)
            << c.red << "," << c.green << "," << c.blue;
        ClsColor(c.red, c.green, c.blue);
        Cls();
        // Cls fills with the same packed colour, so pixel (0, 0) reads back the whole expected
        // value, alpha included.
        EXPECT_EQ(uint32_t(ReadPixel(0, 0, 0)), c.argb) << c.red << "," << c.green << "," << c.blue;
    }
}

// Halving toward zero differs from halving down only for odd sizes. Glyph widths differ between the fonts
// machines have, so the case looks for a size of the face where the letter's width and the font's height
// are both odd.
TEST_F(DisplayTest, TextCentringHalvesTowardZero) {
    bool oddSizes = false;
    // Courier sizes from 9 to 40 are tried until the width of "A" and the font height are both
    // odd. The last font loaded stays current.
    for (int height = 9; height <= 40 && !oddSizes; ++height) {
        int font = LoadFont(newString("courier"), height, 0, 0, 0);
        ASSERT_NE(font, 0);
        SetFont(font);
        oddSizes = StringWidth(newString("A")) % 2 == 1 && FontHeight() % 2 == 1;
    }
    ASSERT_TRUE(oddSizes) << "no size of the face gives an odd width and height";
    // Centring halves with integer division, so a width of 7 and a height of 13 give offsets of 3
    // and 6.
    int dx = StringWidth(newString("A")) / 2, dy = FontHeight() / 2;
    auto ink = [] {
        std::vector<int> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) pixels.push_back(ReadPixel(x, y, 0));
        return pixels;
    };
    // Centred at (20, 20), and drawn uncentred at (20 - dx, 20 - dy), the letter must cover
    // exactly the same pixels in the 40 by 40 corner.
    Text(20, 20, newString("A"), 1, 1);
    std::vector<int> centred = ink();
    Cls();
    Text(20 - dx, 20 - dy, newString("A"), 0, 0);
    EXPECT_EQ(centred, ink()) << "moved left by " << dx << " and up by " << dy;
}

TEST_F(DisplayTest, FrontBufferChangesAreShownInTheNextRunToo) {
    SDL_Delay(250);  // the refresh timer asks for a look that this run never takes
    // The new host starts while the earlier repaint request is still unanswered, yet drawing on
    // its front buffer must still be shown.
    TearDown();
    SetUp();
    host_->delay(200);  // the new window's own repaints come first
    SetBuffer(FrontBuffer());
    Color(0, 255, 0);
    Rect(0, 0, 10, 10, 1);
    host_->delay(350);
    EXPECT_EQ(shownPixel(*host_, 5, 5), 0xFF00FF00u);
}

TEST_F(DisplayTest, SaveBufferOfTheFrontBufferToAProgramPath) {
    Color(1, 2, 3);
    // The bottom-left pixel, which a BMP stores first.
    Plot(0, 299);
    std::string folder = makeTempDir();
    std::filesystem::create_directory(folder + "/Shots");
    // Spelled as programs spell paths: backslashes, and a folder name in another case.
    EXPECT_EQ(SaveBuffer(FrontBuffer(), newString(folder + "\\SHOTS\\front.bmp")), 1);
    std::string path = folder + "/Shots/front.bmp";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    // The 54-byte header is followed by the pixel bytes, so 57 bytes reach the first pixel.
    unsigned char bytes[57];
    ASSERT_EQ(std::fread(bytes, 1, 57, f), 57u);
    std::fclose(f);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(bytes[54], 3);  // the bottom row comes first: its first pixel, blue first
    EXPECT_EQ(bytes[55], 2);
    EXPECT_EQ(bytes[56], 1);
}

TEST_F(DisplayTest, SaveBufferOfAnUnknownBufferReleasesTheFileName) {
    debugMode = true;
    int strings = activeStringCount();
    EXPECT_EQ(runtimeErrorOf([] { SaveBuffer(12345, newString("never.bmp")); }), "Buffer does not exist");
    // The error ends the command, but the string count is back where it was, so the file name
    // passed to SaveBuffer was still released.
    EXPECT_EQ(activeStringCount(), strings);
}

namespace {

void pushWindowEvent(HostRuntime& host, SDL_WindowEventID id) {
    // A window event for the host's window, queued for the next pumpMessages.
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(host.window());
    event.window.event = id;
    SDL_PushEvent(&event);
}

}  // namespace

TEST_F(DisplayTest, FullScreenSuspendsOnFocusLossUntilTheFocusReturns) {
    Graphics(64, 48, 32, 1);
    // Pumps once before counting, so that only the focus change pushed below is counted.
    host_->pumpMessages();
    int suspendedBefore = debugHost_.suspendedCalls;
    pushWindowEvent(*host_, SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(*host_, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(host_->pumpMessages()) << "the pump waits through the suspension and returns once resumed";
    EXPECT_EQ(debugHost_.suspendedCalls, suspendedBefore + 1);
    EXPECT_EQ(debugHost_.resumedCalls, debugHost_.suspendedCalls);
    EXPECT_FALSE(host::suspended);
}

TEST_F(DisplayTest, WindowsKeepRunningWithoutTheFocus) {
    pushWindowEvent(*host_, SDL_WINDOWEVENT_FOCUS_LOST);
    // In the start-up window, losing focus neither suspends nor stops the pump.
    EXPECT_TRUE(host_->pumpMessages());
    EXPECT_EQ(debugHost_.suspendedCalls, 0);
    EXPECT_FALSE(host::suspended);
}

TEST_F(DisplayTest, FastPixelAccessOutsideTheBufferTouchesNothing) {
    LockBuffer(FrontBuffer());
    // Writes one past the right edge and one left of the left edge are ignored, and a read below
    // the bottom row gives 0.
    WritePixelFast(400, 0, -1, FrontBuffer());
    WritePixelFast(-1, 299, -1, FrontBuffer());
    EXPECT_EQ(ReadPixelFast(0, 300, FrontBuffer()), 0);
    WritePixelFast(399, 299, 0x123456, FrontBuffer());
    // The written colour reads back with alpha 0xFF.
    EXPECT_EQ(ReadPixelFast(399, 299, FrontBuffer()), static_cast<int>(0xFF123456));
    CopyPixelFast(399, 299, FrontBuffer(), 0, 0, BackBuffer());
    EXPECT_EQ(ReadPixelFast(0, 0, BackBuffer()), static_cast<int>(0xFF123456));
    UnlockBuffer(FrontBuffer());
}

TEST_F(DisplayTest, FullScreenDrawsInTheDepthAskedFor) {
    struct Case {
        int depth, graphicsDepth, colorRed;
    };
    // Depth 0 draws in 32 bits. Red 255 reads back as 248 only at 16 bits, yet full red is shown
    // in every depth.
    for (Case c : {Case{16, 16, 248}, Case{24, 24, 255}, Case{32, 32, 255}, Case{0, 32, 255}}) {
        Graphics(40, 30, c.depth, 1);
        EXPECT_EQ(GraphicsDepth(), c.graphicsDepth) << c.depth;
        SetBuffer(BackBuffer());
        Color(255, 0, 0);
        EXPECT_EQ(ColorRed(), c.colorRed) << c.depth;
        Rect(0, 0, 40, 30, 1);
        Flip(0);
        EXPECT_EQ(shownPixel(*host_, 20, 15), 0xFFFF0000u) << c.depth;
    }
}

TEST_F(DisplayTest, FullScreenAtTheScreenModesSizeIsShownPixelForPixelInEveryDepth) {
    SDL_DisplayMode screen;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0);
    for (int depth : {16, 24, 32}) {
        // At the desktop's own size, shownPixel reads the window surface directly, and every
        // sampled pixel must match the front buffer after the flip.
        Graphics(screen.w, screen.h, depth, 1);
        EXPECT_EQ(SDL_GetRenderer(host_->window()), nullptr) << "a picture at its own size needs no renderer";
        Canvas& back = buffer(BackBuffer());
        back.lock();
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) back.setPixelFast(x, y, uint32_t(x * 7 + y) << 16 | uint32_t(x * y) << 4);
        back.unlock();
        Flip(0);
        Canvas& front = buffer(FrontBuffer());
        front.lock();
        // Every seventh row and every third column is sampled.
        for (int y = 0; y < front.height(); y += 7)
            for (int x = 0; x < front.width(); x += 3) {
                uint32_t argb = front.getPixelFast(x, y);
                if (depth == 16) {  // the screen widens 5-6-5 as a GPU does, to the nearest 8-bit value
                    auto wide = [](uint32_t c, double most) { return uint32_t(std::lround(c * 255 / most)); };
                    // A 5-6-5 value sits in the top bits of each 8-bit channel: red in bits 19 to
                    // 23, green in 10 to 15, blue in 3 to 7. A red of 16 is stored as 0x80 and
                    // shown as round(16 x 255 / 31) = 132.
                    argb = wide(argb >> 19 & 31, 31) << 16 | wide(argb >> 10 & 63, 63) << 8 | wide(argb >> 3 & 31, 31);
                }
                ASSERT_EQ(shownPixel(*host_, x, y), argb | 0xFF000000) << depth << " bits at " << x << "," << y;
            }
        front.unlock();
    }
}

TEST_F(DisplayTest, EndGraphicsReturnsToTheStartUpWindow) {
    EndGraphics();
    EXPECT_EQ(GraphicsWidth(), 400) << "nothing happens before the program opened graphics";
    Graphics(64, 48, 32, 1);
    Color(1, 2, 3);
    EndGraphics();
    // After the program's own Graphics, EndGraphics restores the 400 by 300 window and resets the
    // colour, so red goes back from 1 to 255.
    EXPECT_EQ(host::displayMode, Window);
    EXPECT_EQ(GraphicsWidth(), 400);
    EXPECT_EQ(GraphicsHeight(), 300);
    EXPECT_EQ(ColorRed(), 255) << "the colour is reset";
    EXPECT_FALSE(gfx.userGraphics);
}
