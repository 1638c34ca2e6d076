/*
 * Turns SDL events into InputEvents handed to the input feed, or into joystick hot-plug calls on
 * the driver. routeInputEvent returns true for events it consumed; focus changes, keyboard or
 * mouse events while suspended, and other events return false. Before routing, a FullScreen run
 * with direct input enabled but not acquired tries to acquire, and motion is read as relative
 * while acquired.
 */
#include "input/input_routing.h"

#include <cmath>

#include "host/host_runtime.h"
#include "input/direct_input.h"
#include "input/input_driver.h"
#include "input/input_feed.h"
#include "input/key_codes.h"
#include "input/pointer_mapping.h"

namespace {

constexpr float wheelUnitsPerNotch = 120.0f;
// Only these three buttons hold the mouse capture open.
constexpr Uint32 trackedButtons = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK;

bool isKeyboardOrMouse(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN ||
           type == SDL_MOUSEBUTTONUP || type == SDL_MOUSEWHEEL;
}

int mouseButtonCode(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
    }
}

void routeKey(InputDriver& input, const SDL_KeyboardEvent& key) {
    int code = keyCodeForScancode(key.keysym.scancode);
    // Unknown scancodes map to 0 and are dropped, as are key repeats, so a held key counts one
    // press.
    if (code == 0 || (key.type == SDL_KEYDOWN && key.repeat)) return;
    InputEvent event{key.type == SDL_KEYUP ? InputEvent::KeyUp : InputEvent::KeyDown};
    event.code = code;
    inputFeed().windowEvent(input, event);
}

// An absolute position, or with an acquired mouse the relative motion from the last position.
void routeMotion(InputDriver& input, const SDL_MouseMotionEvent& motion, bool relative) {
    DisplayView view;
    // Without a display there is no pixel to map to, so the motion is dropped.
    if (!currentDisplayView(view)) return;
    InputEvent event{relative ? InputEvent::MouseMoveBy : InputEvent::MouseMove};
    if (relative) {
        event.x = motion.xrel;
        event.y = motion.yrel;
    } else {
        SDL_Point pixel = windowToDisplay(view, motion.x, motion.y);
        event.x = pixel.x;
        event.y = pixel.y;
    }
    inputFeed().windowEvent(input, event);
}

void routeButton(InputDriver& input, const SDL_MouseButtonEvent& button) {
    int code = mouseButtonCode(button.button);
    if (code == 0) return;
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    InputEvent event{down ? InputEvent::ButtonPress : InputEvent::ButtonRelease};
    event.code = code;
    inputFeed().windowEvent(input, event);
    if (down) SDL_CaptureMouse(SDL_TRUE);  // the release arrives even outside the window
    else if ((SDL_GetMouseState(nullptr, nullptr) & trackedButtons) == 0) SDL_CaptureMouse(SDL_FALSE);
}

void routeWheel(InputDriver& input, const SDL_MouseWheelEvent& wheel) {
    float notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    InputEvent event{InputEvent::Wheel};
    // Flipped wheels are negated first; half a notch, 0.5, becomes 60 units.
    event.units = static_cast<int>(std::round(notches * wheelUnitsPerNotch));
    inputFeed().windowEvent(input, event);
}

bool isFocusChange(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                             event.window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

}  // namespace

bool routeInputEvent(const SDL_Event& event) {
    HostRuntime* host = currentHost();
    InputDriver* input = host ? host->input() : nullptr;
    if (!input) return false;
    switch (event.type) {
    case SDL_JOYDEVICEADDED: input->joystickAdded(event.jdevice.which); return true;
    case SDL_JOYDEVICEREMOVED: input->joystickRemoved(event.jdevice.which); return true;
    default: break;
    }
    if (isFocusChange(event)) {
        // Outside FullScreen a focus change resets the devices through the feed, so a recording
        // writes it down; the event is still reported as not consumed.
        if (host::displayMode != FullScreen) inputFeed().windowEvent(*input, InputEvent{InputEvent::Reset});
        return false;
    }
    if (host::suspended || !isKeyboardOrMouse(event.type)) return false;
    // Under a script the window's keyboard and mouse events are consumed and ignored.
    if (!inputFeed().takesWindowInput()) return true;
    if (host::displayMode == FullScreen && host->directInputEnabled() && !input->keyboardAndMouseAcquired()) {
        acquireDirectInput();
    }
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: routeKey(*input, event.key); break;
    // Read after the acquire attempt above, so the first motion after acquiring is already
    // relative.
    case SDL_MOUSEMOTION: routeMotion(*input, event.motion, input->keyboardAndMouseAcquired()); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: routeButton(*input, event.button); break;
    case SDL_MOUSEWHEEL: routeWheel(*input, event.wheel); break;
    }
    return true;
}
