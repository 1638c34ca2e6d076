/*
 * Owns one host's keyboard and mouse devices, its joysticks and SDL's joystick subsystem.
 * Joysticks start lazily, once, on the first joystickCount or joystick call, and never when the
 * feed is deterministic. A hot-plugged device takes the slot of a detached joystick with the same
 * GUID, or else opens at the end, so ports keep their numbers. Acquiring switches relative mouse
 * mode and keyboard grab together.
 */
#include "input/input_driver.h"

#include <cstring>

#include "host/host_runtime.h"
#include "input/input_feed.h"
#include "input/key_to_ascii.h"

namespace {

constexpr Uint32 joystickSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

bool sameGuid(SDL_JoystickGUID a, SDL_JoystickGUID b) { return std::memcmp(a.data, b.data, sizeof a.data) == 0; }

}  // namespace

InputDriver::InputDriver(HostRuntime& host)
    : host_(host), keyboard_(host), mouse_(host), usLayout_(inputFeed().isDeterministic()) {
    // Keys are read by position; composing text would only hold key events back.
    SDL_StopTextInput();
}

void InputDriver::startJoysticks() {
    if (joysticksTried_) return;
    // Marked before trying, so a failed SDL_InitSubSystem is not retried on every call.
    joysticksTried_ = true;
    if (usLayout_) return;  // a scripted or recorded run: no joysticks
    joysticksStarted_ = SDL_InitSubSystem(joystickSubsystems) == 0;
    if (!joysticksStarted_) return;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) joystickAdded(index);
}

int InputDriver::joystickCount() {
    startJoysticks();
    return static_cast<int>(joysticks_.size());
}

InputDriver::~InputDriver() {
    unacquireKeyboardAndMouse();
    joysticks_.clear();
    // The joystick devices are destroyed before the subsystem that serves them.
    if (joysticksStarted_) SDL_QuitSubSystem(joystickSubsystems);
}

JoystickDevice* InputDriver::joystick(int port) {
    if (port < 0 || port >= joystickCount()) return nullptr;
    return joysticks_[static_cast<size_t>(port)].get();
}

bool InputDriver::acquireKeyboardAndMouse() {
    if (acquired_) return true;
    // If relative mode fails, nothing has been grabbed and acquired_ stays false.
    if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
    SDL_SetWindowKeyboardGrab(host_.window(), SDL_TRUE);
    acquired_ = true;
    return true;
}

void InputDriver::unacquireKeyboardAndMouse() {
    if (!acquired_) return;
    SDL_SetWindowKeyboardGrab(host_.window(), SDL_FALSE);
    SDL_SetRelativeMouseMode(SDL_FALSE);
    acquired_ = false;
}

void InputDriver::resetAllDevices() {
    mouse_.reset();
    keyboard_.reset();
    for (auto& joystick : joysticks_) joystick->clearState();
    inputFeed().devicesReset();
}

int InputDriver::keyToAscii(int code) const { return ::keyToAscii(code, keyboard_, usLayout_); }

int InputDriver::characterOf(const InputDevice::QueuedPress& press) const {
    return press.character ? press.character : keyToAscii(press.code);
}

void InputDriver::joystickAdded(int deviceIndex) {
    if (!joysticksStarted_) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto& joystick : joysticks_) {
        if (joystick->instanceId() == id) return;  // already open: the arrival of a device present at start
    }
    SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(deviceIndex);
    for (auto& joystick : joysticks_) {
        // Only a detached slot is reused, the first whose GUID matches, so two identical devices
        // attached together keep separate ports.
        if (!joystick->attached() && sameGuid(joystick->guid(), guid)) {
            joystick->reattach(deviceIndex);
            return;
        }
    }
    if (JoystickDevice* joystick = JoystickDevice::open(deviceIndex)) joysticks_.emplace_back(joystick);
}

void InputDriver::joystickRemoved(SDL_JoystickID instanceId) {
    for (auto& joystick : joysticks_) {
        // The entry stays, detached, so its port number is kept.
        if (joystick->instanceId() == instanceId) joystick->detach();
    }
}
