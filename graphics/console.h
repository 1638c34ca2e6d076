// The text console: lines written to and read from the front buffer with the current font, at a cursor of
// its own, scrolling the buffer up when the cursor passes its bottom.
#pragma once
#include <string>

void consoleWrite(const std::string& text, bool newLine);
std::string consoleInput(const std::string& prompt);
void consoleLocate(int x, int y);
