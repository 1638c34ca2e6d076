// Rasterising a face with FreeType: the cell height is the requested height (the face's Windows ascent plus
// descent, as a font mapper sizes cells), glyphs are rendered monochrome and hinted, and every character of
// the 8-bit Windows Western code page gets a cell in the atlas.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "core/program_path.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/font_lookup.h"

namespace {

constexpr int firstCode = 32;
constexpr int lastCode = 255;
constexpr int maxHeight = 4096;  // cell or em height in pixels

// Code points of the Windows Western code page's 0x80..0x9F; 0 where it defines no character.
const uint16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

uint32_t codePoint(int code) { return code >= 0x80 && code < 0xA0 ? windows1252High[code - 0x80] : code; }

struct Glyph {
    int advance = 0;  // pen movement to the next character
    int width = 0;    // cell width: the advance, widened by overhangs on either side
    int offset = 0;   // where the advance starts inside the cell (the left overhang)
    int left = 0, top = 0;  // bitmap position relative to the pen on the baseline
    int rows = 0, columns = 0, pitch = 0;
    std::vector<uint8_t> bits;  // one bit per pixel, rows of pitch bytes, most significant bit first
};

// Owns the FreeType library and face for the length of one rasterisation.
struct FaceHandle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

bool openFace(FaceHandle& handle, const std::string& name, bool bold, bool italic) {
    if (FT_Init_FreeType(&handle.library)) return false;
    std::string family = name;
    if (name.find('.') != std::string::npos) {
        // A font file: opened directly; when it cannot be, the file's name before its dot is tried as a family.
        std::string path;
        if (fontFilePath(resolveProgramPath(name), path) && FT_New_Face(handle.library, path.c_str(), 0, &handle.face) == 0) return true;
        size_t slash = name.find_last_of("/\\");
        family = name.substr(slash == std::string::npos ? 0 : slash + 1);
        family = family.substr(0, family.find('.'));
    }
    FontFaceFile file;
    return findFontFace(family, bold, italic, file) &&
           FT_New_Face(handle.library, file.path.c_str(), file.index, &handle.face) == 0;
}

// Sizes the face as a font mapper sizes cells: a positive height is the cell height, which ascent plus
// descent fill; a negative one is the em height, and the cell is then the ascent plus the descent at that
// size. Sets height to the cell height and returns the baseline's row in the cell.
int sizeFace(FT_Face face, int& height) {
    long ascent = face->ascender, descent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0) ascent = os2->usWinAscent, descent = os2->usWinDescent;
    }
    if (!FT_IS_SCALABLE(face) || ascent + descent <= 0) {
        height = std::abs(height);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
        return static_cast<int>(face->size->metrics.ascender >> 6);
    }
    if (height < 0) {
        double em = -height;
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em * 64), 72, 72);
        int above = static_cast<int>(std::lround(em * ascent / face->units_per_EM));
        int below = static_cast<int>(std::lround(em * descent / face->units_per_EM));
        height = std::max(1, above + below);
        return above;
    }
    FT_F26Dot6 emSize = static_cast<FT_F26Dot6>(std::lround(64.0 * height * face->units_per_EM / (ascent + descent)));
    FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(emSize, 1), 72, 72);
    return static_cast<int>(std::lround(double(height) * ascent / (ascent + descent)));
}

bool renderGlyph(FT_Face face, int code, bool embolden, Glyph& glyph) {
    FT_UInt index = FT_Get_Char_Index(face, codePoint(code));
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO)) return false;
    FT_GlyphSlot slot = face->glyph;
    if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, face->size->metrics.x_ppem * 4);  // about 1/16 em
        slot->advance.x += face->size->metrics.x_ppem * 4;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    int advance = glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.columns = static_cast<int>(bitmap.width);
    glyph.pitch = std::abs(bitmap.pitch);
    glyph.bits.assign(bitmap.buffer, bitmap.buffer + glyph.pitch * glyph.rows);
    int leftOverhang = std::max(0, -glyph.left);
    int rightOverhang = std::max(0, glyph.left + glyph.columns - advance);
    glyph.offset = leftOverhang;
    glyph.width = advance + leftOverhang + rightOverhang;
    return true;
}

// Glyph pixels in white, clipped to the cell.
void paintGlyph(Canvas& atlas, const Glyph& glyph, int cellX, int cellY, int width, int height, int baseline,
                bool underline, int underlineRow, int underlineThickness) {
    atlas.lock();
    int originX = cellX + glyph.offset + glyph.left;
    int originY = cellY + baseline - glyph.top;
    for (int row = 0; row < glyph.rows; ++row) {
        int y = originY + row;
        if (y < cellY || y >= cellY + height) continue;
        for (int col = 0; col < glyph.columns; ++col) {
            int x = originX + col;
            if (x < cellX || x >= cellX + width) continue;
            if (glyph.bits[row * glyph.pitch + col / 8] & (0x80 >> (col % 8))) atlas.setPixelFast(x, y, 0xFFFFFFFF);
        }
    }
    if (underline) {
        for (int y = underlineRow; y < underlineRow + underlineThickness; ++y)
            if (y >= 0 && y < height)
                for (int x = 0; x < width; ++x) atlas.setPixelFast(cellX + x, cellY + y, 0xFFFFFFFF);
    }
    atlas.unlock();
}

}  // namespace

Font* rasteriseFont(GraphicsDisplay& display, const std::string& name, int height, int style) {
    if (height == 0 || height < -maxHeight || height > maxHeight) return nullptr;
    bool bold = style & FontBold, italic = style & FontItalic, underline = style & FontUnderline;
    FaceHandle handle;
    if (!openFace(handle, name, bold, italic)) return nullptr;
    FT_Face face = handle.face;
    int baseline = sizeFace(face, height);
    if (height > maxHeight) return nullptr;
    if (italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC)) {
        FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};  // slanted by about 12 degrees
        FT_Set_Transform(face, &shear, nullptr);
    }
    bool embolden = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    int underlineThickness = 1, underlineRow = baseline + 1;
    if (FT_IS_SCALABLE(face)) {
        underlineThickness = std::max(1, static_cast<int>(FT_MulFix(face->underline_thickness, face->size->metrics.y_scale) >> 6));
        underlineRow = baseline - static_cast<int>(FT_MulFix(face->underline_position, face->size->metrics.y_scale) >> 6);
    }

    std::vector<Glyph> glyphs(lastCode - firstCode + 1);
    for (int code = firstCode; code <= lastCode; ++code) {
        Glyph& glyph = glyphs[code - firstCode];
        if (!renderGlyph(face, code, embolden, glyph)) glyph = Glyph{};
    }

    // Cells left to right in rows one font height high, a new row before a cell that would pass the
    // front buffer's width.
    auto* font = new Font;
    font->display = &display;
    font->height = height;
    font->firstChar = firstCode;
    font->endChar = lastCode + 1;
    font->defaultChar = ' ';
    int x = 0, y = 0, atlasWidth = 1;
    for (const Glyph& glyph : glyphs) {
        if (x > 0 && x + glyph.width > display.width()) x = 0, y += height;
        font->positions.push_back({x, y});
        font->widths.push_back(glyph.width);
        // The widest advance, as a font mapper reports it: overhangs do not count.
        font->maxCharWidth = std::max(font->maxCharWidth, glyph.advance);
        x += glyph.width;
        atlasWidth = std::max(atlasWidth, x);
    }
    font->atlas = display.createCanvas(atlasWidth, y + height);
    font->scratch = display.createCanvas(display.width(), height);
    if (!font->atlas || !font->scratch) {
        display.freeCanvas(font->atlas);
        display.freeCanvas(font->scratch);
        delete font;
        return nullptr;
    }
    for (size_t i = 0; i < glyphs.size(); ++i)
        paintGlyph(*font->atlas, glyphs[i], font->positions[i].x, font->positions[i].y, font->widths[i],
                   height, baseline, underline, underlineRow, underlineThickness);
    font->atlas->setMaskColor(0x00FFFFFF);
    return font;
}

Font* deferredFont(GraphicsDisplay& display, const std::string& name, int height, int style) {
    auto* font = new Font;
    font->display = &display;
    font->height = height;
    font->pending = true;
    font->pendingName = name;
    font->pendingStyle = style;
    return font;
}

bool Font::ready() {
    if (!pending) return !widths.empty() && atlas;
    pending = false;
    if (Font* made = rasteriseFont(*display, pendingName, height, pendingStyle)) {
        *this = std::move(*made);
        delete made;
        return true;
    }
    // One empty entry that every character maps to.
    firstChar = endChar = defaultChar = 0;
    positions.assign(1, Cell{0, 0});
    widths.assign(1, 0);
    return false;
}
