// Feeds the input devices from the window's events. The window procedure passes every event it does not
// handle itself; mouse positions must arrive in window points (the routing scales them to the display).
#pragma once
#include <SDL2/SDL_events.h>

// True when the event was taken by the input devices. Focus changes outside FullScreen clear the devices
// and are reported as not taken, so the window can act on them as well.
bool routeInputEvent(const SDL_Event& event);
