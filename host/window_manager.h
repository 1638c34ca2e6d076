// Whether a window manager will answer the window's request for full screen. SDL asks the window manager
// for it; an X server without one (or with one that does not offer it) leaves the window as it was, and the
// window must then cover the screen by itself.
#pragma once
#include <SDL2/SDL.h>

bool fullScreenIsManaged(SDL_Window* window);
