// The settings of deterministic runs, read from the environment before a program starts:
//   VORN_CLOCK=virtual        the virtual clock (time moves only when the program waits)
//   VORN_INPUT=FILE           scripted input in place of the keyboard and mouse
//   VORN_RECORD=FILE          the run's input written down as a script (on the virtual clock held to the
//                             wall clock's pace, unless VORN_CLOCK says virtual)
//   VORN_CAPTURE=DIR          pictures of the frames listed in VORN_CAPTURE_FRAMES (of every frame
//                             without it) written to DIR
//   VORN_FRAMES=N             the run ends normally after the Nth Flip
// The variables are taken out of the environment once read, so the program does not see them.
#pragma once
#include <string>

// Reads and puts in place the settings; false with a message naming the variable (and the file and line)
// when one is bad, and then nothing is put in place.
bool installRunSettings(std::string& problem);
// Back to the real clock, the window's input, no capture and no end.
void removeRunSettings();
