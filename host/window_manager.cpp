/*
 * Decides whether SDL's full-screen request will be honoured. The window's system info is read,
 * and only an X11 window is examined. For X11, the Xlib functions are taken from the copy of
 * libX11 already loaded. The root window's _NET_SUPPORTED list is then searched for
 * _NET_WM_STATE_FULLSCREEN. Whenever the answer cannot be found, the result is true and the choice
 * is left to SDL.
 */
#include "host/window_manager.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

namespace {

// The Xlib calls used here, from the library SDL has loaded already.
struct Xlib {
    Atom (*internAtom)(Display*, const char*, Bool);
    Window (*rootWindow)(Display*);
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**);
    int (*free)(void*);

    bool load() {
        // RTLD_NOLOAD only gives a handle to a library already in the process; none is loaded
        // here.
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return false;
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(library, "XInternAtom"));
        rootWindow = reinterpret_cast<decltype(rootWindow)>(dlsym(library, "XDefaultRootWindow"));
        getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(dlsym(library, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(dlsym(library, "XFree"));
        // All four functions must resolve, or none is used.
        return internAtom && rootWindow && getWindowProperty && free;
    }
};

// A window manager that offers full screen lists _NET_WM_STATE_FULLSCREEN among the hints it supports.
bool offersFullScreen(Display* display) {
    Xlib x;
    if (!x.load()) return true;  // cannot tell: leave it to SDL
    Atom supported = x.internAtom(display, "_NET_SUPPORTED", False);
    Atom fullScreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    bool offered = false;
    // Reads up to 4096 32-bit items of the atom list without deleting the property.
    if (x.getWindowProperty(display, x.rootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                            &remaining, &data) == Success && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        // Format-32 properties arrive from Xlib as an array of longs, which is why they are read
        // as Atom values.
        for (unsigned long i = 0; i < count && format == 32; ++i) offered = offered || atoms[i] == fullScreen;
    }
    // Freed whenever Xlib returned data, even when the call did not report Success.
    if (data) x.free(data);
    return offered;
}

}  // namespace

bool fullScreenIsManaged(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Without window info, or on a system other than X11, the answer is true.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    return offersFullScreen(info.info.x11.display);
}
