// The keyboard and the mouse: fed by the window's events, so bringing them up to date means running the
// host's message pump.
#pragma once
#include "input/input_device.h"

class HostRuntime;

// The mouse's axes: its position in display pixels, and its wheel in units of 120 per notch.
enum MouseAxis { MouseAxisX, MouseAxisY, MouseAxisWheel };

class MessageFedDevice final : public InputDevice {
public:
    explicit MessageFedDevice(HostRuntime& host) : host_(host) {}
    // Pumps the host's messages; ends the program when the pump says it is to end.
    void update() override;

private:
    HostRuntime& host_;
};
