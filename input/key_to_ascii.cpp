/*
 * Turns a physical key code into a character. keyToAscii first checks fixedCharacters for the
 * cursor block and keypad keys, which ignore Shift and Ctrl. For main-block codes 1 to 127 it
 * takes the character from the US table or from SDL's current layout. It then applies
 * shiftedCharacter when either Shift is held and withCtrl after that when either Ctrl is held, so
 * Ctrl+Shift+a becomes 'A' and then 1.
 */
#include "input/key_to_ascii.h"

#include <SDL2/SDL_keyboard.h>

#include "input/input_device.h"
#include "input/key_codes.h"
#include "input/us_layout.h"

namespace {

struct CodeCharacter {
    int code;
    int character;
};

// Keys whose character does not depend on the layout.
const CodeCharacter fixedCharacters[] = {
    {keys::home, 1},      {keys::end, 2},          {keys::insert, 3},        {keys::del, 4},
    {keys::pageUp, 5},    {keys::pageDown, 6},     {keys::up, 28},           {keys::down, 29},
    {keys::right, 30},    {keys::left, 31},        {keys::keypadEnter, 13},  {keys::keypadDivide, '/'},
    {keys::keypadMultiply, '*'}, {keys::keypadMinus, '-'}, {keys::keypadPlus, '+'},
};

// Ctrl turns letters and [ \ ] into control codes; other printable keys then give nothing.
int withCtrl(int character) {
    // 'a' gives 1 and 'z' gives 26, the same for capitals.
    if (character >= 'a' && character <= 'z') return character - 'a' + 1;
    if (character >= 'A' && character <= 'Z') return character - 'A' + 1;
    // '[' gives 27, '\' gives 28 and ']' gives 29.
    if (character == '[' || character == '\\' || character == ']') return character - '[' + 27;
    // Control characters and the space pass through, so Ctrl+Enter still gives 13; Latin-1 letters
    // give 0.
    if (character <= ' ') return character;
    return 0;
}

// The layout's character for a key: ASCII and Latin-1 only, as a single byte.
int layoutCharacter(int code) {
    SDL_Scancode scancode = scancodeForKeyCode(code);
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    SDL_Keycode key = SDL_GetKeyFromScancode(scancode);
    bool controlKey = key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_TAB;
    // SDL keycodes of printable keys equal their character, and Return, Escape, Backspace and Tab
    // equal their ASCII codes 13, 27, 8 and 9.
    if (controlKey || (key >= ' ' && key < 127) || (key >= 0xA0 && key <= 0xFF)) return key;
    return 0;
}

}  // namespace

int shiftedCharacter(int character) {
    static const char plain[] = "1234567890-=[]\\;',./`";
    static const char withShift[] = "!@#$%^&*()_+{}|:\"<>?~";
    if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
    // Latin-1 small letters à … þ map to capitals by −0x20; ÷ (0xF7) has no capital and ÿ (0xFF)
    // lies outside the range.
    if (character >= 0xE0 && character <= 0xFE && character != 0xF7) return character - 0x20;  // Latin-1
    // The two strings pair by index: '1' gives '!', '/' gives '?', '`' gives '~'.
    for (int i = 0; plain[i]; ++i) {
        if (plain[i] == character) return static_cast<unsigned char>(withShift[i]);
    }
    return character;
}

int keyToAscii(int code, const InputDevice& keyboard, bool usLayout) {
    for (const CodeCharacter& fixed : fixedCharacters) {
        if (fixed.code == code) return fixed.character;
    }
    // The fixed codes below 128 (keypad * − +) were already answered above.
    if (code < 1 || code > 127) return 0;  // the other extended keys give no character
    int character = usLayout ? usLayoutCharacter(code) : layoutCharacter(code);
    if (character == 0) return 0;
    if (keyboard.held(keys::leftShift) || keyboard.held(keys::rightShift)) character = shiftedCharacter(character);
    if (keyboard.held(keys::leftCtrl) || keyboard.held(keys::rightCtrl)) character = withCtrl(character);
    return character;
}
