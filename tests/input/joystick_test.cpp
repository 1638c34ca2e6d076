/*
 * Checks the joystick commands against virtual devices that SDL attaches: ports given in arrival
 * order, axes scaled to -1 … 1 with rotations in degrees, direction reads in thirds, hat angles,
 * button codes from 1, a gamepad's fixed layout, and ports kept across an unplug. The fixture's
 * attach pumps the host so the input module sees each arrival before a case reads any port. Values
 * are then set with a short sleep so that the next command's poll picks them up. TearDown closes
 * and detaches every device still listed before the base fixture destroys the input module and the
 * host.
 */
#include <vector>

#include "input/input_commands.h"
#include "input_test_support.h"

namespace input_test {
namespace {

// Virtual devices attached through SDL, set by the test and read by the commands.
class JoystickTest : public InputTest {
protected:
    // The test's window never has the focus; a program's window reads joysticks only while it has it.
    void SetUp() override {
        // Set before the base SetUp creates the host and input module, and reset only after
        // TearDown has destroyed them.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        InputTest::SetUp();
    }

    void TearDown() override {
        // Only devices still listed are closed; unplug erases its device from devices_, so nothing
        // is closed twice.
        for (SDL_Joystick* device : devices_) {
            SDL_JoystickID id = SDL_JoystickInstanceID(device);
            // The instance id is read before closing, since the handle is no longer usable
            // afterwards, and detach needs the id to find the device.
            SDL_JoystickClose(device);
            detach(id);
        }
        InputTest::TearDown();
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }

    // Attaches a device and lets the program see it arrive.
    SDL_Joystick* attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* device = SDL_JoystickOpen(index);
        EXPECT_NE(device, nullptr) << SDL_GetError();
        devices_.push_back(device);
        // Pumps so the device's arrival reaches the input module before the case reads any port.
        host_->pumpMessages();
        return device;
    }
    SDL_Joystick* attachStick() { return attach(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 8, 31, 1); }
    SDL_Joystick* attachGamepad() {
        SDL_Joystick* pad = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                   SDL_CONTROLLER_BUTTON_MAX, 0);
        // Triggers at rest.
        setAxis(pad, 4, -32768);
        // Both trigger axes, 4 and 5, are set to -32768, which the gamepad tests expect as a
        // trigger's rest position.
        setAxis(pad, 5, -32768);
        return pad;
    }

    void unplug(SDL_Joystick* device) {
        SDL_JoystickID id = SDL_JoystickInstanceID(device);
        SDL_JoystickClose(device);
        // The device must be one that attach returned; otherwise find gives end() and erase must
        // not be called with it.
        devices_.erase(std::find(devices_.begin(), devices_.end(), device));
        detach(id);
        host_->pumpMessages();
    }

    static void detach(SDL_JoystickID id) {
        // Searches by instance id because virtual device indices shift as devices are attached and
        // detached, so the index attach got may no longer be this device's.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
        }
    }

    // New values reach the program at its next poll, at most one every 3 ms.
    static void setAxis(SDL_Joystick* device, int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(device, axis, value);
        // Sleeping 4 ms, longer than the 3 ms between polls, makes sure the next command's poll
        // sees the new value.
        SDL_Delay(4);
    }
    static void setButton(SDL_Joystick* device, int button, bool down) {
        SDL_JoystickSetVirtualButton(device, button, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_Delay(4);
    }
    static void setHat(SDL_Joystick* device, Uint8 value) {
        SDL_JoystickSetVirtualHat(device, 0, value);
        SDL_Delay(4);
    }

    std::vector<SDL_Joystick*> devices_;
};

TEST_F(JoystickTest, PortsThatDoNotExistReadZero) {
    attachStick();
    // Port 5 is past the one attached stick and -1 is negative; every command reads 0 on them, the
    // waiting ones included, which return instead of blocking.
    for (int port : {5, 1, -1}) {
        EXPECT_EQ(JoyType(port), 0);
        EXPECT_EQ(JoyDown(1, port), 0);
        EXPECT_EQ(JoyHit(1, port), 0);
        EXPECT_EQ(GetJoy(port), 0);
        EXPECT_EQ(WaitJoy(port), 0);
        EXPECT_EQ(JoyWait(port), 0);
        for (float (*axis)(int) : {JoyX, JoyY, JoyZ, JoyU, JoyV, JoyPitch, JoyYaw, JoyRoll}) {
            EXPECT_EQ(axis(port), 0.0f);
        }
        EXPECT_EQ(JoyHat(port), 0);
        for (int (*direction)(int) : {JoyXDir, JoyYDir, JoyZDir, JoyUDir, JoyVDir}) {
            EXPECT_EQ(direction(port), 0);
        }
    }
    // The one real port, 0, holds the flight stick, which reads as type 2.
    EXPECT_EQ(JoyType(0), 2);
}

TEST_F(JoystickTest, GamepadsAndOtherJoysticksInArrivalOrder) {
    attachGamepad();
    attachStick();
    // The gamepad arrived first, so it takes port 0 and reads as type 1; the stick gets port 1 and
    // port 2 does not exist.
    EXPECT_EQ(JoyType(0), 1);
    EXPECT_EQ(JoyType(1), 2);
    EXPECT_EQ(JoyType(2), 0);
}

TEST_F(JoystickTest, StickAxesAreNormalisedAndRotationsInDegrees) {
    SDL_Joystick* stick = attachStick();
    setAxis(stick, 0, -32768);
    setAxis(stick, 1, 32767);
    setAxis(stick, 3, 32767);  // x rotation: pitch
    setAxis(stick, 6, -32768); // first slider: u
    // Both ends of the raw range reach exactly ±1: -32768 gives -1 and 32767 gives 1. Pitch is the
    // x rotation, and its full 32767 reads as 180 degrees.
    EXPECT_FLOAT_EQ(JoyX(0), -1.0f);
    EXPECT_FLOAT_EQ(JoyY(0), 1.0f);
    EXPECT_FLOAT_EQ(JoyPitch(0), 180.0f);
    EXPECT_FLOAT_EQ(JoyU(0), -1.0f);
    // Axis 2 is never set, so z is read with a small tolerance around 0.
    EXPECT_NEAR(JoyZ(0), 0.0f, 1e-4f);
}

TEST_F(JoystickTest, DirectionsSplitTheAxisInThirds) {
    SDL_Joystick* stick = attachStick();
    struct Case {
        Sint16 raw;
        int direction;
    };
    // −10923 normalises to exactly −1/3, still the middle third.
    const Case cases[] = {{-32768, -1}, {-10924, -1}, {-10923, 0}, {0, 0}, {10922, 0}, {10923, 1}, {32767, 1}};
    // The boundaries as tested: -10924 gives -1, -10923 and 10922 stay in the middle third and
    // give 0, and 10923 gives 1.
    for (const Case& c : cases) {
        setAxis(stick, 0, c.raw);
        EXPECT_EQ(JoyXDir(0), c.direction) << c.raw;
    }
}

TEST_F(JoystickTest, HatReadsDegreesOrMinusOneWhenCentred) {
    SDL_Joystick* stick = attachStick();
    struct Case {
        Uint8 hat;
        int degrees;
    };
    // Degrees run clockwise from up in 45 degree steps: right-up 45, right 90, down 180, left-up
    // 315.
    const Case cases[] = {{SDL_HAT_CENTERED, -1}, {SDL_HAT_UP, 0},     {SDL_HAT_RIGHTUP, 45},
                          {SDL_HAT_RIGHT, 90},    {SDL_HAT_DOWN, 180}, {SDL_HAT_LEFTUP, 315}};
    for (const Case& c : cases) {
        setHat(stick, c.hat);
        EXPECT_EQ(JoyHat(0), c.degrees) << int(c.hat);
    }
}

TEST_F(JoystickTest, ButtonsAreCodesOneToThirtyOne) {
    SDL_Joystick* stick = attachStick();
    setButton(stick, 0, true);
    EXPECT_EQ(JoyDown(1, 0), 1);
    // JoyHit reports a press once: the next read for the same press gives 0.
    EXPECT_EQ(JoyHit(1, 0), 1);
    EXPECT_EQ(JoyHit(1, 0), 0);
    setButton(stick, 30, true);
    EXPECT_EQ(JoyDown(31, 0), 1);
    // GetJoy hands back pressed buttons in the order they were pressed, 1 then 31, and 0 once none
    // are left.
    EXPECT_EQ(GetJoy(0), 1);
    EXPECT_EQ(GetJoy(0), 31);
    EXPECT_EQ(GetJoy(0), 0);
    // FlushJoy keeps held buttons but forgets presses.
    setButton(stick, 2, true);
    FlushJoy();
    EXPECT_EQ(JoyDown(3, 0), 1);
    EXPECT_EQ(JoyHit(3, 0), 0);
    EXPECT_EQ(GetJoy(0), 0);
    setButton(stick, 0, false);
    EXPECT_EQ(JoyDown(1, 0), 0);
}

TEST_F(JoystickTest, GamepadsReportTheSameLayoutWhateverThePad) {
    SDL_Joystick* pad = attachGamepad();
    // These buttons are set without the 4 ms sleep; the two axis settings after them sleep, and
    // that lets all of these changes reach the next poll together.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    setAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    setAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    EXPECT_EQ(JoyDown(1, 0), 1);   // A
    EXPECT_EQ(JoyDown(5, 0), 1);   // left shoulder
    // A is button 1 and the left shoulder button 5, whatever the pad is; the cross held down and
    // left reads 225, halfway between down's 180 and left's 270.
    EXPECT_EQ(JoyHat(0), 225);   // the pad's cross, down and left
    EXPECT_FLOAT_EQ(JoyZ(0), 1.0f);
    EXPECT_FLOAT_EQ(JoyU(0), 1.0f);
    EXPECT_FLOAT_EQ(JoyV(0), 0.0f);
    EXPECT_FLOAT_EQ(JoyPitch(0), -180.0f);
}

TEST_F(JoystickTest, UnpluggedJoysticksKeepTheirPorts) {
    SDL_Joystick* first = attachStick();
    attachGamepad();
    setButton(first, 4, true);
    setHat(first, SDL_HAT_UP);
    EXPECT_EQ(JoyDown(5, 0), 1);
    unplug(first);
    // The unplugged stick's port 0 stays a stick's port, with its held button and hat cleared, and
    // the gamepad keeps port 1 instead of moving down.
    EXPECT_EQ(JoyType(0), 2);
    EXPECT_EQ(JoyDown(5, 0), 0);
    EXPECT_EQ(JoyHat(0), -1);
    EXPECT_EQ(JoyType(1), 1);
    // A stick of the same kind plugged in again takes its old port.
    SDL_Joystick* again = attachStick();
    setButton(again, 6, true);
    EXPECT_EQ(JoyDown(7, 0), 1);
    // The replugged stick reused port 0, so no third port appears.
    EXPECT_EQ(JoyType(2), 0);
}

}  // namespace
}  // namespace input_test
