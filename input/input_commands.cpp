// Keyboard, mouse and joysticks.
#include "host/host_runtime.h"
#include "input/direct_input.h"
#include "input/input_commands.h"
#include "input/input_driver.h"
#include "startup/runtime_error.h"

namespace {

constexpr int waitStepMilliseconds = 20;
constexpr float notchesPerWheelUnit = 0.008333334f;  // 1 / 120
// joyDirection splits an axis at ±1/3: -0.5 gives -1, 0.2 gives 0, 0.4 gives +1, and exactly ±1/3
// gives 0.
constexpr float dirThreshold = 0.33333334f;
// JoyPitch, JoyYaw and JoyRoll scale their axis by this, so 0.5 reads as 90.
constexpr float degreesPerUnit = 180.0f;

// Set by startInput and cleared by stopInput; the commands dereference it unchecked, so they run
// only between a successful startInput and stopInput.
InputDriver* driver = nullptr;
// Previous readings for the three Speed commands; startInput zeroes them and MoveMouse sets X and
// Y.
int lastMouseX = 0;
int lastMouseY = 0;
int lastMouseZ = 0;

HostRuntime& runningHost() { return *currentHost(); }
InputDevice& keyboard() { return driver->keyboard(); }
InputDevice& mouse() { return driver->mouse(); }

// One pass of the message pump; a program that is to end ends here.
void pumpOrEnd() {
    if (!runningHost().pumpMessages()) endProgram();
}

void waitStep() {
    // Waits 20 ms between polls; a failed delay ends the program, as a failed pump does.
    if (!runningHost().delay(waitStepMilliseconds)) endProgram();
}

// The next press queued on a device, waiting for one.
int waitForPress(InputDevice& device) {
    for (;;) {
        pumpOrEnd();
        // nextQueued gives 0 on an empty queue, so 0 means keep waiting and never comes back as a
        // press.
        if (int code = device.nextQueued()) return code;
        waitStep();
    }
}

}  // namespace

int KeyDown(int key) { return keyboard().isDown(key); }

int KeyHit(int key) { return keyboard().takeHits(key); }

// Takes one press per call even when it has no character; characterOf translates the key unless
// the press carried typed text.
int GetKey() { return driver->characterOf(keyboard().takeQueued()); }

// Keys without a character are taken from the queue and skipped.
int WaitKey() {
    for (;;) {
        pumpOrEnd();
        if (int character = driver->characterOf(keyboard().takeQueued())) return character;
        waitStep();
    }
}

void FlushKeys() { keyboard().flush(); }

int MouseDown(int button) { return mouse().isDown(button); }

int MouseHit(int button) { return mouse().takeHits(button); }

int GetMouse() { return mouse().nextQueued(); }

int WaitMouse() { return waitForPress(mouse()); }

int MouseWait() { return waitForPress(mouse()); }

int MouseX() { return static_cast<int>(mouse().axis(MouseAxisX)); }

int MouseY() { return static_cast<int>(mouse().axis(MouseAxisY)); }

// Wheel units add up at 120 a notch: 240 reads 2, and 60, half a notch, reads 0 after truncation.
int MouseZ() { return static_cast<int>(mouse().axis(MouseAxisWheel) * notchesPerWheelUnit); }

// The change since the last call of the same command.
static int speed(int now, int& last) {
    // With last at 100 and now 130 this returns 30 and stores 130; the first call after startInput
    // measures from 0.
    int change = now - last;
    last = now;
    return change;
}

int MouseXSpeed() { return speed(MouseX(), lastMouseX); }

int MouseYSpeed() { return speed(MouseY(), lastMouseY); }

int MouseZSpeed() { return speed(MouseZ(), lastMouseZ); }

void FlushMouse() { mouse().flush(); }

void MoveMouse(int x, int y) {
    // Storing the target as the last reading keeps the move out of the next Speed result; the axes
    // are set directly so MouseX shows it even when setCursorPosition does nothing.
    lastMouseX = x;
    lastMouseY = y;
    mouse().setAxis(MouseAxisX, static_cast<float>(x));
    mouse().setAxis(MouseAxisY, static_cast<float>(y));
    setCursorPosition(x, y);
}

// Null for ports out of range; the lookup may first start the joystick subsystem through
// joystickCount.
static JoystickDevice* joystick(int port) { return driver->joystick(port); }

int JoyType(int port) {
    JoystickDevice* joy = joystick(port);
    return joy ? joy->type() : 0;
}

int JoyDown(int button, int port) {
    JoystickDevice* joy = joystick(port);
    return joy ? joy->isDown(button) : 0;
}

int JoyHit(int button, int port) {
    JoystickDevice* joy = joystick(port);
    return joy ? joy->takeHits(button) : 0;
}

int GetJoy(int port) {
    JoystickDevice* joy = joystick(port);
    return joy ? joy->nextQueued() : 0;
}

int WaitJoy(int port) {
    JoystickDevice* joy = joystick(port);
    // A missing port returns 0 at once instead of waiting.
    return joy ? waitForPress(*joy) : 0;
}

int JoyWait(int port) { return WaitJoy(port); }

static float joyAxis(int port, int index) {
    JoystickDevice* joy = joystick(port);
    return joy ? joy->axis(index) : 0.0f;
}

float JoyX(int port) { return joyAxis(port, JoyAxisX); }
float JoyY(int port) { return joyAxis(port, JoyAxisY); }
float JoyZ(int port) { return joyAxis(port, JoyAxisZ); }
float JoyU(int port) { return joyAxis(port, JoyAxisU); }
float JoyV(int port) { return joyAxis(port, JoyAxisV); }
float JoyPitch(int port) { return joyAxis(port, JoyAxisPitch) * degreesPerUnit; }
float JoyYaw(int port) { return joyAxis(port, JoyAxisYaw) * degreesPerUnit; }
float JoyRoll(int port) { return joyAxis(port, JoyAxisRoll) * degreesPerUnit; }

int JoyHat(int port) {
    JoystickDevice* joy = joystick(port);
    return joy ? static_cast<int>(joy->axis(JoyAxisHat)) : 0;
}

// −1, 0 or +1 by thirds of the axis; a port that does not exist reads 0.
static int joyDirection(int port, int index) {
    if (!joystick(port)) return 0;
    float value = joyAxis(port, index);
    if (!(value >= -dirThreshold)) return -1;
    return value > dirThreshold ? 1 : 0;
}

int JoyXDir(int port) { return joyDirection(port, JoyAxisX); }
int JoyYDir(int port) { return joyDirection(port, JoyAxisY); }
int JoyZDir(int port) { return joyDirection(port, JoyAxisZ); }
int JoyUDir(int port) { return joyDirection(port, JoyAxisU); }
int JoyVDir(int port) { return joyDirection(port, JoyAxisV); }

void FlushJoy() {
    // Every port below joystickCount has a device, unplugged ones included, and each is flushed.
    for (int port = 0; port < driver->joystickCount(); ++port) joystick(port)->flush();
}

void EnableDirectInput(int enable) { setDirectInputEnabled(enable != 0); }

int DirectInputEnabled() { return runningHost().directInputEnabled() ? 1 : 0; }

bool startInput() {
    HostRuntime* current = currentHost();
    // Without a host the driver stays null and startInput reports false; the Speed baselines
    // restart at 0.
    driver = current ? current->openInput() : nullptr;
    lastMouseX = lastMouseY = lastMouseZ = 0;
    return driver != nullptr;
}

void stopInput() {
    // The host gets the pointer back, null included, before it is cleared.
    if (HostRuntime* current = currentHost()) current->closeInput(driver);
    driver = nullptr;
}
