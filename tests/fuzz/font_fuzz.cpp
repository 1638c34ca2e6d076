// Font files as LoadFont reads them: a font with a glyph for every code it claims, or nothing, never a
// crash. The first byte chooses the height; the text drawn uses every code.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/font.h"
#include "graphics/pixel_format.h"
#include "fuzz/fuzz_file.h"

namespace {

GraphicsDisplay* display = nullptr;
std::string everyCode;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    display = GraphicsDisplay::create(160, 40, PixelFormat::xrgb8888(), false);
    if (!display) std::abort();
    for (int code = 1; code < 256; ++code) everyCode += static_cast<char>(code);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string path = writeFuzzFile("font.ttf", data + 1, size - 1);
    if (Font* font = display->loadFont(path, 1 + data[0] % 48, data[0] >> 6)) {
        Canvas& target = *display->backCanvas();
        target.setFont(font);
        drawString(target, -20, 3, everyCode);
        if (font->stringWidth(everyCode) < 0) std::abort();
        target.setFont(display->defaultFont());
        display->freeFont(font);
    }
    unlink(path.c_str());
    return 0;
}
