/*
 * Copies a Canvas into a 24-bit FreeImage bitmap and saves it as BMP or PNG; the bitmap is freed
 * before the result is returned, and a failure is reported on stderr with the path.
 */
#include "raster/image_file.h"

#include <FreeImage.h>

#include <cstdio>

namespace assetgen {

static bool save(const Canvas& canvas, const std::string& path, FREE_IMAGE_FORMAT format) {
    FIBITMAP* bitmap = FreeImage_Allocate(canvas.width(), canvas.height(), 24);
    if (!bitmap) {
        std::fprintf(stderr, "assetgen: cannot allocate %s\n", path.c_str());
        return false;
    }
    for (int y = 0; y < canvas.height(); ++y) {
        // FreeImage stores rows bottom-up.
        BYTE* row = FreeImage_GetScanLine(bitmap, canvas.height() - 1 - y);
        for (int x = 0; x < canvas.width(); ++x) {
            // The 24-bit file has no alpha, so empty pixels are written as black.
            Rgb c = canvas.filled(x, y) ? canvas.at(x, y) : Rgb{};
            // The FI_RGBA offsets put each channel where FreeImage expects it on this platform.
            row[x * 3 + FI_RGBA_RED] = c.r;
            row[x * 3 + FI_RGBA_GREEN] = c.g;
            row[x * 3 + FI_RGBA_BLUE] = c.b;
        }
    }
    bool ok = FreeImage_Save(format, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

bool writeBmp(const Canvas& canvas, const std::string& path) { return save(canvas, path, FIF_BMP); }
bool writePng(const Canvas& canvas, const std::string& path) { return save(canvas, path, FIF_PNG); }

}  // namespace assetgen
