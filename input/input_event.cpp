/*
 * Applies one InputEvent to the driver's keyboard or mouse device, or resets every device.
 * Absolute and relative mouse positions both go through place, which clamps them to the open
 * display.
 */
#include "input/input_event.h"

#include <SDL2/SDL.h>

#include "input/input_driver.h"
#include "input/pointer_mapping.h"

namespace {

// The pointer at a display pixel, kept on the display while one is open.
void place(InputDevice& mouse, int x, int y) {
    DisplayView view;
    if (currentDisplayView(view)) {
        // On a 640-wide display x 700 becomes 639 and -5 becomes 0; with no display the value is
        // kept.
        x = SDL_clamp(x, 0, view.width - 1);
        y = SDL_clamp(y, 0, view.height - 1);
    }
    mouse.setAxis(MouseAxisX, static_cast<float>(x));
    mouse.setAxis(MouseAxisY, static_cast<float>(y));
}

}  // namespace

void applyInputEvent(InputDriver& input, const InputEvent& event) {
    InputDevice& keyboard = input.keyboard();
    InputDevice& mouse = input.mouse();
    switch (event.kind) {
    case InputEvent::KeyDown: keyboard.downEvent(event.code); break;
    case InputEvent::KeyUp: keyboard.upEvent(event.code); break;
    case InputEvent::Type:
        keyboard.downEvent(event.code, event.character);
        // Released at once: KeyDown never sees the key held, but KeyHit and GetKey see the press.
        keyboard.upEvent(event.code);
        break;
    case InputEvent::MouseMove: place(mouse, event.x, event.y); break;
    case InputEvent::MouseMoveBy:
        // From (100,100) a move by (-150,20) lands at (0,120) after clamping.
        place(mouse, static_cast<int>(mouse.storedAxis(MouseAxisX)) + event.x,
              static_cast<int>(mouse.storedAxis(MouseAxisY)) + event.y);
        break;
    case InputEvent::ButtonPress: mouse.downEvent(event.code); break;
    case InputEvent::ButtonRelease: mouse.upEvent(event.code); break;
    case InputEvent::Wheel: mouse.addToAxis(MouseAxisWheel, static_cast<float>(event.units)); break;
    case InputEvent::Reset: input.resetAllDevices(); break;
    }
}
