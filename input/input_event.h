// One change to the keyboard or the mouse, however it came: from the window, from a script or from a
// recording. All of them reach the devices through applyInputEvent.
#pragma once

class InputDriver;

struct InputEvent {
    enum Kind {
        KeyDown,        // code: a key code
        KeyUp,
        Type,           // code pressed and released, queued with character as what it typed
        MouseMove,      // x, y: a display pixel
        MouseMoveBy,    // x, y: a relative motion from the position the mouse has when it is applied
        ButtonPress,    // code: 1 left, 2 right, 3 middle
        ButtonRelease,
        Wheel,          // units: 120 a notch, positive away from the user
        Reset,          // every key and button up, nothing queued, axes at 0 (a focus change)
    };

    Kind kind = KeyDown;
    int code = 0;
    int character = 0;
    int x = 0;
    int y = 0;
    int units = 0;
};

void applyInputEvent(InputDriver& input, const InputEvent& event);
