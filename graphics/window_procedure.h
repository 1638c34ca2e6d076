// The open display's handling of the window's events, as its host client: repainting, the refresh of
// windowed displays, and the suspension and resumption of full-screen displays as they lose and regain the
// focus. Keyboard and mouse events go to the input module's client (input/input_routing.h); the close
// request is the host's.
#pragma once
#include <SDL2/SDL_events.h>

// True when the event was the window's alone.
bool windowProcedure(const SDL_Event& event);
