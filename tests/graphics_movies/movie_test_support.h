// Shared by the movie tests: a display of the test's own as the open display (no window needed), the
// sound engine mixing to memory, a scratch folder for the movies the tests make, and pixel checks that
// allow for lossy coding.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/engine/sound_engine.h"
#include "core/clock.h"
#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "support/movie_writer.h"
#include "support/run_process.h"

namespace movie_test {

constexpr int displayWidth = 400, displayHeight = 300;
constexpr uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF, black = 0xFF000000;

// Quadrants: red top left, green top right, blue bottom left, white bottom right.
inline uint32_t quadrant(int width, int height, int x, int y) {
    bool right = x >= width / 2, bottom = y >= height / 2;
    return bottom ? (right ? white : blue) : (right ? green : red);
}

// Colours compare channel by channel within what lossy coding changes.
inline bool near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 48) return false;
    return true;
}

inline std::string hex(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", c);
    return text;
}

// A pixel of the current buffer, as ARGB.
inline uint32_t pixel(int x, int y) { return gfx.currentBuffer->getPixelFast(x, y); }

class MovieTest : public ::testing::Test {
protected:
    static constexpr int mixRate = 44100;

    void SetUp() override {
        folder_ = makeTempDir();
        ASSERT_TRUE(sound::initialise(mixRate, 32, 0));
        openDisplay(PixelFormat::xrgb8888());
    }

    void TearDown() override {
        useClock(nullptr);
        closeDisplay();
        sound::shutdown();
        std::filesystem::remove_all(folder_);
    }

    void openDisplay(const PixelFormat& format) {
        closeDisplay();
        gfx.display = GraphicsDisplay::create(displayWidth, displayHeight, format, false);
        ASSERT_NE(gfx.display, nullptr);
        setCurrentBuffer(gfx.display->frontCanvas());
    }

    void closeDisplay() {
        delete gfx.display;
        gfx = GraphicsState{};
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }

    // Makes the movie in the scratch folder; its path.
    std::string make(const std::string& name, const MovieSpec& spec) {
        std::string file = path(name), why;
        EXPECT_TRUE(writeMovie(file, spec, &why)) << name << ": " << why;
        return file;
    }

    static int open(const std::string& file) { return OpenMovie(newString(file)); }

    static std::vector<float> render(int frames) {
        std::vector<float> mix(static_cast<size_t>(frames) * 2);
        sound::renderMix(mix.data(), frames);
        return mix;
    }

    static float peak(const std::vector<float>& mix) {
        float level = 0;
        for (float value : mix) level = std::max(level, std::fabs(value));
        return level;
    }

    std::string folder_;
};

}  // namespace movie_test
