/*
 * Checks the key code table both ways and the characters keys give. The table cases need no
 * window: each code that has a scancode must map back to itself, and the number row, the function
 * keys and the letter rows must carry consecutive codes in keyboard order. The character case uses
 * the input fixture: it taps a key and holds the modifier only afterwards, so the character GetKey
 * returns follows the modifiers held when it is read, not when the key went down.
 */
#include <set>

#include "input/input_commands.h"
#include "input/key_codes.h"
#include "input_test_support.h"

namespace input_test {
namespace {

// Every code has at most one main scancode, and that scancode reads back as the code.
TEST(KeyTable, EveryCodeRoundTripsThroughItsScancode) {
    int mapped = 0;
    for (int code = 0; code < 256; ++code) {
        SDL_Scancode scancode = scancodeForKeyCode(code);
        if (scancode == SDL_SCANCODE_UNKNOWN) continue;
        ++mapped;
        EXPECT_EQ(keyCodeForScancode(scancode), code) << SDL_GetScancodeName(scancode);
    }
    // More than 100 mapped codes keeps a nearly empty table from passing the round trip by having
    // little to check.
    EXPECT_GT(mapped, 100);
    // Input beyond either side gives the 'none' value: a negative code gives SDL_SCANCODE_UNKNOWN,
    // and SDL_NUM_SCANCODES, one past the last scancode, gives code 0.
    EXPECT_EQ(scancodeForKeyCode(-1), SDL_SCANCODE_UNKNOWN);
    EXPECT_EQ(keyCodeForScancode(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);
}

// The whole main block of a standard keyboard, row by row, has codes that follow the scan-code layout.
TEST(KeyTable, MainBlockRows) {
    struct Row {
        SDL_Scancode first;
        int count;
        int firstCode;
    };
    // Each row is its first scancode, how many keys follow in scancode order, and the first key's
    // code: the 1 key is code 2, so the 0 key, nine keys on, must be 11.
    const Row rows[] = {
        {SDL_SCANCODE_1, 10, 2},                  // 1 … 0
        {SDL_SCANCODE_F1, 10, 59},                // F1 … F10
    };
    for (const Row& row : rows) {
        for (int i = 0; i < row.count; ++i) {
            auto scancode = static_cast<SDL_Scancode>(row.first + i);
            EXPECT_EQ(keyCodeForScancode(scancode), row.firstCode + i) << SDL_GetScancodeName(scancode);
        }
    }
    const char* letterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Letters are found from SDL_SCANCODE_A by alphabet offset, since SDL numbers its letter
    // scancodes alphabetically, while the codes follow the keyboard rows: Q is 16, W 17, A 30, Z
    // 44.
    const int letterRowCodes[] = {16, 30, 44};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; letterRows[row][i]; ++i) {
            auto scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + letterRows[row][i] - 'A');
            EXPECT_EQ(keyCodeForScancode(scancode), letterRowCodes[row] + i) << letterRows[row][i];
        }
    }
}

using CharacterTest = InputTest;

TEST_F(CharacterTest, KeysGiveTheirCharactersWithTheModifiersHeldAtReadingTime) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Scancode modifier;  // SDL_SCANCODE_UNKNOWN: none
        int character;
    };
    // Ctrl turns C into 3 and [ into 27, but a digit such as 5 gives 0; Return and keypad Enter
    // both give 13.
    const Case cases[] = {
        {SDL_SCANCODE_Q, SDL_SCANCODE_UNKNOWN, 'q'},
        {SDL_SCANCODE_Q, SDL_SCANCODE_LSHIFT, 'Q'},
        {SDL_SCANCODE_0, SDL_SCANCODE_UNKNOWN, '0'},
        {SDL_SCANCODE_0, SDL_SCANCODE_RSHIFT, ')'},
        {SDL_SCANCODE_SLASH, SDL_SCANCODE_LSHIFT, '?'},
        {SDL_SCANCODE_GRAVE, SDL_SCANCODE_LSHIFT, '~'},
        {SDL_SCANCODE_RETURN, SDL_SCANCODE_UNKNOWN, 13},
        {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_UNKNOWN, 13},
        {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN, 8},
        {SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN, 9},
        {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN, 27},
        {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_UNKNOWN, '/'},
        {SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_UNKNOWN, '*'},
        {SDL_SCANCODE_C, SDL_SCANCODE_LCTRL, 3},
        {SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RCTRL, 27},
        {SDL_SCANCODE_5, SDL_SCANCODE_LCTRL, 0},
        // No character: Num Lock is never applied, and the system keys give none.
        {SDL_SCANCODE_KP_7, SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_F5, SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_RCTRL, SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_AUDIOMUTE, SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_VOLUMEUP, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        // The key is released before the modifier goes down, so the modifier counts only because
        // it is held at the read.
        tap(c.scancode);
        if (c.modifier != SDL_SCANCODE_UNKNOWN) press(c.modifier);
        EXPECT_EQ(GetKey(), c.character) << SDL_GetScancodeName(c.scancode) << " with "
                                         << SDL_GetScancodeName(c.modifier);
        if (c.modifier != SDL_SCANCODE_UNKNOWN) release(c.modifier);
        // The modifier is released and the keys flushed after each case, so no held key or
        // leftover character carries into the next one.
        FlushKeys();
    }
}

}  // namespace
}  // namespace input_test
