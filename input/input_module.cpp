// Keyboard, mouse and joysticks.
#include "startup/library_module.h"

namespace {

const CommandEntry inputCommands[] = {
    {"%KeyDown%key", notBuilt},
    {"%KeyHit%key", notBuilt},
    {"%GetKey", notBuilt},
    {"%WaitKey", notBuilt},
    {"FlushKeys", notBuilt},
    {"%MouseDown%button", notBuilt},
    {"%MouseHit%button", notBuilt},
    {"%GetMouse", notBuilt},
    {"%WaitMouse", notBuilt},
    {"%MouseWait", notBuilt},
    {"%MouseX", notBuilt},
    {"%MouseY", notBuilt},
    {"%MouseZ", notBuilt},
    {"%MouseXSpeed", notBuilt},
    {"%MouseYSpeed", notBuilt},
    {"%MouseZSpeed", notBuilt},
    {"FlushMouse", notBuilt},
    {"MoveMouse%x%y", notBuilt},
    {"%JoyType%port=0", notBuilt},
    {"%JoyDown%button%port=0", notBuilt},
    {"%JoyHit%button%port=0", notBuilt},
    {"%GetJoy%port=0", notBuilt},
    {"%WaitJoy%port=0", notBuilt},
    {"%JoyWait%port=0", notBuilt},
    {"#JoyX%port=0", notBuilt},
    {"#JoyY%port=0", notBuilt},
    {"#JoyZ%port=0", notBuilt},
    {"#JoyU%port=0", notBuilt},
    {"#JoyV%port=0", notBuilt},
    {"#JoyPitch%port=0", notBuilt},
    {"#JoyYaw%port=0", notBuilt},
    {"#JoyRoll%port=0", notBuilt},
    {"%JoyHat%port=0", notBuilt},
    {"%JoyXDir%port=0", notBuilt},
    {"%JoyYDir%port=0", notBuilt},
    {"%JoyZDir%port=0", notBuilt},
    {"%JoyUDir%port=0", notBuilt},
    {"%JoyVDir%port=0", notBuilt},
    {"FlushJoy", notBuilt},
    {"EnableDirectInput%enable", notBuilt},
    {"%DirectInputEnabled", notBuilt},
};

}  // namespace

void input_link(RegisterSymbol reg) { registerCommands(reg, inputCommands); }

bool input_create() { return true; }

void input_destroy() {}
