// The input commands, as compiled programs call them.
#pragma once

// Each command returns an int or float as the module's table declares it: 1 or 0 for held states,
// press counts for the Hit commands, 0 for an empty queue or a missing joystick port.
int KeyDown(int key);
int KeyHit(int key);
int GetKey();
int WaitKey();
void FlushKeys();
int MouseDown(int button);
int MouseHit(int button);
int GetMouse();
int WaitMouse();
int MouseWait();
int MouseX();
int MouseY();
int MouseZ();
int MouseXSpeed();
int MouseYSpeed();
int MouseZSpeed();
void FlushMouse();
void MoveMouse(int x, int y);
int JoyType(int port);
int JoyDown(int button, int port);
int JoyHit(int button, int port);
int GetJoy(int port);
int WaitJoy(int port);
int JoyWait(int port);
float JoyX(int port);
float JoyY(int port);
float JoyZ(int port);
float JoyU(int port);
float JoyV(int port);
float JoyPitch(int port);
float JoyYaw(int port);
float JoyRoll(int port);
int JoyHat(int port);
int JoyXDir(int port);
int JoyYDir(int port);
int JoyZDir(int port);
int JoyUDir(int port);
int JoyVDir(int port);
void FlushJoy();
void EnableDirectInput(int enable);
int DirectInputEnabled();

// Takes the host's input driver; false without one.
bool startInput();
// Hands the driver back to the host; no command may run afterwards until startInput succeeds
// again.
void stopInput();
