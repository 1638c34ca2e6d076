#include "input/us_layout.h"

#include "input/key_to_ascii.h"

namespace {

// Codes 1 … 57: Escape, the digit row, Backspace, Tab, the letter rows with their punctuation, Return,
// the modifiers (no character) and Space.
const char mainBlock[] =
    "\x1b"
    "1234567890-=\b"
    "\tqwertyuiop[]\r"
    "\0asdfghjkl;'`"
    "\0\\zxcvbnm,./"
    "\0\0\0 ";
constexpr int lastMainCode = sizeof mainBlock - 1;

}  // namespace

int usLayoutCharacter(int code) {
    if (code < 1 || code > lastMainCode) return 0;
    return static_cast<unsigned char>(mainBlock[code - 1]);
}

int usLayoutKey(int character) {
    if (character == 0) return 0;
    for (int code = 1; code <= lastMainCode; ++code) {
        int plain = usLayoutCharacter(code);
        if (plain && (plain == character || shiftedCharacter(plain) == character)) return code;
    }
    return 0;
}
