// End to end: a compiled Vorn Basic program draws shapes and text in a real X window (its own Xvfb) in
// each windowed and full-screen mode and saves the buffer; the file must hold exactly the pixels that the
// same drawing gives on a canvas of the same display format.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bmp_writer.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/primitives.h"
#include "input/xvfb_display.h"
#include "support/run_process.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each line of the program does the same calls as drawReference, in the same order. Text with
// centring flags 1, 1 matches the halved string width and font height there. The origin and
// viewport are set after the first shapes, so only the text and the last oval are moved and
// clipped.
const char drawing[] =
    "ClsColor 0, 0, 64 : Cls\n"
    "Color 255, 255, 0 : Rect 10, 10, 100, 50, 0 : Oval 150, 20, 80, 60, 1\n"
    "Color 0, 255, 0 : Line 0, 199, 319, 100 : Plot 300, 5\n"
    "Origin 20, 0 : Viewport 0, 150, 320, 50\n"
    "Color 255, 255, 255 : Text 140, 140, \"Hello Vorn\", 1, 1\n"
    "Color 0, 0, 0 : Oval 40, 160, 30, 30, 0\n";

// The same drawing through the canvas operations.
void drawReference(Canvas& c) {
    c.setClsColor(0x000040);
    // With no viewport set yet, this clears the whole 320 x 200 canvas to the ClsColor.
    clearViewport(c);
    c.setColor(0xFFFF00);
    drawRect(c, 10, 10, 100, 50, false);
    drawOval(c, 150, 20, 80, 60, true);
    c.setColor(0x00FF00);
    drawLine(c, 0, 199, 319, 100);
    plotPixel(c, 300, 5);
    // From here on, x is shifted by 20 and drawing is clipped to rows 150 to 199.
    c.setOrigin(20, 0);
    c.setViewport(0, 150, 320, 50);
    c.setColor(0xFFFFFF);
    std::string text = "Hello Vorn";
    // Centring by halving: for a string 80 wide, x = 140 + 80 / -2 = 100. Integer division
    // truncates, so an odd width 81 also gives -40.
    drawString(c, 140 + c.font()->stringWidth(text) / -2, 140 + c.font()->height / -2, text);
    c.setColor(0x000000);
    drawOval(c, 40, 160, 30, 30, false);
}

// A missing file gives an empty vector, which the size check in the test then reports.
Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WindowProgram : public ::testing::Test {
protected:
    // A failed start is only recorded here; the test's first assertion reports it with the reason.
    static void SetUpTestSuite() {
        std::string reason;
        xvfb = new XvfbDisplay;
        if (!xvfb->start(reason)) startFailure = reason;
    }
    static void TearDownTestSuite() { delete xvfb; }
    static XvfbDisplay* xvfb;
    static std::string startFailure;
};

XvfbDisplay* WindowProgram::xvfb = nullptr;
std::string WindowProgram::startFailure;

}  // namespace

TEST_F(WindowProgram, DrawsExactlyInEveryDisplayMode) {
    ASSERT_TRUE(startFailure.empty()) << startFailure;
    // The reference uses the same 320 x 200 size and the 32-bit xrgb format that the program asks
    // for, so the two files can match byte for byte.
    std::unique_ptr<GraphicsDisplay> reference(GraphicsDisplay::create(320, 200, PixelFormat::xrgb8888(), false));
    drawReference(*reference->frontCanvas());
    std::string folder = makeTempDir();
    std::string expectedPath = folder + "/expected.bmp";
    ASSERT_TRUE(saveCanvasBmp(*reference->frontCanvas(), expectedPath));
    Bytes expected = fileBytes(expectedPath);

    struct Mode {
        int mode;
        const char* buffer;  // what is drawn on and saved
    };
    // Mode 2 draws on and saves the front buffer; modes 3 and 1 use the back buffer.
    for (Mode m : {Mode{2, "FrontBuffer()"}, Mode{3, "BackBuffer()"}, Mode{1, "BackBuffer()"}}) {
        // A failed save ends the program with a runtime error, which the status check below
        // reports.
        std::string program = "Graphics 320, 200, 32, " + std::to_string(m.mode) + "\n" +
                              "SetBuffer " + m.buffer + "\n" + drawing +
                              "ok = SaveBuffer(" + m.buffer + ", \"" + folder + "/drawn.bmp\")\n"
                              "Flip\nDelay 100\nIf ok = 0 Then RuntimeError \"not saved\"\nEnd\n";
        std::ofstream(folder + "/program.vb") << program;
        // The previous mode's file is removed, so a run that saves nothing cannot pass by reading
        // it.
        std::remove((folder + "/drawn.bmp").c_str());
        ProcessResult result = runProcess({std::string(VORN_BIN_DIR) + "/vorn", "run", folder + "/program.vb"});
        ASSERT_EQ(result.status, 0) << "mode " << m.mode << ": " << result.err;
        Bytes drawn = fileBytes(folder + "/drawn.bmp");
        // Sizes are compared first so that a missing or differently shaped file fails with the
        // program's error output.
        ASSERT_EQ(drawn.size(), expected.size()) << "mode " << m.mode << ": " << result.err;
        EXPECT_TRUE(drawn == expected) << "mode " << m.mode << ": the saved buffer differs from the reference";
    }
}
