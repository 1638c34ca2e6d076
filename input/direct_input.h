// Direct input: in FullScreen, with the host's flag set and the program running, the keyboard is read
// exclusively and the mouse by relative motion. The functions act on the host's input driver and do
// nothing without one.
#pragma once

// EnableDirectInput: sets the flag and acquires or releases keyboard and mouse accordingly.
void setDirectInputEnabled(bool enabled);
// Acquires keyboard and mouse; when that fails the flag is cleared and the window's events feed them.
void acquireDirectInput();
// The input parts of suspension and resumption, also run around display mode switches.
void releaseInputDevices();
void reacquireInputDevices();
// Moves the pointer to a display pixel (MoveMouse); nothing without a display, or while the mouse is read by
// relative motion.
void setCursorPosition(int x, int y);
