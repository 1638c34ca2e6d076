// The language's string values. Compiled code and commands pass RtString pointers; null is the empty
// string. A string passed to a command is consumed by it (released or kept), and a string a command returns
// is new and owned by its caller.
#pragma once
#include <string>
#include <string_view>

struct RtString {
    RtString* next;  // links in the pool's free or used list
    RtString* prev;
    std::string text;
};

// A new string holding text: how every command builds its string result.
RtString* newString(std::string_view text);

// Destroys a string and returns its node to the pool; null is ignored.
void releaseString(RtString* string);

// The bytes of a string argument without taking it.
inline std::string_view stringText(const RtString* string) {
    return string ? std::string_view(string->text) : std::string_view();
}

// Copies the text of a string argument and releases it: the usual way a command consumes a parameter.
std::string takeString(RtString* string);

// Number formatting shared by the runtime.
std::string formatInt(int value);
std::string formatFloat(float value);
