/*
 * Routes SDL events for the current host. Refresh events and exposure, resize or restore repaint
 * the window. Focus changes suspend or resume the runtime only in full screen, and only when input
 * comes from the window.
 */
#include "graphics/window_procedure.h"

#include "graphics/display_modes.h"
#include "host/host_runtime.h"
#include "input/input_feed.h"

bool windowProcedure(const SDL_Event& event) {
    HostRuntime* runtime = currentHost();
    // Without a host, no event is claimed.
    if (!runtime) return false;
    if (displays::isRefreshEvent(event.type)) {
        displays::refreshIfChanged();
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            displays::refreshWindow();
            return true;
        // A scripted run goes on whatever the window's focus does.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The suspended check keeps a second focus loss from suspending twice; the gain branch
            // mirrors it for resume.
            if (host::displayMode == FullScreen && !host::suspended && inputFeed().takesWindowInput()) runtime->suspend();
            return false;  // the input devices clear themselves on focus changes too
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (host::displayMode == FullScreen && host::suspended && inputFeed().takesWindowInput()) runtime->resume();
            return false;
        default:
            return false;
    }
}
