// Picture files as LoadImage reads them: a canvas or nothing, never a crash. The first byte chooses the
// name's extension, which decides the format when the contents do not.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/image_loader.h"
#include "graphics/pixel_format.h"
#include "fuzz/fuzz_file.h"

namespace {

GraphicsDisplay* display = nullptr;
const char* const extensions[] = {".bmp", ".png", ".jpg", ".gif", ".tga", ".pcx", ".ico", ".tif", ".dat"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    display = GraphicsDisplay::create(64, 64, PixelFormat::xrgb8888(), false);
    if (!display) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string path = writeFuzzFile(std::string("picture") + extensions[data[0] % std::size(extensions)], data + 1, size - 1);
    if (Canvas* canvas = loadPictureCanvas(*display, path)) {
        if (canvas->width() < 1 || canvas->height() < 1) std::abort();
        display->freeCanvas(canvas);
    }
    unlink(path.c_str());
    return 0;
}
