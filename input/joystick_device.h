// A joystick or gamepad, read by state at most once every 3 ms. Gamepads (devices with a game-controller
// mapping) are read through their mapping so every pad reports the same axes and buttons; other
// joysticks report their raw axes, first hat and buttons.
#pragma once
#include <SDL2/SDL.h>

#include "input/input_device.h"

enum JoystickType { GamepadJoystick = 1, OtherJoystick = 2 };

// A joystick's axes: −1 … +1 each, and the hat in degrees clockwise from up, or −1 when centred.
enum JoystickAxis { JoyAxisX, JoyAxisY, JoyAxisZ, JoyAxisU, JoyAxisV, JoyAxisPitch, JoyAxisYaw, JoyAxisRoll, JoyAxisHat };

class JoystickDevice final : public InputDevice {
public:
    // Null when the device cannot be opened.
    static JoystickDevice* open(int deviceIndex);
    ~JoystickDevice() override;

    void update() override;

    int type() const { return type_; }
    SDL_JoystickGUID guid() const { return guid_; }
    bool attached() const { return joystick_ != nullptr; }
    // The id of the attached device; -1 once detached.
    SDL_JoystickID instanceId() const;

    // Nothing pressed, axes at rest, hat centred; the next query reads the device afresh.
    void clearState();
    // An unplugged device: its handle is closed and its state cleared.
    void detach();
    // Takes over a replugged device (same kind of device); false when it cannot be opened.
    bool reattach(int deviceIndex);

private:
    JoystickDevice() = default;
    bool attach(int deviceIndex);
    void readGamepad();
    void readJoystick();

    SDL_GameController* gamepad_ = nullptr;
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickGUID guid_{};
    int type_ = OtherJoystick;
    Uint32 lastPollTime_ = 0;
    bool readSinceClear_ = false;
};
