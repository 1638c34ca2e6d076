// The input module's side of the host: it provides the input driver the host holds, and its client takes
// the window's keyboard, mouse and joystick events and releases and reacquires the devices around
// suspension and display mode switches. Keyboard and mouse are acquired (direct input) only in FullScreen,
// with the flag set and the program running.
#include "input/direct_input.h"

#include "host/host_runtime.h"
#include "input/input_driver.h"
#include "input/input_routing.h"
#include "input/pointer_mapping.h"

namespace {

InputDriver* openDriver(HostRuntime& host);
void closeDriver(InputDriver* input);

const bool provided = HostRuntime::InputSlot::provide(openDriver, closeDriver);

const HostClient inputClient = {routeInputEvent, releaseInputDevices, reacquireInputDevices, nullptr};

void acquire(HostRuntime& host, InputDriver& input) { host.setDirectInputFlag(input.acquireKeyboardAndMouse()); }

void reacquire(HostRuntime& host, InputDriver& input) {
    if (host::displayMode == FullScreen && host.directInputEnabled()) acquire(host, input);
    input.resetAllDevices();
}

InputDriver* openDriver(HostRuntime& host) {
    auto* input = new InputDriver(host);
    host.addClient(inputClient);
    reacquire(host, *input);
    return input;
}

void closeDriver(InputDriver* input) {
    if (HostRuntime* host = currentHost()) host->removeClient(inputClient);
    delete input;
}

}  // namespace

void setDirectInputEnabled(bool enabled) {
    HostRuntime* host = currentHost();
    if (!host) return;
    host->setDirectInputFlag(enabled);
    if (enabled) reacquireInputDevices();
    else releaseInputDevices();
}

void acquireDirectInput() {
    HostRuntime* host = currentHost();
    if (!host) return;
    if (InputDriver* input = host->input()) acquire(*host, *input);
    else host->setDirectInputFlag(false);
}

void releaseInputDevices() {
    HostRuntime* host = currentHost();
    InputDriver* input = host ? host->input() : nullptr;
    if (!input) return;
    // Releasing whatever is held also covers a flag cleared while the devices were acquired.
    input->unacquireKeyboardAndMouse();
    input->resetAllDevices();
}

void reacquireInputDevices() {
    HostRuntime* host = currentHost();
    InputDriver* input = host ? host->input() : nullptr;
    if (input) reacquire(*host, *input);
}

void setCursorPosition(int x, int y) {
    HostRuntime* host = currentHost();
    if (!host || (host::displayMode == FullScreen && host->directInputEnabled())) return;
    SDL_Point point;
    if (windowPointForPixel(x, y, point)) SDL_WarpMouseInWindow(host->window(), point.x, point.y);
}
