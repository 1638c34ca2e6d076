// Commands of the text console.
#include "core/rt_string.h"
#include "graphics/console.h"
#include "graphics/graphics_commands.h"

// Write leaves the cursor after the text, and Print moves it to the start of the next row.
void Write(RtString* string) { consoleWrite(takeString(string), false); }
void Print(RtString* string) { consoleWrite(takeString(string), true); }
// Input returns the edited line as a new runtime string.
RtString* Input(RtString* prompt) { return newString(consoleInput(takeString(prompt))); }
void Locate(int x, int y) { consoleLocate(x, y); }
