// The keyboard and the mouse: fed by the window's events (or a script), so bringing them up to date means
// running the host's message pump and then the input feed's read.
#pragma once
#include "input/input_device.h"

class HostRuntime;

// The mouse's axes: its position in display pixels, and its wheel in units of 120 per notch.
enum MouseAxis { MouseAxisX, MouseAxisY, MouseAxisWheel };

class MessageFedDevice final : public InputDevice {
public:
    explicit MessageFedDevice(HostRuntime& host) : host_(host) {}
    // Pumps the host's messages, ending the program when the pump says it is to end; then an input read.
    void update() override;

private:
    HostRuntime& host_;
};
