// Scan codes of the keys the scenarios press, and script lines that press them.
#pragma once
#include <string>

constexpr int escape = 1, key0 = 11, key3 = 4, key7 = 8, keyS = 31, space = 57;
constexpr int cursorUp = 200, cursorDown = 208, cursorLeft = 203, cursorRight = 205, leftControl = 29, leftAlt = 56;

// The key goes down at frame and up held frames later.
inline std::string press(int frame, int code, int held = 2) {
    return std::to_string(frame) + " down " + std::to_string(code) + "\n" + std::to_string(frame + held) + " up " +
           std::to_string(code) + "\n";
}

// From the loading screen to play: a key for the strip, 0 on the menu, a key for the report. The first
// frame of play is frame 12.
inline std::string startPlay() { return press(3, space) + press(6, key0) + press(10, space); }
constexpr int firstPlayFrame = 12;
