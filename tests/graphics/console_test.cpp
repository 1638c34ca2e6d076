/*
 * Drives the console commands on a live display. Write and Print move the text cursor, Print
 * scrolls the front buffer when a line runs past the bottom, and Locate clamps. Print opens the
 * window on first use. Input edits a line from key events pushed into the SDL queue before it
 * runs.
 */
#include "display_test_support.h"
#include "graphics/font.h"

using namespace display_test;

namespace {

// Each key is queued as a press and then a release for the host window before Input is called, so
// Input finds the keys in order.
void pushKey(HostRuntime& host, SDL_Scancode scancode) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(host.window());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
}

std::string input(const std::string& prompt) { return takeString(Input(newString(prompt))); }

}  // namespace

TEST_F(DisplayTest, PrintAdvancesTheCursorByLinesAndWriteAlongTheLine) {
    Write(newString("ab"));
    EXPECT_EQ(gfx.consoleX, StringWidth(newString("ab")));
    Print(newString("c"));
    EXPECT_EQ(gfx.consoleX, 0);
    EXPECT_EQ(gfx.consoleY, FontHeight());
    bool ink = false;
    for (int y = 0; y < FontHeight(); ++y)
        for (int x = 0; x < gfx.consoleX + StringWidth(newString("abc")); ++x) ink |= (ReadPixel(x, y, FrontBuffer()) & 0xFFFFFF) != 0;
    EXPECT_TRUE(ink) << "the text was drawn on the first line";
}

TEST_F(DisplayTest, PrintPastTheBottomScrollsByTheOverflow) {
    Graphics(100, 40, 0, 2);
    ClsColor(0, 0, 255);
    Color(255, 0, 0);
    Rect(0, 30, 100, 10, 1);  // a red strip at rows 30..39
    int h = FontHeight();
    // The line's bottom would fall 5 rows past row 40. With a font height of 12, the cursor starts
    // at row 33.
    Locate(0, 40 - h + 5);    // the line would overflow by 5 rows
    Print(newString(""));
    // Scrolling by 5 moves the strip from rows 30 to 39 up to rows 25 to 34, and fills the freed
    // rows 35 to 39 with the blue Cls colour.
    EXPECT_EQ(ReadPixel(50, 25, FrontBuffer()), static_cast<int>(0xFFFF0000)) << "row 30 moved up to row 25";
    EXPECT_EQ(ReadPixel(50, 24, FrontBuffer()), static_cast<int>(0xFF000000));
    EXPECT_EQ(ReadPixel(50, 34, FrontBuffer()), static_cast<int>(0xFFFF0000));
    for (int y = 35; y < 40; ++y) EXPECT_EQ(ReadPixel(50, y, FrontBuffer()), static_cast<int>(0xFF0000FF)) << y;
    EXPECT_EQ(gfx.consoleY, 40) << "the line below the one printed";
}

TEST_F(DisplayTest, LocateClampsToTheFrontBuffer) {
    Locate(-5, 10000);
    EXPECT_EQ(gfx.consoleX, 0);
    // Clamped to 0 and to 300, the start-up window's height.
    EXPECT_EQ(gfx.consoleY, 300);
}

TEST_F(DisplayTest, PrintBeforeGraphicsOpensTheWindowAndLeavesTheViewport) {
    Viewport(10, 10, 20, 20);
    Origin(3, 3);
    Print(newString("x"));
    EXPECT_TRUE(gfx.userGraphics);
    Canvas& front = buffer(FrontBuffer());
    EXPECT_EQ(front.viewport().right, 400) << "a new display";
    Viewport(10, 10, 20, 20);
    Print(newString("y"));
    EXPECT_EQ(front.viewport().left, 10) << "the console restores what it changed";
}

TEST_F(DisplayTest, InputEditsTheLine) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        std::string expected;
    };
    // In the last case, "ab" and two lefts put the cursor at the start, so "c" gives "cab". End
    // and "d" give "cabd", then Home and Delete drop the "c".
    const Case cases[] = {
        {{SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_C, SDL_SCANCODE_RETURN}, "ac"},
        {{SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_X, SDL_SCANCODE_RETURN}, "x"},
        {{SDL_SCANCODE_A, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_B, SDL_SCANCODE_RETURN}, "b"},
        {{SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_C, SDL_SCANCODE_END,
          SDL_SCANCODE_D, SDL_SCANCODE_HOME, SDL_SCANCODE_DELETE, SDL_SCANCODE_RETURN},
         "abd"},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode key : c.keys) pushKey(*host_, key);
        int y = gfx.consoleY;
        EXPECT_EQ(input("? "), c.expected);
        // Each Input ends its line and moves the cursor down by one font height.
        EXPECT_EQ(gfx.consoleY, y + FontHeight());
    }
}
