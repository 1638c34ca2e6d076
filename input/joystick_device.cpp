/*
 * Opens an SDL device as a game controller when SDL has a mapping for it, else as a raw joystick,
 * and copies its state into the InputDevice axes and buttons through setAxis and setDown. update
 * advances the run clock, then reads the device at most once per pollInterval milliseconds, except
 * that the first update after clearState always reads. attach and detach own the SDL handles;
 * reattach is detach then attach, so state is cleared on both sides.
 */
#include "input/joystick_device.h"

#include <algorithm>

#include "core/clock.h"

namespace {

// Highest button code a raw joystick reports; its further buttons are ignored.
constexpr int lastButton = 31;
// Milliseconds between device reads.
constexpr Uint32 pollInterval = 3;
// Hat value when no direction is held.
constexpr float hatCentred = -1.0f;

// A raw axis value, −32768 … 32767, as −1 … +1.
float normalised(Sint16 value) { return (static_cast<float>(value) + 32768.0f) / 65535.0f * 2.0f - 1.0f; }

// A trigger, 0 … 32767, as 0 … 1.
float triggerValue(Sint16 value) { return std::max(0.0f, static_cast<float>(value) / 32767.0f); }

// Degrees clockwise from up, or −1 when no direction is held.
float hatDegrees(bool up, bool right, bool down, bool left) {
    // Opposite directions cancel: up, down and right together give 90.
    if (up && down) up = down = false;
    if (left && right) left = right = false;
    // Diagonals: up with right is 45, up with left is 315.
    if (up) return right ? 45.0f : left ? 315.0f : 0.0f;
    if (down) return right ? 135.0f : left ? 225.0f : 180.0f;
    if (right) return 90.0f;
    if (left) return 270.0f;
    return hatCentred;
}

// Button codes 1, 2, … of a gamepad: face buttons, shoulders, Back, Start, stick presses, then the rest.
const SDL_GameControllerButton gamepadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,     SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,   SDL_CONTROLLER_BUTTON_PADDLE2,    SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,   SDL_CONTROLLER_BUTTON_TOUCHPAD,
};

// Which raw axis feeds each of the first eight axes of a joystick: x, y, z, then the two sliders as u
// and v, then the three rotations as pitch, yaw and roll.
const int joystickAxisSource[] = {0, 1, 2, 6, 7, 3, 4, 5};

}  // namespace

// The constructor is private, so open is the only way to get a device; the caller owns the
// returned object.
JoystickDevice* JoystickDevice::open(int deviceIndex) {
    auto* device = new JoystickDevice;
    if (device->attach(deviceIndex)) return device;
    delete device;
    return nullptr;
}

JoystickDevice::~JoystickDevice() { detach(); }

bool JoystickDevice::attach(int deviceIndex) {
    // When a mapped device fails to open as a controller, joystick_ stays null and attach fails;
    // it does not fall back to a raw joystick.
    if (SDL_IsGameController(deviceIndex)) {
        gamepad_ = SDL_GameControllerOpen(deviceIndex);
        if (gamepad_) joystick_ = SDL_GameControllerGetJoystick(gamepad_);
    } else {
        joystick_ = SDL_JoystickOpen(deviceIndex);
    }
    if (!joystick_) return false;
    type_ = gamepad_ ? GamepadJoystick : OtherJoystick;
    guid_ = SDL_JoystickGetGUID(joystick_);
    // The device starts at rest with readSinceClear_ false, so its first update reads at once.
    clearState();
    return true;
}

SDL_JoystickID JoystickDevice::instanceId() const {
    return joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
}

void JoystickDevice::detach() {
    // Closing a controller also releases the joystick handle taken from it, so only one of the two
    // is closed.
    if (gamepad_) SDL_GameControllerClose(gamepad_);
    else if (joystick_) SDL_JoystickClose(joystick_);
    gamepad_ = nullptr;
    joystick_ = nullptr;
    clearState();
}

bool JoystickDevice::reattach(int deviceIndex) {
    detach();
    return attach(deviceIndex);
}

// The hat is set after reset because a centred hat is −1, not 0.
void JoystickDevice::clearState() {
    reset();
    setAxis(JoyAxisHat, hatCentred);
    readSinceClear_ = false;
}

// A query that does not wait: on a virtual clock it moves time on, so that the device is read again.
void JoystickDevice::update() {
    // The clock is polled on every update, including those whose read is skipped.
    runClock().poll();
    Uint32 now = clockMilliseconds(runClock());
    // Unsigned subtraction stays right when the millisecond count wraps. A read at 100 skips
    // updates at 101 and 102 and reads again at 103.
    if (!joystick_ || (readSinceClear_ && now - lastPollTime_ < pollInterval)) return;
    lastPollTime_ = now;
    readSinceClear_ = true;
    SDL_JoystickUpdate();
    // The poll time is already stamped, so an unplugged device is not asked again until the
    // interval passes.
    if (!SDL_JoystickGetAttached(joystick_)) return;  // unplugged: the last values stay until removal
    if (gamepad_) readGamepad();
    else readJoystick();
}

void JoystickDevice::readGamepad() {
    auto axis = [this](SDL_GameControllerAxis which) { return SDL_GameControllerGetAxis(gamepad_, which); };
    auto pressed = [this](SDL_GameControllerButton which) {
        return SDL_GameControllerGetButton(gamepad_, which) != 0;
    };
    // Triggers are 0 … 1; a negative raw value clamps to 0.
    float leftTrigger = triggerValue(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    float rightTrigger = triggerValue(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    setAxis(JoyAxisX, normalised(axis(SDL_CONTROLLER_AXIS_LEFTX)));
    setAxis(JoyAxisY, normalised(axis(SDL_CONTROLLER_AXIS_LEFTY)));
    // Z combines the triggers: left full and right released give +1, both full give 0.
    setAxis(JoyAxisZ, leftTrigger - rightTrigger);
    setAxis(JoyAxisU, leftTrigger);
    setAxis(JoyAxisV, rightTrigger);
    // The right stick's X goes to pitch and its Y to yaw; a gamepad never sets roll.
    setAxis(JoyAxisPitch, normalised(axis(SDL_CONTROLLER_AXIS_RIGHTX)));
    setAxis(JoyAxisYaw, normalised(axis(SDL_CONTROLLER_AXIS_RIGHTY)));
    setAxis(JoyAxisHat, hatDegrees(pressed(SDL_CONTROLLER_BUTTON_DPAD_UP), pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
                                pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN), pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT)));
    // Codes follow the gamepadButtons order: A is 1, Start is 8, Touchpad is 17.
    int code = 1;
    for (SDL_GameControllerButton button : gamepadButtons) setDown(code++, pressed(button));
}

void JoystickDevice::readJoystick() {
    int axes = SDL_JoystickNumAxes(joystick_);
    // Axes 0 to 7 index joystickAxisSource; a raw axis the device lacks reads 0. On a four-axis
    // stick, U (source 6) stays 0 and pitch reads raw axis 3.
    for (int index = JoyAxisX; index <= JoyAxisRoll; ++index) {
        int source = joystickAxisSource[index];
        setAxis(index, source < axes ? normalised(SDL_JoystickGetAxis(joystick_, source)) : 0.0f);
    }
    // Only the first hat is read; a stick without one reports the hat centred.
    Uint8 hat = SDL_JoystickNumHats(joystick_) > 0 ? SDL_JoystickGetHat(joystick_, 0) : SDL_HAT_CENTERED;
    setAxis(JoyAxisHat, hatDegrees(hat & SDL_HAT_UP, hat & SDL_HAT_RIGHT, hat & SDL_HAT_DOWN, hat & SDL_HAT_LEFT));
    // Raw button n becomes code n + 1, for at most 31 buttons.
    int buttons = std::min(SDL_JoystickNumButtons(joystick_), lastButton);
    for (int button = 0; button < buttons; ++button) {
        setDown(button + 1, SDL_JoystickGetButton(joystick_, button) != 0);
    }
}
