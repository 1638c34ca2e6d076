/*
 * Checks fonts on displays made directly, without a host. It covers the default face and its late
 * rasterisation, the widths of monospaced and proportional faces, negative heights, characters
 * above 127, the ink of black text, clipping at the viewport, and the layout of the glyph atlas.
 * It also covers how font names and files are found, how loading falls back to a family, and how
 * fonts are freed. Text is drawn on a display's canvases and inspected through picture and
 * inkColumns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "canvas_picture.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/font_lookup.h"
#include "support/run_process.h"

namespace {

using Picture = std::vector<std::string>;

std::unique_ptr<GraphicsDisplay> newDisplay(int width = 200, int height = 40, int depth = 32) {
    return std::unique_ptr<GraphicsDisplay>(GraphicsDisplay::create(width, height, PixelFormat::forDepth(depth), false));
}

// Columns of the canvas holding a pixel of the colour.
std::vector<int> inkColumns(Canvas& canvas, uint32_t argb) {
    // Each column is listed at most once, in increasing order, if any of its rows holds the
    // colour. The inner loop stops at the first such row.
    std::vector<int> columns;
    Picture rows = picture(canvas, argb);
    for (int x = 0; x < canvas.width(); ++x)
        for (const std::string& row : rows)
            if (row[x] == '#') {
                columns.push_back(x);
                break;
            }
    return columns;
}

}  // namespace

TEST(Font, DefaultFontIsAMonospacedFaceOfHeightTwelveRasterisedWhenFirstUsed) {
    auto display = newDisplay();
    ASSERT_TRUE(display);
    Font* font = display->defaultFont();
    ASSERT_TRUE(font);
    // The default font has no atlas yet; its first measurement below rasterises it.
    EXPECT_TRUE(font->pending && !font->atlas) << "rasterised before it was used";
    EXPECT_EQ(font->height, 12);
    EXPECT_EQ(font->stringWidth("abc"), 3 * font->charWidth('a'));
    EXPECT_FALSE(font->pending);
    EXPECT_GT(font->maxCharWidth, 4);
    // Every printable ASCII character has the width of 'W', as in a monospaced face.
    for (char c = '!'; c <= '~'; ++c) EXPECT_EQ(font->charWidth(c), font->charWidth('W')) << c;
    EXPECT_EQ(font->height, 12);
}

TEST(Font, FontWidthOfAMonospacedFaceIsItsAdvance) {
    // At these sizes a few glyphs (the fractions) reach past their advance; their cells are wider, but
    // the font's width stays the advance that every character moves the pen by.
    auto display = newDisplay();
    for (int height : {20, 24}) {
        Font* font = display->loadFont("courier", height, 0);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->maxCharWidth, font->charWidth('M')) << height;
    }
}

TEST(Font, ANegativeHeightIsTheEmHeight) {
    auto display = newDisplay();
    // Height 24 asks for a 24-pixel cell and -24 for a 24-pixel em, so the second font's cell also
    // holds the ascent and descent around it.
    Font* cell = display->loadFont("courier", 24, 0);
    Font* em = display->loadFont("courier", -24, 0);
    ASSERT_TRUE(cell && em);
    EXPECT_GT(em->height, 24) << "the cell holds the ascent and descent around a 24-pixel em";
    EXPECT_GT(em->charWidth('W'), cell->charWidth('W'));
    EXPECT_FALSE(display->loadFont("courier", 0, 0));
}

TEST(Font, HighCharactersHaveTheirOwnGlyphs) {
    auto display = newDisplay();
    Font* font = display->loadFont("DejaVu Sans", 16, 0);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->hasGlyph(0xE9));
    // Character 0xE9 has a cell of its own in the atlas, at a different place from the cell of
    // 'e'.
    const Font::Cell &high = font->positions[font->entry(0xE9)], &low = font->positions[font->entry('e')];
    EXPECT_TRUE(high.x != low.x || high.y != low.y);
    Canvas& c = *display->frontCanvas();
    // The single byte above 127 is drawn and measured like any other character.
    drawString(c, 0, 0, "\xE9");
    EXPECT_FALSE(inkColumns(c, 0xFFFFFFFF).empty());
    EXPECT_EQ(font->stringWidth("\xE9\xE9"), 2 * font->charWidth(0xE9));
}

TEST(Font, BlackTextIsDrawnAlmostBlack) {
    auto display = newDisplay();
    Canvas& c = *display->frontCanvas();
    c.setColor(0xFFFFFFFF);
    c.fill(c.bounds(), c.colorPixel());
    c.setColor(0xFF000000);
    drawString(c, 2, 2, "Hello");
    // Black text is drawn as 0xFF000010, so none of its pixels equals pure black.
    EXPECT_FALSE(inkColumns(c, 0xFF000010).empty());
    EXPECT_TRUE(inkColumns(c, 0xFF000000).empty());
}

TEST(Font, TextLeftOfTheViewportKeepsItsPlace) {
    auto whole = newDisplay();
    Canvas& a = *whole->frontCanvas();
    drawString(a, -3, 5, "ABCDEFGH");
    auto clipped = newDisplay();
    Canvas& b = *clipped->frontCanvas();
    b.setViewport(20, 0, 200, 40);
    // Both strings start at x -3, but this canvas's viewport begins at column 20.
    drawString(b, -3, 5, "ABCDEFGH");
    Picture full = picture(a), cut = picture(b);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(cut[y][x], x >= 20 ? full[y][x] : '.') << x << "," << y;
}

TEST(Font, AtlasWrapsAtTheFrontBufferWidth) {
    auto narrow = newDisplay(60, 20);
    for (int height : {30, 120}) {  // cells narrower than the buffer, then wider
        Font* font = narrow->loadFont("courier", height, 0);
        ASSERT_TRUE(font);
        // The atlas rows are no wider than the 60-pixel buffer, so the cells need more than one
        // row.
        EXPECT_GT(font->atlas->height(), height);
        for (size_t i = 0; i < font->widths.size(); ++i) {
            int x = font->positions[i].x, y = font->positions[i].y;
            // Cells lie on rows one font height apart. A cell fits within the 60 columns unless it
            // is wider, and then it starts at column 0.
            EXPECT_EQ(y % height, 0);
            if (font->widths[i] > 60) EXPECT_EQ(x, 0) << "a cell wider than the buffer starts its own row";
            else EXPECT_LE(x + font->widths[i], 60);
        }
    }
}

TEST(Font, GlyphsFarDownATallAtlasAreFound) {
    // On a narrow display every cell of a large font gets its own row, so the last characters' cells lie
    // more than 65535 rows down; they must draw as they do from the compact atlas of a wide display.
    auto narrow = newDisplay(60, 20), wide = newDisplay(4000, 20);
    Font* tall = narrow->loadFont("courier", 400, 0);
    Font* compact = wide->loadFont("courier", 400, 0);
    ASSERT_TRUE(tall && compact);
    // With rows 400 pixels tall, the cell of character 0xFF lies below row 65535, past the range
    // of a 16-bit coordinate.
    ASSERT_GT(tall->positions[tall->entry(0xFF)].y, 65535);
    Canvas* a = narrow->createCanvas(300, 400);
    Canvas* b = wide->createCanvas(300, 400);
    a->setFont(tall);
    b->setFont(compact);
    drawString(*a, 0, 0, "\xFF");
    drawString(*b, 0, 0, "\xFF");
    EXPECT_FALSE(inkColumns(*b, 0xFFFFFFFF).empty());
    // The tall atlas must give the same picture as the compact one, which holds ink.
    EXPECT_EQ(picture(*a), picture(*b));
}

TEST(Font, FontFilesAreNamedAsProgramsSpellPaths) {
    auto display = newDisplay();
    FontFaceFile proportional;
    ASSERT_TRUE(findFontFace("DejaVu Sans", false, false, proportional));
    std::string folder = makeTempDir();
    std::filesystem::create_directory(folder + "/Fonts");
    // A proportional face is saved under the monospaced family's name.
    std::filesystem::copy_file(proportional.path, folder + "/Fonts/Courier.ttf");
    // Found in spite of the backslashes and the case: a proportional face, not the monospaced family that
    // the name before the dot would give.
    Font* font = display->loadFont(folder + "\\FONTS\\courier.TTF", 16, 0);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(font);
    // A narrow 'i' and a wide 'W' show that the copied proportional file was loaded.
    EXPECT_LT(font->charWidth('i'), font->charWidth('W'));
}

TEST(Font, MissingFontFileFallsBackToTheNamedFamily) {
    auto display = newDisplay();
    EXPECT_TRUE(display->loadFont("/no/such/dir/courier.ttf", 12, 0)) << "the family before the dot is tried";
    // Bold and underline are accepted together, and after freeFont the font no longer verifies.
    Font* bold = display->loadFont("courier", 12, FontBold | FontUnderline);
    ASSERT_TRUE(bold);
    display->freeFont(bold);
    EXPECT_FALSE(display->verifyFont(bold));
}
