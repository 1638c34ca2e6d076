// The input subsystem's devices: the keyboard, the mouse and one joystick per port. Ports are numbered in
// the order devices arrive and stay stable while the program runs: an unplugged joystick keeps its port,
// and a device of the same kind plugged in later takes it over.
#pragma once
#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "input/joystick_device.h"
#include "input/message_fed_device.h"

class HostRuntime;

class InputDriver {
public:
    // Joysticks are optional: without the joystick subsystem there are simply no ports. The subsystem is
    // started by the first look at the joysticks (it scans the system's devices), and the devices there
    // then take the first ports.
    explicit InputDriver(HostRuntime& host);
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

    InputDevice& keyboard() { return keyboard_; }
    InputDevice& mouse() { return mouse_; }
    int joystickCount();
    // Null when there is no such port.
    JoystickDevice* joystick(int port);

    // Exclusive keyboard and relative mouse, the full-screen way of reading them; all or nothing.
    bool acquireKeyboardAndMouse();
    void unacquireKeyboardAndMouse();
    bool keyboardAndMouseAcquired() const { return acquired_; }
    void resetAllDevices();

    // Keys read as on a US keyboard in scripted and recorded runs, on the user's layout otherwise.
    int keyToAscii(int code) const;
    // The character of a press taken from the keyboard's queue: as typed, or translated now; 0 for none.
    int characterOf(const InputDevice::QueuedPress& press) const;

    // Hot-plugging, from the device events.
    void joystickAdded(int deviceIndex);
    void joystickRemoved(SDL_JoystickID instanceId);

private:
    void startJoysticks();

    HostRuntime& host_;
    MessageFedDevice keyboard_;
    MessageFedDevice mouse_;
    std::vector<std::unique_ptr<JoystickDevice>> joysticks_;
    bool usLayout_;
    bool acquired_ = false;
    bool joysticksTried_ = false;
    bool joysticksStarted_ = false;
};
