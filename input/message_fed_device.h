// The keyboard and the mouse: fed by the window's events, so bringing them up to date means running the
// host's message pump.
#pragma once
#include "input/input_device.h"

class HostRuntime;

class MessageFedDevice final : public InputDevice {
public:
    explicit MessageFedDevice(HostRuntime& host) : host_(host) {}
    // Pumps the host's messages; ends the program when the pump says it is to end.
    void update() override;

private:
    HostRuntime& host_;
};
