/*
 * Converts mouse positions between window points and display pixels. The size given to
 * setMouseDisplaySize and the current host window decide whether any mapping exists. When the
 * window's renderer has a logical size, events already arrive in display pixels, so the view is
 * the identity and warps go through SDL's logical-to-window mapping. Otherwise viewForMode lays
 * the display out in the client area for the display mode. windowToDisplay and displayToWindow use
 * integer arithmetic, so a pixel's first point maps back to that pixel.
 */
#include "input/pointer_mapping.h"

#include <algorithm>
#include <cmath>

#include "host/host_runtime.h"

namespace {

// A zero width or height means no display is open, and displayWindow then returns null.
int openDisplayWidth = 0;
int openDisplayHeight = 0;

SDL_Window* displayWindow() {
    HostRuntime* host = currentHost();
    if (!host || host::displayMode == NoDisplay || openDisplayWidth <= 0 || openDisplayHeight <= 0) return nullptr;
    return host->window();
}

// The window's renderer when it maps events to a logical size of its own.
SDL_Renderer* logicalRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    int width = 0, height = 0;
    if (renderer) SDL_RenderGetLogicalSize(renderer, &width, &height);
    return width > 0 && height > 0 ? renderer : nullptr;
}

}  // namespace

DisplayView viewForMode(int mode, int displayWidth, int displayHeight, int clientWidth, int clientHeight) {
    DisplayView view{displayWidth, displayHeight, {0, 0, clientWidth, clientHeight}};
    // Other modes keep the whole client area, stretching the display over it.
    if (mode == FullScreen && displayWidth > 0 && displayHeight > 0) {
        // The largest size of the display's shape that fits, rounded as a renderer rounds its viewport.
        double scale = std::min(static_cast<double>(clientWidth) / displayWidth,
                                static_cast<double>(clientHeight) / displayHeight);
        // A 320×200 display in a 1920×1080 client scales by min(6, 5.4) = 5.4, giving a 1728×1080
        // area at x 96, y 0.
        view.area.w = static_cast<int>(displayWidth * scale + 0.5);
        view.area.h = static_cast<int>(displayHeight * scale + 0.5);
        view.area.x = (clientWidth - view.area.w) / 2;
        view.area.y = (clientHeight - view.area.h) / 2;
    }
    return view;
}

SDL_Point windowToDisplay(const DisplayView& view, int x, int y) {
    auto axis = [](int point, int origin, int extent, int pixels) {
        if (extent <= 0 || pixels <= 0) return 0;
        // A wide type keeps point × pixels from overflowing. In the example above, point 101 gives
        // 5 × 320 / 1728 = 0 and point 102 gives 1; points outside the area clamp to the display's
        // edge.
        long long scaled = static_cast<long long>(point - origin) * pixels / extent;
        return static_cast<int>(std::clamp<long long>(scaled, 0, pixels - 1));
    };
    return {axis(x, view.area.x, view.area.w, view.width), axis(y, view.area.y, view.area.h, view.height)};
}

SDL_Point displayToWindow(const DisplayView& view, int x, int y) {
    auto axis = [](int pixel, int origin, int extent, int pixels) {
        if (extent <= 0 || pixels <= 0) return origin;
        long long start = static_cast<long long>(pixel) * extent;  // × pixels: where the pixel begins
        // The ceiling of pixel × extent / pixels is the first point whose truncated mapping lands
        // in the pixel. For pixel 1, 1728 / 320 = 5.4 rounds up to 6, giving point 102, which
        // windowToDisplay maps back to 1.
        long long first = start / pixels + (start % pixels > 0 ? 1 : 0);
        return origin + static_cast<int>(first);
    };
    return {axis(x, view.area.x, view.area.w, view.width), axis(y, view.area.y, view.area.h, view.height)};
}

void setMouseDisplaySize(int width, int height) {
    openDisplayWidth = width;
    openDisplayHeight = height;
}

bool currentDisplayView(DisplayView& view) {
    SDL_Window* window = displayWindow();
    if (!window) return false;
    // SDL has already scaled the events, so the view maps display pixels one to one.
    if (logicalRenderer(window)) {
        view = {openDisplayWidth, openDisplayHeight, {0, 0, openDisplayWidth, openDisplayHeight}};
        return true;
    }
    int clientWidth = 0, clientHeight = 0;
    SDL_GetWindowSize(window, &clientWidth, &clientHeight);
    view = viewForMode(host::displayMode, openDisplayWidth, openDisplayHeight, clientWidth, clientHeight);
    return true;
}

bool windowPointForPixel(int x, int y, SDL_Point& point) {
    SDL_Window* window = displayWindow();
    if (!window) return false;
    if (SDL_Renderer* renderer = logicalRenderer(window)) {
        // Near the pixel's middle, then the neighbouring point that maps back into the pixel, so rounding
        // at the pixel's edges cannot move the pointer to the next one.
        SDL_RenderLogicalToWindow(renderer, x + 0.5f, y + 0.5f, &point.x, &point.y);
        SDL_Point middle = point;
        // Tries the rounded point, then one point left, then one right, and keeps the first whose
        // logical x floors to x; if none does, the rounded point stays.
        for (int step : {0, -1, 1}) {
            float logicalX = 0, logicalY = 0;
            SDL_RenderWindowToLogical(renderer, middle.x + step, middle.y, &logicalX, &logicalY);
            if (static_cast<int>(std::floor(logicalX)) == x) {
                point.x = middle.x + step;
                break;
            }
        }
        for (int step : {0, -1, 1}) {
            float logicalX = 0, logicalY = 0;
            SDL_RenderWindowToLogical(renderer, middle.x, middle.y + step, &logicalX, &logicalY);
            if (static_cast<int>(std::floor(logicalY)) == y) {
                point.y = middle.y + step;
                break;
            }
        }
        return true;
    }
    DisplayView view;
    // displayWindow has already succeeded, so the view is filled.
    currentDisplayView(view);
    point = displayToWindow(view, x, y);
    return true;
}
