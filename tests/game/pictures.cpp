/*
 * Reads captured frames and the game's sprite sheets into Picture values, and matches sprites
 * against frames. loadPicture parses plain 24-bit BMPs itself and hands any other readable file to
 * FreeImage; cell then cuts one sprite out of a sheet. shows, coverage and findSprite all work
 * from a sprite's non-black pixels, so black is transparent throughout. showsText builds on shows,
 * mapping each character through glyphOf to a font cell placed on a 16-pixel grid that starts at
 * (60, 120).
 */
#include "game/pictures.h"

#include <FreeImage.h>

#include <fstream>
#include <iterator>

namespace {

// The 24-bit bottom-up BMP files that captures and screenshots are, read directly: a run's frames are
// read by the hundred.
Picture loadPlainBmp(const std::vector<unsigned char>& file) {
    Picture out;
    // Little-endian 32-bit read; the top byte is widened before its shift so it cannot land in an
    // int's sign bit.
    auto word = [&file](size_t at) { return uint32_t(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t(file[at + 3]) << 24); };
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return out;
    // Header fields at fixed BMP offsets; a negative (top-down) height read unsigned becomes huge,
    // fails the 8192 check below and so goes to FreeImage.
    uint32_t offset = word(10), width = word(18), height = word(22), compression = word(30);
    int bits = file[28] | file[29] << 8;
    // An empty result here makes loadPicture fall back to FreeImage.
    if (bits != 24 || compression != 0 || width == 0 || width > 8192 || height == 0 || height > 8192) return out;
    // File rows are padded to four bytes: width 5 needs 15 bytes, stored as 16.
    size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    if (offset + stride * height > file.size()) return out;
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        // File rows run bottom-up, so picture row y comes from file row height - 1 - y.
        const unsigned char* row = file.data() + offset + stride * (height - 1 - y);
        uint32_t* pixel = out.pixels.data() + size_t(y) * width;
        // Pixels are stored blue, green, red and packed here as 0xRRGGBB.
        for (uint32_t x = 0; x < width; ++x, row += 3) pixel[x] = uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
    }
    return out;
}

}  // namespace

Picture loadPicture(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    Picture out = loadPlainBmp(file);
    // Stops when the direct parse worked or nothing could be read, so FreeImage only sees files
    // that exist but are not plain 24-bit BMPs.
    if (!out.empty() || file.empty()) return out;
    // The format comes from the contents first, then from the file name.
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(path.c_str());
    FIBITMAP* bitmap = format == FIF_UNKNOWN ? nullptr : FreeImage_Load(format, path.c_str(), 0);
    if (!bitmap) return out;
    // Converting to 32 bits gives every format one layout; FreeImage scan lines run bottom-up,
    // hence height - 1 - y below, and the mask drops the top byte so pixels compare equal to the
    // direct path's.
    FIBITMAP* rgb = FreeImage_ConvertTo32Bits(bitmap);
    FreeImage_Unload(bitmap);
    out.width = int(FreeImage_GetWidth(rgb));
    out.height = int(FreeImage_GetHeight(rgb));
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(rgb, out.height - 1 - y));
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(row[x] & 0xFFFFFF);
    }
    FreeImage_Unload(rgb);
    return out;
}

Picture cell(const Picture& sheet, int cellWidth, int cellHeight, int frame) {
    Picture out;
    // Partial cells at the right or bottom edge are dropped by the divisions: a 128 x 64 sheet of
    // 32 x 32 cells has 8 cells, and frame 5 starts at (32, 32); any other frame gives an empty
    // picture.
    int perRow = sheet.width / cellWidth;
    if (perRow == 0 || frame < 0 || frame >= perRow * (sheet.height / cellHeight)) return out;
    int left = frame % perRow * cellWidth, top = frame / perRow * cellHeight;
    out.width = cellWidth;
    out.height = cellHeight;
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x) out.pixels.push_back(sheet.at(left + x, top + y));
    return out;
}

namespace {

// The pixels of a sprite that are drawn (not black), as offsets from its top left.
struct Opaque {
    int dx, dy;
    uint32_t colour;
};

// Collected once, so findSprite can test every place without rescanning the sprite.
std::vector<Opaque> opaquePixels(const Picture& sprite) {
    std::vector<Opaque> pixels;
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
            if (sprite.at(x, y) != 0) pixels.push_back({x, y, sprite.at(x, y)});
    return pixels;
}

// Pixels outside clip are skipped, not failed, so a sprite cut by the play area's edge still
// matches on its visible part; requiring one checked pixel means a sprite clipped away entirely,
// or all black, never counts as shown.
bool showsPixels(const Picture& frame, const std::vector<Opaque>& pixels, int x, int y, Area clip) {
    int seen = 0;
    for (const Opaque& p : pixels) {
        int fx = x + p.dx, fy = y + p.dy;
        if (fx < clip.left || fx >= clip.right || fy < clip.top || fy >= clip.bottom) continue;
        if (fx < 0 || fy < 0 || fx >= frame.width || fy >= frame.height || frame.at(fx, fy) != p.colour) return false;
        ++seen;
    }
    return seen > 0;
}

}  // namespace

bool shows(const Picture& frame, const Picture& sprite, int x, int y, Area clip) {
    return !frame.empty() && showsPixels(frame, opaquePixels(sprite), x, y, clip);
}

// Unlike shows, no clipping and no early exit: it counts matches over all drawn pixels, and gives
// 0 for a sprite with none.
double coverage(const Picture& frame, const Picture& sprite, int x, int y) {
    std::vector<Opaque> pixels = opaquePixels(sprite);
    int seen = 0;
    for (const Opaque& p : pixels) {
        int fx = x + p.dx, fy = y + p.dy;
        seen += fx >= 0 && fy >= 0 && fx < frame.width && fy < frame.height && frame.at(fx, fy) == p.colour;
    }
    return pixels.empty() ? 0 : double(seen) / double(pixels.size());
}

std::vector<Place> findSprite(const Picture& frame, const Picture& sprite, Area area) {
    std::vector<Place> found;
    if (frame.empty()) return found;
    std::vector<Opaque> pixels = opaquePixels(sprite);
    // Tries every top left at which the sprite's box overlaps the area, so sprites cut by its edge
    // are found: a 32-wide sprite in an area with left edge 60 is tried from x 29.
    for (int y = area.top - sprite.height + 1; y < area.bottom; ++y)
        for (int x = area.left - sprite.width + 1; x < area.right; ++x)
            if (showsPixels(frame, pixels, x, y, area)) found.push_back({x, y});
    return found;
}

int glyphOf(char c) {
    // Letters match either case as 0-25, digits are 26-35, then the six marks 36-41 ('%' is 41).
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    const std::string others = "./@_:%";
    size_t at = others.find(c);
    return at == std::string::npos ? -2 : 36 + int(at);
}

bool showsText(const Picture& frame, const Picture& font, int column, int row, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        int glyph = glyphOf(text[i]);
        // Characters with no glyph, such as spaces, draw nothing but still take their column;
        // empty text counts as shown.
        if (glyph < 0) continue;
        Picture picture = cell(font, 16, 16, glyph);
        if (!shows(frame, picture, 60 + 16 * (column + int(i)), 120 + 16 * row)) return false;
    }
    return true;
}
