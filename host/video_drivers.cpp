#include "host/video_drivers.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

namespace {

// The Wayland library finds its server through XDG_RUNTIME_DIR, unless it is handed a socket or an
// absolute socket path.
bool waylandReachable() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    return SDL_getenv("XDG_RUNTIME_DIR") || SDL_getenv("WAYLAND_SOCKET") || (display && display[0] == '/');
}

}  // namespace

void chooseVideoDrivers() {
    if (SDL_getenv("SDL_VIDEODRIVER") || waylandReachable()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (std::strcmp(driver, "wayland") == 0) continue;
        drivers += (drivers.empty() ? "" : ",") + std::string(driver);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}
