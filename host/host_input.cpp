// The host's side of input: it owns the input driver and decides when keyboard and mouse are acquired
// (only in FullScreen, with the flag set and the program running).
#include "host/host_runtime.h"
#include "input/input_driver.h"
#include "input/pointer_mapping.h"

InputDriver* HostRuntime::openInput() {
    if (input_) return nullptr;
    input_ = new InputDriver(*this);
    reacquireInputDevices();
    return input_;
}

void HostRuntime::closeInput(InputDriver* input) {
    if (!input || input != input_) return;
    delete input_;
    input_ = nullptr;
}

void HostRuntime::setDirectInputEnabled(bool enabled) {
    directInputEnabled_ = enabled;
    if (enabled) reacquireInputDevices();
    else releaseInputDevices();
}

void HostRuntime::acquireDirectInput() {
    directInputEnabled_ = input_ && input_->acquireKeyboardAndMouse();
}

void HostRuntime::releaseInputDevices() {
    if (!input_) return;
    // Releasing whatever is held also covers a flag cleared while the devices were acquired.
    input_->unacquireKeyboardAndMouse();
    input_->resetAllDevices();
}

void HostRuntime::reacquireInputDevices() {
    if (!input_) return;
    if (host::displayMode == FullScreen && directInputEnabled_) acquireDirectInput();
    input_->resetAllDevices();
}

void HostRuntime::setCursorPosition(int x, int y) {
    if (host::displayMode == FullScreen && directInputEnabled_) return;
    SDL_Point point;
    if (windowPointForPixel(x, y, point)) SDL_WarpMouseInWindow(window_, point.x, point.y);
}
