// The keyboard, mouse and joystick commands' table.
#include "input/input_commands.h"
#include "startup/library_module.h"

namespace {

// In each signature string the name carries % when the command returns int, # when it returns
// float and nothing when it returns void; parameters follow with %, and =0 gives the port a
// default, so JoyX() reads port 0.
const CommandEntry inputCommands[] = {
    VN_COMMAND("%KeyDown%key", KeyDown),
    VN_COMMAND("%KeyHit%key", KeyHit),
    VN_COMMAND("%GetKey", GetKey),
    VN_COMMAND("%WaitKey", WaitKey),
    VN_COMMAND("FlushKeys", FlushKeys),
    VN_COMMAND("%MouseDown%button", MouseDown),
    VN_COMMAND("%MouseHit%button", MouseHit),
    VN_COMMAND("%GetMouse", GetMouse),
    VN_COMMAND("%WaitMouse", WaitMouse),
    VN_COMMAND("%MouseWait", MouseWait),
    VN_COMMAND("%MouseX", MouseX),
    VN_COMMAND("%MouseY", MouseY),
    VN_COMMAND("%MouseZ", MouseZ),
    VN_COMMAND("%MouseXSpeed", MouseXSpeed),
    VN_COMMAND("%MouseYSpeed", MouseYSpeed),
    VN_COMMAND("%MouseZSpeed", MouseZSpeed),
    VN_COMMAND("FlushMouse", FlushMouse),
    VN_COMMAND("MoveMouse%x%y", MoveMouse),
    VN_COMMAND("%JoyType%port=0", JoyType),
    VN_COMMAND("%JoyDown%button%port=0", JoyDown),
    VN_COMMAND("%JoyHit%button%port=0", JoyHit),
    VN_COMMAND("%GetJoy%port=0", GetJoy),
    VN_COMMAND("%WaitJoy%port=0", WaitJoy),
    VN_COMMAND("%JoyWait%port=0", JoyWait),
    VN_COMMAND("#JoyX%port=0", JoyX),
    VN_COMMAND("#JoyY%port=0", JoyY),
    VN_COMMAND("#JoyZ%port=0", JoyZ),
    VN_COMMAND("#JoyU%port=0", JoyU),
    VN_COMMAND("#JoyV%port=0", JoyV),
    VN_COMMAND("#JoyPitch%port=0", JoyPitch),
    VN_COMMAND("#JoyYaw%port=0", JoyYaw),
    VN_COMMAND("#JoyRoll%port=0", JoyRoll),
    VN_COMMAND("%JoyHat%port=0", JoyHat),
    VN_COMMAND("%JoyXDir%port=0", JoyXDir),
    VN_COMMAND("%JoyYDir%port=0", JoyYDir),
    VN_COMMAND("%JoyZDir%port=0", JoyZDir),
    VN_COMMAND("%JoyUDir%port=0", JoyUDir),
    VN_COMMAND("%JoyVDir%port=0", JoyVDir),
    VN_COMMAND("FlushJoy", FlushJoy),
    VN_COMMAND("EnableDirectInput%enable", EnableDirectInput),
    VN_COMMAND("%DirectInputEnabled", DirectInputEnabled),
};

}  // namespace

// Registers every entry of the table through reg.
void input_link(RegisterSymbol reg) { registerCommands(reg, inputCommands); }

// Creation fails when the host has no input driver to give.
bool input_create() { return startInput(); }

// Returns the driver to the host and clears it.
void input_destroy() { stopInput(); }
