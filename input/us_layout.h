// The characters of the main keys on a US keyboard: the layout scripted and recorded runs translate keys
// by, so that a script or a recording gives the same characters on every machine.
#pragma once

// The key's character without Shift; 0 when it has none.
int usLayoutCharacter(int code);
// The key that types character on a US keyboard, with or without Shift; 0 when no key does.
int usLayoutKey(int character);
