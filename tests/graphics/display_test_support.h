// Display cases run with a real host window (SDL's offscreen driver in tests) and the graphics and input
// modules created as in a program; commands are called as compiled code calls them.
#pragma once
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <string>

#include "core/rt_string.h"
#include "graphics/canvas.h"
#include "graphics/graphics_commands.h"
#include "graphics/graphics_state.h"
#include "host/host_runtime.h"
#include "startup/library_module.h"
#include "startup/runtime_error.h"
#include "support/runtime_error_capture.h"
#include "support/recording_debug_host.h"

namespace display_test {

inline Canvas& buffer(int handle) { return *fromHandle<Canvas>(handle); }

// The colour of a pixel of what the window shows: read back from its renderer where the window scales the
// picture (coordinates of the renderer's logical size where it has one: full screen's display pixels),
// else from the window's surface, which holds the picture shown at its own size.
inline uint32_t shownPixel(HostRuntime& host, int x, int y) {
    uint32_t pixel = 0;
    if (SDL_Renderer* renderer = SDL_GetRenderer(host.window())) {
        float scaleX = 1, scaleY = 1;
        SDL_RenderGetScale(renderer, &scaleX, &scaleY);
        SDL_Rect one{static_cast<int>((x + 0.5f) * scaleX), static_cast<int>((y + 0.5f) * scaleY), 1, 1};
        if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) return 0;
        return pixel | 0xFF000000;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(host.window());
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    int bytes = surface->format->BytesPerPixel;
    const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * bytes;
    if (SDL_ConvertPixels(1, 1, surface->format->format, at, bytes, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0)
        return 0;
    return pixel | 0xFF000000;
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The software renderer keeps what it presented, so that it can be read back.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        unsetenv("VORN_DISPLAY");
        debugMode = false;
        host_ = HostRuntime::create(nullptr, "", &debugHost_);
        ASSERT_NE(host_, nullptr);
        ASSERT_TRUE(graphics_create());
        ASSERT_TRUE(input_create());
    }

    void TearDown() override {
        input_destroy();
        graphics_destroy();
        HostRuntime::destroy(host_);
        debugMode = false;
        unsetenv("VORN_DISPLAY");
    }

    HostRuntime* host_ = nullptr;
    RecordingDebugHost debugHost_;
};

}  // namespace display_test
