// Mouse positions between the window and the display: a display pixel is what the program sees, a window
// point is what mouse events and pointer warps use. The display fills the client area in ScaledWindow,
// is the client area in Window, and is scaled to the screen keeping its shape (centred, bars around it)
// in FullScreen.
#pragma once
#include <SDL2/SDL.h>

// Where a display of width × height pixels is shown: area is in window points.
struct DisplayView {
    int width = 0;
    int height = 0;
    SDL_Rect area{};
};

// The view of a display in a client area of the given size, for a display mode.
DisplayView viewForMode(int mode, int displayWidth, int displayHeight, int clientWidth, int clientHeight);

// A window point as a display pixel (truncating), clamped to the display.
SDL_Point windowToDisplay(const DisplayView& view, int x, int y);
// The first window point inside a display pixel, so that it maps back to the same pixel.
SDL_Point displayToWindow(const DisplayView& view, int x, int y);

// The display side tells the size of the open display (0 × 0 when none is open).
void setMouseDisplaySize(int width, int height);
// How mouse events of the host window map to the open display; false when no display is open. Where the
// window's renderer has a logical size, SDL has already mapped the events to display pixels.
bool currentDisplayView(DisplayView& view);
// The window point for a display pixel of the open display, for warping the pointer there.
bool windowPointForPixel(int x, int y, SDL_Point& point);
