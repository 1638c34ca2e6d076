// What a window shows, read back from its X server.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

// The window's pixels as the X server holds them, 0xRRGGBB, row by row; empty when the window is not an
// X11 window or cannot be read.
struct WindowPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

WindowPicture shownByServer(SDL_Window* window);
