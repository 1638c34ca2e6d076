/*
 * Checks the mouse commands against the SDL button, wheel and motion events that the InputTest
 * fixture injects. Buttons 1 to 3 have a held state, hit counts and a queue read by GetMouse and
 * WaitMouse. The wheel keeps a whole-notch position, and each speed reports the change since its
 * last read. Motion is mapped from window points to display pixels for whichever mode showDisplay
 * set and clamped to the display. MoveMouse goes the other way by warping the system pointer.
 */
#include "input/input_commands.h"
#include "input_test_support.h"

namespace input_test {
namespace {

using MouseTest = InputTest;

TEST_F(MouseTest, ButtonsAreCodesOneToThree) {
    mouseButton(SDL_BUTTON_RIGHT, true);
    mouseButton(SDL_BUTTON_LEFT, true);
    mouseButton(SDL_BUTTON_LEFT, false);
    mouseButton(SDL_BUTTON_X1, true);  // not one of the three
    EXPECT_EQ(MouseDown(2), 1);
    EXPECT_EQ(MouseDown(1), 0);
    EXPECT_EQ(MouseHit(1), 1);
    EXPECT_EQ(MouseHit(1), 0);
    // GetMouse gives buttons in press order: right (2) came before left (1), and the ignored X1
    // never queued.
    EXPECT_EQ(GetMouse(), 2);
    EXPECT_EQ(GetMouse(), 1);
    EXPECT_EQ(GetMouse(), 0);
    mouseButton(SDL_BUTTON_MIDDLE, true);
    EXPECT_EQ(WaitMouse(), 3);
}

TEST_F(MouseTest, WheelCountsNotchesAndSpeedIsTheChange) {
    wheel(1);
    EXPECT_EQ(MouseZSpeed(), 1);
    EXPECT_EQ(MouseZSpeed(), 0);
    wheel(-1);
    wheel(-1);
    EXPECT_EQ(MouseZ(), -1);
    // Z went 1, 0, −1, so it reads −1, and the speed since the read at 1 is −2.
    EXPECT_EQ(MouseZSpeed(), -2);
    // Half notches of a smooth wheel add up to whole ones.
    wheel(0.5f);
    // From −1 the running total goes −0.5, 0, 0.5, 1, and only whole notches show: −0.5 and 0.5
    // both read 0.
    EXPECT_EQ(MouseZ(), 0);
    wheel(0.5f);
    EXPECT_EQ(MouseZ(), 0);
    wheel(0.5f);
    EXPECT_EQ(MouseZ(), 0);
    wheel(0.5f);
    EXPECT_EQ(MouseZ(), 1);
}

TEST_F(MouseTest, MotionWithoutADisplayIsIgnored) {
    mouseMotion(50, 60);
    // With no display shown, motion has nothing to map into and the position stays 0.
    EXPECT_EQ(MouseX(), 0);
    EXPECT_EQ(MouseY(), 0);
}

TEST_F(MouseTest, PositionIsInDisplayPixelsInEveryMode) {
    struct Case {
        int mode, clientWidth, clientHeight, x, y, expectX, expectY;
    };
    // A 640 × 480 display.
    const Case cases[] = {
        {Window, 640, 480, 10, 20, 10, 20},
        {Window, 640, 480, 700, -5, 639, 0},
        {ScaledWindow, 1280, 960, 1279, 959, 639, 479},  // the right edge reads width − 1
        {ScaledWindow, 1280, 960, 641, 3, 320, 1},
        {ScaledWindow, 320, 240, 160, 120, 320, 240},
        {FullScreen, 1920, 1080, 240, 0, 0, 0},           // in the bar left of the picture
        {FullScreen, 1920, 1080, 960, 540, 320, 240},
        {FullScreen, 1920, 1080, 1679, 1079, 639, 479},
        {FullScreen, 1920, 1080, 1900, 500, 639, 222},    // in the bar on the right
    };
    // ScaledWindow at 1280 × 960 doubles each pixel, so point 641 gives 641 / 2 = 320.5 and reads
    // 320. FullScreen at 1920 × 1080 scales by 1080 / 480 = 2.25, which leaves a 1440-point
    // picture between two 240-point bars. Point 960 maps to (960 − 240) / 2.25 = 320. Points in a
    // bar, or beyond the window such as 700 and −5, clamp to the nearest edge pixel.
    for (const Case& c : cases) {
        showDisplay(c.mode, 640, 480, c.clientWidth, c.clientHeight);
        mouseMotion(c.x, c.y);
        EXPECT_EQ(MouseX(), c.expectX) << "mode " << c.mode << " at " << c.x << "," << c.y;
        EXPECT_EQ(MouseY(), c.expectY) << "mode " << c.mode << " at " << c.x << "," << c.y;
    }
}

TEST_F(MouseTest, MoveMouseWarpsThePointerToThatPixel) {
    showDisplay(ScaledWindow, 640, 480, 1000, 700);
    MoveMouse(123, 456);
    EXPECT_EQ(MouseX(), 123);
    EXPECT_EQ(MouseY(), 456);
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 193);  // pixel 123 spans window points 192.19 … 193.75
    EXPECT_EQ(y, 665);  // pixel 456 begins exactly at point 665
    // Speeds count from the position moved to.
    mouseMotion(200, 700);
    // The window is 1000 × 700 for 640 × 480 pixels. Point 200 maps to 200 / 1.5625 = 128, and
    // point 700 lies past row 479 and clamps to it.
    EXPECT_EQ(MouseXSpeed(), 128 - 123);
    EXPECT_EQ(MouseYSpeed(), 479 - 456);
    EXPECT_EQ(MouseXSpeed(), 0);
}

// A renderer with a logical size maps events to display pixels itself, bars and all.
TEST_F(MouseTest, FullScreenThroughARendererScaledToTheScreen) {
    showDisplay(FullScreen, 640, 480, 1920, 1080);
    // With a logical size set, SDL scales motion events to logical pixels before they arrive, so
    // the expected pixels match the bar-aware mapping without a renderer.
    SDL_Renderer* renderer = SDL_CreateRenderer(host_->window(), -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    struct Case {
        int x, y, expectX, expectY;
    };
    const Case cases[] = {{960, 540, 320, 240}, {1679, 1079, 639, 479}, {1900, 500, 639, 222}, {10, 0, 0, 0}};
    for (const Case& c : cases) {
        mouseMotion(c.x, c.y);
        EXPECT_EQ(MouseX(), c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(MouseY(), c.expectY) << c.x << "," << c.y;
    }
    SDL_DestroyRenderer(renderer);
}

// MoveMouse warps to a window point that the renderer maps back into the same pixel, also where pixels
// are between one and two points wide.
TEST_F(MouseTest, MoveMouseInFullScreenLandsInThePixel) {
    struct Case {
        int width, height, clientWidth, clientHeight, x, y;
    };
    const Case cases[] = {{640, 480, 1920, 1080, 0, 479}, {640, 480, 1920, 1080, 123, 400},
                          {640, 480, 1920, 1080, 639, 0}, {800, 600, 1024, 768, 1, 1},
                          {800, 600, 1024, 768, 6, 11},   {800, 600, 1024, 768, 799, 599}};
    for (const Case& c : cases) {
        showDisplay(FullScreen, c.width, c.height, c.clientWidth, c.clientHeight);
        SDL_Renderer* renderer = SDL_CreateRenderer(host_->window(), -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, c.width, c.height);
        // Feeding the warped window point back as motion checks that the renderer maps it into the
        // pixel asked for. At 800 × 600 in 1024 × 768 a pixel is 1.28 points wide, so a point
        // chosen at a pixel's edge could fall into its neighbour.
        MoveMouse(c.x, c.y);
        int windowX = 0, windowY = 0;
        SDL_GetMouseState(&windowX, &windowY);
        mouseMotion(windowX, windowY);
        EXPECT_EQ(MouseX(), c.x) << "warped to " << windowX << "," << windowY;
        EXPECT_EQ(MouseY(), c.y) << "warped to " << windowX << "," << windowY;
        SDL_DestroyRenderer(renderer);
    }
}

TEST_F(MouseTest, FlushMouseKeepsHeldButtonsAndPosition) {
    showDisplay(Window, 400, 300, 400, 300);
    mouseMotion(30, 40);
    mouseButton(SDL_BUTTON_LEFT, true);
    FlushMouse();
    EXPECT_EQ(MouseDown(1), 1);
    EXPECT_EQ(MouseHit(1), 0);
    EXPECT_EQ(GetMouse(), 0);
    EXPECT_EQ(MouseX(), 30);
}

TEST_F(MouseTest, FullScreenReadsRelativeMotionOnlyWhereItCanBeHad) {
    showDisplay(FullScreen, 640, 480, 640, 480);
    EnableDirectInput(1);
    // Relative mode may be unavailable under the video driver in use. The flag reports whether it
    // took and must agree with SDL's own state.
    bool relative = DirectInputEnabled() == 1;
    EXPECT_EQ(relative, SDL_GetRelativeMouseMode() == SDL_TRUE);
    mouseMotion(100, 100, 15, -4);
    if (relative) {
        // In relative mode the deltas move the position from 0: x becomes 15, and y, at −4, clamps
        // to 0.
        EXPECT_EQ(MouseX(), 15);
        EXPECT_EQ(MouseY(), 0);
    } else {
        EXPECT_EQ(MouseX(), 100);
        EXPECT_EQ(MouseY(), 100);
    }
    EnableDirectInput(0);
    EXPECT_EQ(DirectInputEnabled(), 0);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

TEST_F(MouseTest, DirectInputFlagOutsideFullScreenChangesNothingButTheFlag) {
    showDisplay(Window, 640, 480, 640, 480);
    EnableDirectInput(1);
    EXPECT_EQ(DirectInputEnabled(), 1);
    mouseMotion(100, 90, 15, -4);
    // Outside full screen the absolute point 100, 90 is used and the deltas are ignored.
    EXPECT_EQ(MouseX(), 100);
    EXPECT_EQ(MouseY(), 90);
}

}  // namespace
}  // namespace input_test
