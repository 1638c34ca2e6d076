// Shared by the image tests: a display of the test's own as the open display (no window needed), frames
// painted and read back as rows of characters, picture files written to a scratch folder, and the capture
// of runtime errors.
#pragma once
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "core/core_test_support.h"
#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_state.h"
#include "graphics/image.h"
#include "graphics/image_commands.h"
#include "startup/runtime_error.h"

namespace image_test {

using Picture = std::vector<std::string>;

// Colours by character: '.' black (the default mask colour), '#' white, 'r', 'g', 'b' pure red, green, blue.
inline uint32_t colourOf(char c) {
    switch (c) {
        case '#': return 0xFFFFFFFF;
        case 'r': return 0xFFFF0000;
        case 'g': return 0xFF00FF00;
        case 'b': return 0xFF0000FF;
        default: return 0xFF000000;
    }
}

// Channels compare by their top bits, so that the colours read back the same from 16-bit pixels.
inline char characterOf(uint32_t argb) {
    for (char c : {'.', '#', 'r', 'g', 'b'})
        if (((colourOf(c) ^ argb) & 0xF0F0F0) == 0) return c;
    return '?';
}

inline void paint(Canvas& canvas, const Picture& rows, int left = 0, int top = 0) {
    canvas.lock();
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) canvas.setPixelFast(left + int(x), top + int(y), colourOf(rows[y][x]));
    canvas.unlock();
}

inline Picture look(Canvas& canvas, int left = 0, int top = 0, int width = -1, int height = -1) {
    if (width < 0) width = canvas.width() - left;
    if (height < 0) height = canvas.height() - top;
    Picture rows;
    canvas.lock();
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) row += characterOf(canvas.getPixelFast(x, y));
        rows.push_back(row);
    }
    canvas.unlock();
    return rows;
}

inline RtString* text(const std::string& s) { return newString(s); }

// Each case gets a fresh display in the graphics state, its front buffer current, debug checks on, and a
// scratch folder for files; afterwards every image is freed and no string argument may be left alive.
class ImageTest : public ::testing::Test {
protected:
    static constexpr int displayWidth = 160, displayHeight = 120;

    void SetUp() override { openDisplay(PixelFormat::xrgb8888()); }

    void openDisplay(const PixelFormat& format) {
        closeDisplay();
        gfx = GraphicsState{};
        gfx.display = GraphicsDisplay::create(displayWidth, displayHeight, format, false);
        ASSERT_NE(gfx.display, nullptr);
        setCurrentBuffer(gfx.display->frontCanvas());
        debugMode = true;
        strings_ = activeStringCount();
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorn_images_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }

    void closeDisplay() {
        if (!gfx.display) return;
        freeAllImages();
        delete gfx.display;
        gfx = GraphicsState{};
    }

    void TearDown() override {
        EXPECT_EQ(activeStringCount(), strings_) << "string arguments not consumed";
        closeDisplay();
        debugMode = false;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    Canvas& buffer() { return *gfx.currentBuffer; }
    static Canvas& frame(int image, int index = 0) { return *fromHandle<Image>(image)->frames[index]; }
    static int frameCount(int image) { return static_cast<int>(fromHandle<Image>(image)->frames.size()); }

    // A one-frame image painted with rows.
    static int imageOf(const Picture& rows) {
        int image = CreateImage(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
        paint(frame(image), rows);
        return image;
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    int load(const std::string& name) { return LoadImage(text(path(name))); }

private:
    int strings_ = 0;
    std::filesystem::path folder_;
};

// A picture encoded by FreeImage in a given format: rows as painted above, 24 bits (8 with a palette for
// GIF, 1 for WBMP).
inline std::vector<uint8_t> encodePicture(FREE_IMAGE_FORMAT format, const Picture& rows, int flags = 0) {
    int width = static_cast<int>(rows[0].size()), height = static_cast<int>(rows.size());
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, 24);
    for (int y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);  // the decoder's rows run bottom first
        for (int x = 0; x < width; ++x) {
            uint32_t c = colourOf(rows[y][x]);
            line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(c);
            line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(c >> 8);
            line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(c >> 16);
        }
    }
    if (format == FIF_GIF || format == FIF_WBMP) {
        FIBITMAP* reduced = format == FIF_GIF ? FreeImage_ColorQuantize(bitmap, FIQ_WUQUANT) : FreeImage_Threshold(bitmap, 128);
        FreeImage_Unload(bitmap);
        bitmap = reduced;
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(format, bitmap, memory, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    std::vector<uint8_t> bytes(data, data + size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return bytes;
}

// rows x columns of the same character.
inline Picture filled(int width, int height, char c) { return Picture(static_cast<size_t>(height), std::string(static_cast<size_t>(width), c)); }

}  // namespace image_test
