#include "graphics/image_loader.h"

#include <FreeImage.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/optional_library.h"
#include "core/program_path.h"
#include "graphics/canvas.h"
#include "graphics/display.h"

namespace {

#define VORN_FREEIMAGE_FUNCTIONS(F)                                                                           \
    F(FreeImage_ConvertTo32Bits) F(FreeImage_ConvertTo8Bits) F(FreeImage_ConvertToStandardType)              \
    F(FreeImage_FIFSupportsNoPixels) F(FreeImage_FIFSupportsReading) F(FreeImage_GetBPP) F(FreeImage_GetBits) \
    F(FreeImage_GetFIFFromFilename) F(FreeImage_GetFileTypeFromHandle) F(FreeImage_GetHeight)                 \
    F(FreeImage_GetImageType) F(FreeImage_GetPitch) F(FreeImage_GetWidth) F(FreeImage_HasPixels)              \
    F(FreeImage_LoadFromHandle) F(FreeImage_SetOutputMessage) F(FreeImage_Unload)

struct FreeImageFunctions {
    VORN_FREEIMAGE_FUNCTIONS(VORN_LIBRARY_FUNCTION)
};

// FreeImage, opened with the first picture loaded; null when it cannot be.
const FreeImageFunctions* pictureDecoder() {
    return openLibraries<FreeImageFunctions>(
        {VORN_LIBRARIES_PICTURES},
        [](OptionalLibraries& library, FreeImageFunctions& table) { VORN_FREEIMAGE_FUNCTIONS(VORN_FIND_FUNCTION) });
}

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

// The file's bytes as the decoder reads them. Reads never go past the end; a read that asks for more than
// is left is noted, since most decoders do not notice a truncated file themselves.
struct PictureBytes {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    bool readPastEnd = false;
};

unsigned DLL_CALLCONV readBytes(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto& file = *static_cast<PictureBytes*>(handle);
    if (size == 0) return 0;
    uint64_t wanted = uint64_t(size) * count;
    size_t left = file.position < file.bytes.size() ? file.bytes.size() - file.position : 0;
    size_t given = static_cast<size_t>(std::min<uint64_t>(wanted, left));
    if (given < wanted) file.readPastEnd = true;
    if (given) std::memcpy(buffer, file.bytes.data() + file.position, given);
    file.position += given;
    return static_cast<unsigned>(given / size);
}

unsigned DLL_CALLCONV writeNothing(void*, unsigned, unsigned, fi_handle) { return 0; }

int DLL_CALLCONV seekBytes(fi_handle handle, long offset, int origin) {
    auto& file = *static_cast<PictureBytes*>(handle);
    int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(file.position) : int64_t(file.bytes.size());
    int64_t position = base + offset;
    // As with files, a position past the end is allowed; reads there find nothing and count as running out
    // of file. Positions stay within what tellBytes can report.
    if (position < 0 || position > LONG_MAX) return -1;
    file.position = static_cast<size_t>(position);
    return 0;
}

long DLL_CALLCONV tellBytes(fi_handle handle) { return static_cast<long>(static_cast<PictureBytes*>(handle)->position); }

FreeImageIO pictureIo = {readBytes, writeNothing, seekBytes, tellBytes};

// Set by the decoder's messages, which it gives for damaged files (a JPEG cut short, corrupt RLE data)
// even when it still returns a picture.
bool decoderComplained = false;
void noteDecoderMessage(FREE_IMAGE_FORMAT, const char*) { decoderComplained = true; }

void rewind(PictureBytes& file) {
    file.position = 0;
    file.readPastEnd = false;
    decoderComplained = false;
}

// These decoders read ahead in blocks, so reaching the end is normal for them; they report a truncated file
// with a message.
bool readsAhead(FREE_IMAGE_FORMAT format) {
    return format == FIF_JPEG || format == FIF_JXR || format == FIF_J2K || format == FIF_JP2;
}

FREE_IMAGE_FORMAT pictureFormat(PictureBytes& file, const std::string& name) {
    rewind(file);
    FREE_IMAGE_FORMAT format = pictureDecoder()->FreeImage_GetFileTypeFromHandle(&pictureIo, &file, 0);
    if (format == FIF_UNKNOWN) {
        size_t dot = name.find('.');
        if (dot != std::string::npos) format = pictureDecoder()->FreeImage_GetFIFFromFilename(name.c_str() + dot + 1);
    }
    if (format != FIF_UNKNOWN && !pictureDecoder()->FreeImage_FIFSupportsReading(format)) return FIF_UNKNOWN;
    return format;
}

bool acceptableSize(FIBITMAP* bitmap) {
    int64_t width = pictureDecoder()->FreeImage_GetWidth(bitmap),
            height = pictureDecoder()->FreeImage_GetHeight(bitmap);
    return width > 0 && height > 0 && width * height <= largestPicturePixels;
}

// Reads the header alone first where the decoder can, so that a picture claiming huge dimensions is
// refused before its pixels are allocated.
bool headerAcceptable(FREE_IMAGE_FORMAT format, PictureBytes& file) {
    if (!pictureDecoder()->FreeImage_FIFSupportsNoPixels(format)) return true;
    rewind(file);
    FIBITMAP* header = pictureDecoder()->FreeImage_LoadFromHandle(format, &pictureIo, &file, FIF_LOAD_NOPIXELS);
    bool acceptable = header && acceptableSize(header);
    if (header) pictureDecoder()->FreeImage_Unload(header);
    return acceptable;
}

// Takes the decoded picture and gives it back with 8 bits per channel, or with 16 bits per RGB channel,
// which FreeImage_ConvertTo32Bits takes as they are; null when the type has no such form. 16-bit grey keeps
// the high byte of each sample, as 16-bit RGB does; the other single-channel types (floating point, 32-bit
// integers) have no fixed range and are scaled between their darkest and lightest samples.
FIBITMAP* toStandardType(FIBITMAP* decoded) {
    FIBITMAP* standard;
    switch (pictureDecoder()->FreeImage_GetImageType(decoded)) {
        case FIT_BITMAP:
        case FIT_RGB16:
        case FIT_RGBA16: return decoded;
        case FIT_UINT16: standard = pictureDecoder()->FreeImage_ConvertTo8Bits(decoded); break;
        default: standard = pictureDecoder()->FreeImage_ConvertToStandardType(decoded, TRUE); break;
    }
    pictureDecoder()->FreeImage_Unload(decoded);
    return standard;
}

// The decoded picture as 32-bit BGRA pixels (ARGB words), or null when the decoder failed, complained or
// ran out of file.
FIBITMAP* decode32(FREE_IMAGE_FORMAT format, PictureBytes& file) {
    rewind(file);
    FIBITMAP* decoded = pictureDecoder()->FreeImage_LoadFromHandle(format, &pictureIo, &file, 0);
    if (!decoded) return nullptr;
    bool damaged = decoderComplained || (file.readPastEnd && !readsAhead(format));
    if (damaged || !pictureDecoder()->FreeImage_HasPixels(decoded) || !acceptableSize(decoded)) {
        pictureDecoder()->FreeImage_Unload(decoded);
        return nullptr;
    }
    FIBITMAP* standard = toStandardType(decoded);
    if (!standard) return nullptr;
    FIBITMAP* converted = pictureDecoder()->FreeImage_ConvertTo32Bits(standard);
    pictureDecoder()->FreeImage_Unload(standard);
    return converted;
}

// Copies the bitmap into a new canvas: the decoder keeps rows bottom first, so its row height - 1 - y
// becomes row y; alpha is forced opaque.
Canvas* canvasOf(FIBITMAP* bitmap, const PixelFormat& format, int flags) {
    int width = static_cast<int>(pictureDecoder()->FreeImage_GetWidth(bitmap));
    int height = static_cast<int>(pictureDecoder()->FreeImage_GetHeight(bitmap));
    unsigned pitch = pictureDecoder()->FreeImage_GetPitch(bitmap);
    const uint8_t* bits = pictureDecoder()->FreeImage_GetBits(bitmap);
    if (!bits || pictureDecoder()->FreeImage_GetBPP(bitmap) != 32 || pitch < unsigned(width) * 4) return nullptr;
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
    if (!pictureDecoder()) return nullptr;
    static const bool messagesNoted = (pictureDecoder()->FreeImage_SetOutputMessage(noteDecoderMessage), true);
    (void)messagesNoted;
    PictureBytes file;
    if (!readWholeFile(resolveProgramPath(programPath), file.bytes)) return nullptr;
    FREE_IMAGE_FORMAT format = pictureFormat(file, programPath);
    if (format == FIF_UNKNOWN || !headerAcceptable(format, file)) return nullptr;
    FIBITMAP* bitmap = decode32(format, file);
    if (!bitmap) return nullptr;
    Canvas* canvas = canvasOf(bitmap, display.format(), flags);
    pictureDecoder()->FreeImage_Unload(bitmap);
    return display.adoptCanvas(canvas);
}
