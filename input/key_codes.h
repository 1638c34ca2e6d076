// Key codes are physical key positions: the keyboard's scan code 1…127, plus 128 for the extended keys
// (cursor block, right Ctrl and Alt, keypad Enter and Divide, the system keys, …). They name the same key
// whatever the keyboard layout.
#pragma once
#include <SDL2/SDL_scancode.h>

namespace keys {
constexpr int leftCtrl = 29;
constexpr int leftShift = 42;
constexpr int rightShift = 54;
constexpr int keypadMultiply = 55;
constexpr int keypadMinus = 74;
constexpr int keypadPlus = 78;
constexpr int keypadEnter = 156;
constexpr int rightCtrl = 157;
constexpr int keypadDivide = 181;
constexpr int home = 199;
constexpr int up = 200;
constexpr int pageUp = 201;
constexpr int left = 203;
constexpr int right = 205;
constexpr int end = 207;
constexpr int down = 208;
constexpr int pageDown = 209;
constexpr int insert = 210;
constexpr int del = 211;
}  // namespace keys

// The key code of an SDL scancode; 0 for a key that has none.
int keyCodeForScancode(SDL_Scancode scancode);

// The SDL scancode of a key code (the main one where several share it); SDL_SCANCODE_UNKNOWN when none.
SDL_Scancode scancodeForKeyCode(int code);
