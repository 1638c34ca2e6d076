// What a window shows, read back from the X server (a private Xvfb): a picture shown at its own size is
// shown exactly, from memory shared with the server; a scaled one is stretched over the window. The window
// uses the renderer only when it scales. (Full screen is tried with the display tests: without a window manager the X server
// leaves a full-screen window at its old size.)
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "graphics/x11_frame.h"
#include "host/host_runtime.h"
#include "input/xvfb_display.h"
#include "startup/library_module.h"
#include "startup/runtime_error.h"
#include "window_picture.h"

namespace {

// A colour for every pixel that differs from its neighbours in every channel.
uint32_t patternColour(int x, int y) {
    return (uint32_t(x * 7 + y * 3) & 255) << 16 | (uint32_t(x * 13 + y * 5) & 255) << 8 | (uint32_t(x * 3 + y * 11) & 255);
}

// The colour the screen shows for a pixel of the display's format: channels narrower than 8 bits widened
// with their high bits repeated in the low ones.
uint32_t onScreen(const PixelFormat& format, uint32_t argb) {
    if (format.depth != 16) return argb & 0xFFFFFF;
    uint32_t red = argb >> 19 & 31, green = argb >> 10 & 63, blue = argb >> 3 & 31;
    return (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

class Presentation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xvfb = new XvfbDisplay;
        if (!xvfb->start(startFailure)) return;
        startFailure.clear();
    }
    static void TearDownTestSuite() { delete xvfb; }

    void SetUp() override {
        ASSERT_TRUE(startFailure.empty()) << startFailure;
        unsetenv("VORN_DISPLAY");
        host_ = HostRuntime::create(nullptr, "", nullptr);
        ASSERT_NE(host_, nullptr);
        ASSERT_TRUE(graphics_create());
    }

    void TearDown() override {
        graphics_destroy();
        HostRuntime::destroy(host_);
    }

    // Paints every pixel of the back buffer with the pattern and flips.
    static void paintAndFlip() {
        Canvas& back = *gfx.display->backCanvas();
        back.lock();
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) back.setPixelFast(x, y, patternColour(x, y));
        back.unlock();
        Flip(0);
    }

    // Every pixel shown exactly as the front buffer holds it (in the picture given).
    void expectShownOneToOne(const WindowPicture& picture, const char* what) {
        Canvas& front = *gfx.display->frontCanvas();
        EXPECT_EQ(SDL_GetRenderer(host_->window()), nullptr) << what << ": a picture at its own size needs no renderer";
        ASSERT_EQ(picture.width, front.width()) << what;
        ASSERT_EQ(picture.height, front.height()) << what;
        front.lock();
        for (int y = 0; y < front.height(); ++y)
            for (int x = 0; x < front.width(); ++x)
                ASSERT_EQ(picture.at(x, y), onScreen(front.format(), front.getPixelFast(x, y)))
                    << what << " at " << x << "," << y;
        front.unlock();
    }

    HostRuntime* host_ = nullptr;
    static XvfbDisplay* xvfb;
    static std::string startFailure;
};

XvfbDisplay* Presentation::xvfb = nullptr;
std::string Presentation::startFailure = "Xvfb was not started";

}  // namespace

TEST_F(Presentation, WindowsShowTheirPixelsExactly) {
    paintAndFlip();
    expectShownOneToOne(shownByServer(host_->window()), "the start-up window");
    Graphics(320, 200, 32, 2);
    paintAndFlip();
    expectShownOneToOne(shownByServer(host_->window()), "a 320 x 200 window");
    // Drawing on the front buffer is shown by the window's refresh, without a flip.
    SetBuffer(FrontBuffer());
    Color(255, 0, 255);
    Rect(10, 10, 30, 20, 1);
    host_->delay(350);
    expectShownOneToOne(shownByServer(host_->window()), "after drawing on the front buffer");
}

TEST_F(Presentation, ScaledPicturesAreStretchedOverTheWindow) {
    // An 80 x 60 display of 10 x 10 blocks in a window a whole number of times as large (as many times as
    // fit the screen): each block that many times as large.
    Graphics(80, 60, 0, 3);
    ASSERT_NE(SDL_GetRenderer(host_->window()), nullptr) << "scaling goes through the renderer";
    SetBuffer(BackBuffer());
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            uint32_t colour = patternColour(bx * 9, by * 9);
            Color(int(colour >> 16), int(colour >> 8 & 255), int(colour & 255));
            Rect(bx * 10, by * 10, 10, 10, 1);
        }
    Flip(0);
    WindowPicture picture = shownByServer(host_->window());
    int factor = picture.width / 80;
    ASSERT_GE(factor, 2) << "the 800 x 600 screen holds the display several times over";
    ASSERT_EQ(picture.width, 80 * factor);
    ASSERT_EQ(picture.height, 60 * factor);
    int block = 10 * factor;
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx)
            for (int corner = 0; corner < 4; ++corner) {  // every pixel of a block's corners shows the block
                int x = bx * block + (corner & 1) * (block - 1), y = by * block + (corner >> 1) * (block - 1);
                EXPECT_EQ(picture.at(x, y), patternColour(bx * 9, by * 9)) << bx << "," << by << " at " << x << "," << y;
            }
}

// The window system gives a plain window another size: the picture moves to the renderer and is stretched
// over the window, and the buffers, drawn in the memory the server read so far, stay usable.
TEST_F(Presentation, AWindowGivenAnotherSizeStretchesThePicture) {
    Graphics(160, 100, 32, 2);
    paintAndFlip();
    expectShownOneToOne(shownByServer(host_->window()), "before the change");
    SDL_SetWindowSize(host_->window(), 320, 200);
    host_->pumpMessages();
    paintAndFlip();
    ASSERT_NE(SDL_GetRenderer(host_->window()), nullptr) << "scaling goes through the renderer";
    WindowPicture picture = shownByServer(host_->window());
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 160; x += 5)
            ASSERT_EQ(picture.at(x * 2 + 1, y * 2 + 1), patternColour(x, y)) << x << "," << y;
    SetBuffer(FrontBuffer());
    Color(255, 0, 255);
    Rect(0, 0, 160, 100, 1);
    Flip(0);
    EXPECT_EQ(shownByServer(host_->window()).at(319, 199), 0xFF00FFu);
}

// A frame shows its pixels exactly, and a canvas drawing in them may outlive it.
TEST_F(Presentation, SharedFramePixelsOutliveTheFrame) {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(host_->window(), &width, &height);
    PixelFormat format = PixelFormat::xrgb8888();
    std::unique_ptr<X11Frame> frame =
        X11Frame::open(host_->window(), width, height, int(Canvas::pitchFor(width, format)));
    ASSERT_NE(frame, nullptr) << "Xvfb shares memory with its clients";
    std::unique_ptr<Canvas> canvas(Canvas::createOver(width, height, format, frame->pixels()));
    ASSERT_NE(canvas, nullptr);
    canvas->lock();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) canvas->setPixelFast(x, y, patternColour(x, y));
    canvas->unlock();
    ASSERT_TRUE(frame->show());
    WindowPicture picture = shownByServer(host_->window());
    ASSERT_EQ(picture.width, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(picture.at(x, y), patternColour(x, y)) << x << "," << y;
    frame.reset();
    canvas->fill(canvas->bounds(), 0x123456);
    EXPECT_EQ(canvas->getPixelFast(width - 1, height - 1) & 0xFFFFFF, 0x123456u);
}
