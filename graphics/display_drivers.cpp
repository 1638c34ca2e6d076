/*
 * Builds the display driver list once, from the screens SDL reports. Each screen's modes are read,
 * and every resolution is listed once per depth of 16, 24 and 32. Modes that differ only in
 * refresh rate or pixel format collapse into one entry. The list is kept in a function-local
 * static and returned by reference on each call.
 */
#include "graphics/display_drivers.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace {

std::vector<DisplayDriver> enumerateDrivers() {
    std::vector<DisplayDriver> drivers;
    int screens = SDL_GetNumVideoDisplays();
    for (int screen = 0; screen < screens; ++screen) {
        const char* name = SDL_GetDisplayName(screen);
        // A screen without a name is called by its number counted from 1, as in "Display 1".
        DisplayDriver driver{name ? name : "Display " + std::to_string(screen + 1), screen, {}};
        int count = SDL_GetNumDisplayModes(screen);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            // Modes that SDL fails to describe are skipped.
            if (SDL_GetDisplayMode(screen, i, &mode) != 0) continue;
            for (int depth : {16, 24, 32}) {
                GfxMode entry{mode.w, mode.h, depth};
                // Linear search; this is what collapses modes that share a size.
                bool known = std::any_of(driver.modes.begin(), driver.modes.end(), [&](const GfxMode& m) {
                    return m.width == entry.width && m.height == entry.height && m.depth == entry.depth;
                });
                if (!known) driver.modes.push_back(entry);
            }
        }
        drivers.push_back(driver);
    }
    return drivers;
}

}  // namespace

const std::vector<DisplayDriver>& displayDrivers() {
    static const std::vector<DisplayDriver> drivers = enumerateDrivers();
    return drivers;
}
