// The language's string values. Compiled code and commands pass RtString pointers; null is the empty
// string. A string passed to a command is consumed by it (released or kept), and a string a command returns
// is new and owned by its caller.
#pragma once
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/number_text.h"

// Links in the pool's free or used list; the lists' sentinels are bare links.
struct RtStringLinks {
    RtStringLinks* next;
    RtStringLinks* prev;
};

struct RtString : RtStringLinks {
    std::string text;  // live only while the node is on the used list
};

// A new string holding text: how every command builds its string result.
RtString* newString(std::string_view text);

// A new string that takes over the bytes of text without copying them.
RtString* adoptString(std::string&& text);

// Destroys a string and returns its node to the pool; null is ignored.
void releaseString(RtString* string);

// The bytes of a string argument without taking it.
inline std::string_view stringText(const RtString* string) {
    return string ? std::string_view(string->text) : std::string_view();
}

// Strings longer than this are refused with "Out of memory" rather than left to exhaust a 32-bit address
// space.
constexpr size_t longestString = 0x3FFFFFFF;

// Raises "Out of memory": a string grew beyond the memory there is.
[[noreturn]] void raiseOutOfStringMemory();

// Runs change, which grows the text of a string, and raises "Out of memory" when the memory for it cannot
// be had. A program asking for a string too long to hold ends with that error; the allocator's exception
// would otherwise cross compiled code, which cannot pass it, and abort the process. The change must leave
// the string as it was when it fails, as the standard string's operations do.
template <class Change>
void growText(Change change) {
    bool refused = false;
    try {
        change();
    } catch (const std::bad_alloc&) {
        refused = true;
    } catch (const std::length_error&) {
        refused = true;
    }
    if (refused) raiseOutOfStringMemory();  // once the exception is over
}

// The text of a string argument, which is released: the usual way a command consumes a parameter.
std::string takeString(RtString* string);

// The number of live strings.
int activeStringCount();

// Releases every live string and empties both lists; the nodes' blocks are the tracked allocator's to free
// (module creation and destruction).
void clearStringPool();
