// The character a key gives: the cursor block's control codes, else the character of the key on the
// user's keyboard layout with the Shift and Ctrl keys held at the time of translation (not of the press).
#pragma once

class InputDevice;

// 0 when the key gives no character. Caps Lock and Num Lock are never applied, so the keypad's digit
// keys, being cursor keys without Num Lock, give none. With usLayout the keys are read as on a US keyboard
// whatever the user's layout.
int keyToAscii(int code, const InputDevice& keyboard, bool usLayout = false);
// A character of the main block with Shift: capitals, and the US keyboard's shifted digits and punctuation.
int shiftedCharacter(int character);
