#include "input/input_routing.h"

#include <cmath>

#include "host/host_runtime.h"
#include "input/input_driver.h"
#include "input/key_codes.h"
#include "input/pointer_mapping.h"

namespace {

constexpr float wheelUnitsPerNotch = 120.0f;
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

void routeKey(InputDevice& keyboard, const SDL_KeyboardEvent& key) {
    int code = keyCodeForScancode(key.keysym.scancode);
    if (code == 0) return;
    if (key.type == SDL_KEYUP) keyboard.upEvent(code);
    else if (!key.repeat) keyboard.downEvent(code);
}

// An absolute position, or with an acquired mouse the relative motion added to the last position.
void routeMotion(InputDevice& mouse, const SDL_MouseMotionEvent& motion, bool relative) {
    DisplayView view;
    if (!currentDisplayView(view)) return;
    SDL_Point pixel;
    if (relative) {
        int x = static_cast<int>(mouse.storedAxis(MouseAxisX)) + motion.xrel;
        int y = static_cast<int>(mouse.storedAxis(MouseAxisY)) + motion.yrel;
        pixel = {SDL_clamp(x, 0, view.width - 1), SDL_clamp(y, 0, view.height - 1)};
    } else {
        pixel = windowToDisplay(view, motion.x, motion.y);
    }
    mouse.setAxis(MouseAxisX, static_cast<float>(pixel.x));
    mouse.setAxis(MouseAxisY, static_cast<float>(pixel.y));
}

void routeButton(InputDevice& mouse, const SDL_MouseButtonEvent& button) {
    int code = mouseButtonCode(button.button);
    if (code == 0) return;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        mouse.downEvent(code);
        SDL_CaptureMouse(SDL_TRUE);  // the release arrives even outside the window
    } else {
        mouse.upEvent(code);
        if ((SDL_GetMouseState(nullptr, nullptr) & trackedButtons) == 0) SDL_CaptureMouse(SDL_FALSE);
    }
}

void routeWheel(InputDevice& mouse, const SDL_MouseWheelEvent& wheel) {
    float notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    mouse.addToAxis(MouseAxisWheel, std::round(notches * wheelUnitsPerNotch));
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
        if (host::displayMode != FullScreen) input->resetAllDevices();
        return false;
    }
    if (host::suspended || !isKeyboardOrMouse(event.type)) return false;
    if (host::displayMode == FullScreen && host->directInputEnabled() && !input->keyboardAndMouseAcquired()) {
        host->acquireDirectInput();
    }
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: routeKey(input->keyboard(), event.key); break;
    case SDL_MOUSEMOTION: routeMotion(input->mouse(), event.motion, input->keyboardAndMouseAcquired()); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: routeButton(input->mouse(), event.button); break;
    case SDL_MOUSEWHEEL: routeWheel(input->mouse(), event.wheel); break;
    }
    return true;
}
