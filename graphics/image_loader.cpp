#include "graphics/image_loader.h"

#include <FreeImage.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "io/program_path.h"

namespace {

// Bounds that keep a hostile header from making the decoder or the canvas allocate more than a 32-bit
// process can hold: a picture of at most 32 M pixels, read from a file of at most 256 MB.
constexpr int64_t largestPicturePixels = int64_t(1) << 25;
constexpr std::streamoff largestPictureFile = std::streamoff(1) << 28;

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    std::streamoff size = file.tellg();
    if (size <= 0 || size > largestPictureFile) return false;
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

// The decoder reports problems of damaged files on its own; they show as a failed load instead.
void ignoreDecoderMessage(FREE_IMAGE_FORMAT, const char*) {}

FREE_IMAGE_FORMAT pictureFormat(FIMEMORY* memory, const std::string& name) {
    FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
    if (format == FIF_UNKNOWN) {
        size_t dot = name.find('.');
        if (dot != std::string::npos) format = FreeImage_GetFIFFromFilename(name.c_str() + dot + 1);
    }
    if (format != FIF_UNKNOWN && !FreeImage_FIFSupportsReading(format)) return FIF_UNKNOWN;
    return format;
}

bool acceptableSize(FIBITMAP* bitmap) {
    int64_t width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    return width > 0 && height > 0 && width * height <= largestPicturePixels;
}

// Reads the header alone first where the decoder can, so that a picture claiming huge dimensions is
// refused before its pixels are allocated.
bool headerAcceptable(FREE_IMAGE_FORMAT format, FIMEMORY* memory) {
    if (!FreeImage_FIFSupportsNoPixels(format)) return true;
    FIBITMAP* header = FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS);
    bool acceptable = header && acceptableSize(header);
    if (header) FreeImage_Unload(header);
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    return acceptable;
}

// The decoded picture as 32-bit BGRA pixels (ARGB words), or null. Pictures of other pixel types (16-bit
// grey, floating point) are brought to 8 bits per channel first.
FIBITMAP* decode32(FREE_IMAGE_FORMAT format, FIMEMORY* memory) {
    FIBITMAP* decoded = FreeImage_LoadFromMemory(format, memory, 0);
    if (!decoded) return nullptr;
    if (!FreeImage_HasPixels(decoded) || !acceptableSize(decoded)) {
        FreeImage_Unload(decoded);
        return nullptr;
    }
    if (FreeImage_GetImageType(decoded) != FIT_BITMAP) {
        FIBITMAP* standard = FreeImage_ConvertToStandardType(decoded, TRUE);
        FreeImage_Unload(decoded);
        decoded = standard;
        if (!decoded) return nullptr;
    }
    FIBITMAP* converted = FreeImage_ConvertTo32Bits(decoded);
    FreeImage_Unload(decoded);
    return converted;
}

// Copies the bitmap into a new canvas: the decoder keeps rows bottom first, so its row height - 1 - y
// becomes row y; alpha is forced opaque.
Canvas* canvasOf(FIBITMAP* bitmap, const PixelFormat& format, int flags) {
    int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    unsigned pitch = FreeImage_GetPitch(bitmap);
    const uint8_t* bits = FreeImage_GetBits(bitmap);
    if (!bits || FreeImage_GetBPP(bitmap) != 32 || pitch < unsigned(width) * 4) return nullptr;
    Canvas* canvas = Canvas::create(width, height, format, flags);
    if (!canvas) return nullptr;
    canvas->lock();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits + size_t(height - 1 - y) * pitch;
        uint8_t* target = canvas->pixelAddress(0, y);
        for (int x = 0; x < width; ++x) {
            uint32_t argb;
            std::memcpy(&argb, row + x * 4, 4);
            format.store(target + x * format.bytesPerPixel, argb | 0xFF000000);
        }
    }
    canvas->unlock();
    return canvas;
}

}  // namespace

Canvas* loadPictureCanvas(GraphicsDisplay& display, const std::string& programPath, int flags) {
    static const bool quiet = (FreeImage_SetOutputMessage(ignoreDecoderMessage), true);
    (void)quiet;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(resolveProgramPath(programPath), bytes)) return nullptr;
    FIMEMORY* memory = FreeImage_OpenMemory(bytes.data(), static_cast<DWORD>(bytes.size()));
    if (!memory) return nullptr;
    Canvas* canvas = nullptr;
    FREE_IMAGE_FORMAT format = pictureFormat(memory, programPath);
    if (format != FIF_UNKNOWN && headerAcceptable(format, memory)) {
        if (FIBITMAP* bitmap = decode32(format, memory)) {
            canvas = canvasOf(bitmap, display.format(), flags);
            FreeImage_Unload(bitmap);
        }
    }
    FreeImage_CloseMemory(memory);
    return display.adoptCanvas(canvas);
}
