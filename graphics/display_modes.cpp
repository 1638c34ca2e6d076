#include "graphics/display_modes.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "graphics/canvas.h"
#include "graphics/display.h"
#include "graphics/display_drivers.h"
#include "graphics/presentation.h"
#include "graphics/window_procedure.h"
#include "host/host_runtime.h"
#include "host/window_manager.h"
#include "input/direct_input.h"
#include "input/pointer_mapping.h"

namespace {

constexpr Uint32 refreshPeriodMs = 100;

struct Presenter {
    GraphicsDisplay* display = nullptr;
    std::unique_ptr<Presentation> presentation;
    bool gammaControl = false;
    bool unseen = false;  // frames are not handed to the window
    // Modification counts of the two buffers when the window last showed them.
    int shownFrontCount = 0;
    int shownBackCount = 0;
    SDL_TimerID refreshTimer = 0;
    uint64_t nextRefresh = 0;  // under a virtual clock, which drives the refresh instead of a timer
};

Presenter presenter;
bool pointerShown = true;
std::atomic<bool> refreshPending{false};
Uint32 refreshEventType = 0;

// Runs on the timer thread: only asks the program thread to look, through the event queue. An event that
// could not be queued leaves the next tick free to ask again.
Uint32 refreshTick(Uint32 interval, void*) {
    if (refreshEventType && !refreshPending.exchange(true)) {
        SDL_Event event{};
        event.type = refreshEventType;
        if (SDL_PushEvent(&event) != 1) refreshPending = false;
    }
    return interval;
}

void showPointerAsSet() { SDL_ShowCursor(host::displayMode != FullScreen && pointerShown ? SDL_ENABLE : SDL_DISABLE); }

// A headless run on the virtual clock shows nothing to anyone (the offscreen and dummy video drivers have
// no screen); handing its frames to the window would cost more than drawing them does.
bool framesUnseen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return headless && runClock().isVirtual();
}

// Shows the front buffer; false when the window refused the frame.
bool present() {
    if (presenter.unseen) return true;
    return presenter.presentation->show(*presenter.display->frontCanvas());
}

int screenHertz(SDL_Window* window) {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
}

// The screen mode of exactly this size on the screen, if it offers one.
bool exactScreenMode(int screen, int width, int height, SDL_DisplayMode& found) {
    int count = SDL_GetNumDisplayModes(screen);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(screen, i, &mode) == 0 && mode.w == width && mode.h == height) {
            found = mode;
            return true;
        }
    }
    return false;
}

int forcedWindowFlags(int flags) {
    const char* forced = std::getenv("VORN_DISPLAY");
    if ((flags & displays::WindowedDisplay) || !forced) return flags;
    if (!std::strcmp(forced, "window")) return displays::WindowedDisplay;
    if (!std::strcmp(forced, "scaledwindow")) return displays::WindowedDisplay | displays::ScaledDisplay;
    return flags;
}

// How many times the display's size a scaled window opens at: the largest whole multiple whose window,
// frame included, fits the screen's usable area, and at least once.
int scaledWindowFactor(SDL_Window* window, int width, int height, int screen) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(screen, &usable) != 0) return 1;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);  // stays 0 where the frame is unknown
    int factor = std::min((usable.w - left - right) / width, (usable.h - top - bottom) / height);
    return std::max(factor, 1);
}

// Without a window manager that answers requests for full screen the window covers the screen by itself,
// at the screen's resolution.
void coverScreen(SDL_Window* window, int screen) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(screen, &bounds) != 0) return;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowResizable(window, SDL_FALSE);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
}

void arrangeWindow(SDL_Window* window, int width, int height, int flags, int screen) {
    if (flags & displays::WindowedDisplay) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        bool scaled = flags & displays::ScaledDisplay;
        SDL_SetWindowResizable(window, scaled ? SDL_TRUE : SDL_FALSE);
        int factor = scaled ? scaledWindowFactor(window, width, height, screen) : 1;
        SDL_SetWindowSize(window, width * factor, height * factor);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(screen), SDL_WINDOWPOS_CENTERED_DISPLAY(screen));
        SDL_ShowWindow(window);
    } else if (!fullScreenIsManaged(window)) {
        coverScreen(window, screen);
    } else {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(screen), SDL_WINDOWPOS_CENTERED_DISPLAY(screen));
        SDL_DisplayMode mode;
        if (exactScreenMode(screen, width, height, mode)) {
            SDL_SetWindowDisplayMode(window, &mode);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
}

void readGammaControl(SDL_Window* window, GraphicsDisplay& display) {
    presenter.gammaControl = false;
    if (!display.flipping()) return;  // windows share the desktop's gamma
    presenter.gammaControl =
        SDL_GetWindowGammaRamp(window, display.gammaRamp(0), display.gammaRamp(1), display.gammaRamp(2)) == 0;
    if (!presenter.gammaControl)
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 256; ++i) display.gammaRamp(channel)[i] = static_cast<uint16_t>(i * 257);
}

// The open display's hooks into the host: the window's events, and the refresh of a virtual clock's runs.
const HostClient windowClient = {windowProcedure, nullptr, nullptr, displays::refreshWhenDue};

}  // namespace

namespace displays {

GraphicsDisplay* openDisplay(int width, int height, int depth, int driverIndex, int flags) {
    HostRuntime* runtime = currentHost();
    if (!runtime || presenter.display || width <= 0 || height <= 0) return nullptr;
    if (!refreshEventType) refreshEventType = SDL_RegisterEvents(1);
    flags = forcedWindowFlags(flags);
    bool windowed = flags & WindowedDisplay;
    if (!windowed && depth != 0 && depth != 16 && depth != 24 && depth != 32) return nullptr;
    const auto& drivers = displayDrivers();
    int screen = 0;
    if (!windowed && driverIndex >= 0 && driverIndex < static_cast<int>(drivers.size())) screen = drivers[driverIndex].screen;

    host::ignoreMessages = true;
    SDL_Window* window = runtime->window();
    // Windows draw in the desktop's 32-bit format; full screen draws in the depth asked for.
    PixelFormat format = windowed || depth == 0 ? PixelFormat::xrgb8888() : PixelFormat::forDepth(depth);
    arrangeWindow(window, width, height, flags, screen);
    if (!windowed) SDL_ShowCursor(SDL_DISABLE);
    GraphicsDisplay* display = nullptr;
    // Full screen and a scaled window keep the display's shape with bars around it.
    presenter.presentation = Presentation::open(window, width, height, format, flags & ScaledDisplay,
                                                !windowed || (flags & ScaledDisplay));
    if (presenter.presentation)
        display = GraphicsDisplay::create(width, height, format, !windowed, presenter.presentation->framePixels());
    if (display && windowed && runClock().isVirtual()) {
        presenter.nextRefresh = runClock().now() + refreshPeriodMs * 1000;
    } else if (display && windowed) {
        // A look asked for by an earlier display may have been dropped with the event queue of its run.
        refreshPending = false;
        presenter.refreshTimer = SDL_AddTimer(refreshPeriodMs, refreshTick, nullptr);
        if (!presenter.refreshTimer) {
            delete display;
            display = nullptr;
        }
    }
    if (!display) {
        presenter.presentation.reset();
        SDL_SetWindowFullscreen(window, 0);
        showPointerAsSet();
        host::ignoreMessages = false;
        return nullptr;
    }
    presenter.display = display;
    presenter.unseen = framesUnseen();
    presenter.shownFrontCount = display->frontCanvas()->modCount();
    presenter.shownBackCount = display->backCanvas()->modCount();
    host::displayMode = windowed ? ((flags & ScaledDisplay) ? ScaledWindow : Window) : FullScreen;
    readGammaControl(window, *display);
    setMouseDisplaySize(width, height);
    showPointerAsSet();
    present();
    if (host::displayMode == FullScreen) setCursorPosition(0, 0);
    runtime->addClient(windowClient);
    runtime->resumeClients();
    host::ignoreMessages = false;
    return display;
}

void closeDisplay(GraphicsDisplay* display) {
    HostRuntime* runtime = currentHost();
    if (!display || display != presenter.display) return;
    host::ignoreMessages = true;
    if (runtime) {
        runtime->suspendClients();
        runtime->removeClient(windowClient);
    }
    if (presenter.refreshTimer) SDL_RemoveTimer(presenter.refreshTimer);
    presenter.refreshTimer = 0;
    delete display;
    presenter.display = nullptr;
    presenter.presentation.reset();
    if (host::displayMode == FullScreen && runtime) SDL_SetWindowFullscreen(runtime->window(), 0);
    host::displayMode = NoDisplay;
    setMouseDisplaySize(0, 0);
    showPointerAsSet();
    host::ignoreMessages = false;
}

void flip(bool vwait) {
    GraphicsDisplay* display = presenter.display;
    if (!display) return;
    Canvas* front = display->frontCanvas();
    Canvas* back = display->backCanvas();
    if (display->flipping()) {
        display->flipBuffers();
    } else if (front->modCount() == presenter.shownFrontCount && back->modCount() == presenter.shownBackCount && !vwait) {
        return;  // windows show the shared pixels: nothing changed since they were last shown
    }
    presenter.shownFrontCount = front->modCount();
    presenter.shownBackCount = back->modCount();
    // Vertical sync paces real time only; a virtual clock has blanks of its own.
    bool showingWaits = vwait && presenter.presentation->waitsForBlankWhenAsked() && !runClock().isVirtual();
    if (vwait && !showingWaits) waitVerticalBlank();
    presenter.presentation->setWaitForBlank(showingWaits);
    if (!present()) {
        // SDL's failure code is -1; its low 15 bits are logged as a failed flip's code always was.
        std::string line = "Flip Failed! Return code:" + std::to_string(-1 & 0x7FFF);
        if (HostRuntime* runtime = currentHost()) runtime->debugLog(line.c_str());
    }
}

void refreshWindow() {
    if (!presenter.display) return;
    presenter.presentation->setWaitForBlank(false);
    present();
}

void refreshIfChanged() {
    refreshPending = false;
    if (!presenter.display || host::displayMode == FullScreen) return;
    // Only the front buffer counts: drawing on the back buffer waits for the flip.
    int count = presenter.display->frontCanvas()->modCount();
    if (count == presenter.shownFrontCount) return;
    presenter.shownFrontCount = count;
    refreshWindow();
}

void refreshWhenDue() {
    if (!presenter.display || host::displayMode == FullScreen || !runClock().isVirtual()) return;
    uint64_t now = runClock().now();
    if (now < presenter.nextRefresh) return;
    presenter.nextRefresh = now + refreshPeriodMs * 1000;
    refreshIfChanged();
}

void waitVerticalBlank() {
    HostRuntime* runtime = currentHost();
    if (runtime) runClock().waitForVerticalBlank(screenHertz(runtime->window()));
}

void setPointerVisible(bool visible) {
    pointerShown = visible;
    showPointerAsSet();
}

void updateGamma() {
    HostRuntime* runtime = currentHost();
    GraphicsDisplay* display = presenter.display;
    if (!runtime || !display || !presenter.gammaControl) return;
    SDL_SetWindowGammaRamp(runtime->window(), display->gammaRamp(0), display->gammaRamp(1), display->gammaRamp(2));
}

bool isRefreshEvent(unsigned type) { return refreshEventType && type == refreshEventType; }

}  // namespace displays
