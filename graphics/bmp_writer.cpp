/*
 * Writes a canvas to a BMP file: a 54-byte header (a 14-byte file header and a 40-byte info
 * header), then the rows from the bottom one up, each turned from the canvas's ARGB values into
 * blue, green and red bytes. The canvas stays locked for the whole pixel loop.
 */
#include "graphics/bmp_writer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "graphics/canvas.h"

namespace {

void put16(uint8_t* at, uint32_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* at, uint32_t v) {
    put16(at, v);
    put16(at + 2, v >> 16);
}

}  // namespace

bool saveCanvasBmp(Canvas& canvas, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    int width = canvas.width(), height = canvas.height();
    // Each row is padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
    uint32_t rowSize = (uint32_t(width) * 3 + 3) & ~3u;
    // Fields not set below, compression among them, stay zero.
    uint8_t header[54] = {'B', 'M'};
    put32(header + 2, uint32_t(height) * rowSize + 54);
    put32(header + 10, 54);
    put32(header + 14, 40);
    put32(header + 18, uint32_t(width));
    put32(header + 22, uint32_t(height));
    put16(header + 26, 1);
    put16(header + 28, 24);
    bool ok = std::fwrite(header, sizeof header, 1, file) == 1;

    std::vector<uint8_t> row(rowSize, 0);
    canvas.lock();
    // ok in the condition stops at the first failed write.
    for (int y = height - 1; y >= 0 && ok; --y) {
        for (int x = 0; x < width; ++x) {
            uint32_t argb = canvas.getPixelFast(x, y);
            row[x * 3] = static_cast<uint8_t>(argb);
            row[x * 3 + 1] = static_cast<uint8_t>(argb >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(argb >> 16);
        }
        ok = std::fwrite(row.data(), 1, rowSize, file) == rowSize;
    }
    canvas.unlock();
    // fclose runs even after a failed write, so the file is always closed.
    return std::fclose(file) == 0 && ok;
}
